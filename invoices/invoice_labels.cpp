// Shipping labels for the invoices tagged in the invoice list: the picked company's
// return address above the customer's name and address, nine labels to a sheet, three
// across and three down, in first-name order. Nothing is written.
#include "invoices/invoices.h"
#include "shell/records/orders.h"
#include "shell/records/tagfile.h"
#include "shell/report_pattern.h"
#include "shell/return_address.h"

namespace invoices {
namespace {

class InvoiceLabels : public shell::ReportPattern {
 public:
  InvoiceLabels()
      : ReportPattern({.procedure = "vorna$VORNA052",
                       .files = {&rec::TagFile_, &rec::ORDERS},
                       .main = &rec::ORDERS,
                       .order = &rec::ORD_KEYFIRSTNAME,
                       .tagTable = rec::InvoicesTagTable}) {}

 protected:
  // Every label keeps its full height, so the sheet's rows stay where the labels are.
  void reportOpened(rt::report::Report& report) override {
    const auto* label = report.definition().detail("detail");
    report.setMinimumHeight("detail", label->at.h);
  }
  std::optional<std::string> value(const std::string& name) override { return shell::returnAddressValue(name); }
};

}  // namespace

void VORNA052() { InvoiceLabels().run(); }

}  // namespace invoices
