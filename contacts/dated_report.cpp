// The follow-up and appointment reports: a block per name of the follow-up list or of
// the appointments list (name, company, address, four phones, the dates of entry and
// of last access), ending with the follow-up kind or with the appointment.
#include "contacts/contacts.h"
#include "shell/records/mail.h"
#include "shell/report_pattern.h"

namespace contacts {
namespace {

class DatedReport : public shell::ReportPattern {
 public:
  DatedReport(const char* procedure, const rt::Key& key, const char* filter)
      : ReportPattern({.procedure = procedure,
                       .files = {&rec::MAIL},
                       .main = &rec::MAIL,
                       .order = &key,
                       .filter = filter,
                       .total = shell::ReportTotal::Fixed,
                       .fixedTotal = 500}) {}

 protected:
  // The blocks stand in one group that never breaks.
  std::optional<std::string> value(const std::string& name) override {
    if (name == "LOC:GROUPBREAK") return "0";
    return std::nullopt;
  }
};

}  // namespace

// A blank contact day counts as 0: the names of the follow-up list, whatever their day.
void VORNA070() { DatedReport("vorna$VORNA070", rec::MAI_KEYCONTACT, "Mai:ContDay > ' '").run(); }
void VORNA071() { DatedReport("vorna$VORNA071", rec::MAI_APOINTDATE, "MAI:AppointmentDate > 0").run(); }

}  // namespace contacts
