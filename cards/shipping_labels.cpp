// The shipping labels: one label for each contact tagged in the names list, in first-name
// order, nine a sheet, each under the return address of the company picked before.
#include "cards/procedures.h"
#include "shell/records/company.h"
#include "shell/records/mail.h"
#include "shell/records/tagfile.h"
#include "shell/report_pattern.h"
#include "shell/return_address.h"

namespace cards {
namespace {

class ShippingLabels : public shell::ReportPattern {
 public:
  ShippingLabels()
      : ReportPattern({.procedure = "vorna$VORNA103",
                       .files = {&rec::TagFile_, &rec::COMPANY, &rec::MAIL},
                       .main = &rec::MAIL,
                       .order = &rec::MAI_KEYFIRSTNAME,
                       .tagTable = rec::NamesTagTable}) {}

 protected:
  void reportOpened(rt::report::Report& report) override {
    report.setMinimumHeight("detail", report.definition().detail("detail")->at.h);
  }
  std::optional<std::string> value(const std::string& name) override { return shell::returnAddressValue(name); }
};

}  // namespace

void VORNA103() { ShippingLabels().run(); }

}  // namespace cards
