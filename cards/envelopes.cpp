// The envelopes: one page for each contact tagged in the names list, in first-name order,
// the picked company's return address at the top left and the contact's address in the
// middle. No destination question: the pages go to the plain preview, which prints them
// when the user chooses to.
#include <string>

#include "cards/procedures.h"
#include "runtime/value/text.h"
#include "shell/records/mail.h"
#include "shell/records/tagfile.h"
#include "shell/report_pattern.h"
#include "shell/return_address.h"

namespace cards {
namespace {

constexpr size_t kLine = 30;

class Envelopes : public shell::ReportPattern {
 public:
  Envelopes()
      : ReportPattern({.procedure = "vorna$VORNA073",
                       .files = {&rec::TagFile_, &rec::MAIL},
                       .main = &rec::MAIL,
                       .order = &rec::MAI_KEYFIRSTNAME,
                       .tagTable = rec::NamesTagTable,
                       .askDestination = false,
                       .preview = shell::ReportPreview::Plain}) {}

 protected:
  // The two lines worked out for each envelope; both are cut to 30 characters.
  void prepare() override {
    const rt::Record& r = mainFile().rec;
    nameLine_ = rt::padTo(std::string(rt::clip(r.getString(rec::MAI_FIRSTNAME))) + " " +
                              r.getString(rec::MAI_LASTNAME),
                          kLine);
    cityLine_ = rt::padTo(std::string(rt::clip(r.getString(rec::MAI_CITY))) + ", " + r.getString(rec::MAI_STATE) +
                              " " + r.getString(rec::MAI_ZIP),
                          kLine);
  }
  std::optional<std::string> value(const std::string& name) override {
    if (name == "NameLine") return nameLine_;
    if (name == "CityLine") return cityLine_;
    return shell::returnAddressValue(name);
  }

 private:
  std::string nameLine_, cityLine_;
};

}  // namespace

void VORNA073() { Envelopes().run(); }

}  // namespace cards
