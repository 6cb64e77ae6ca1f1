// "Appointments": every name with an appointment date, by that date's text, marked as
// coming, today or past and as morning or afternoon.
#include "contacts/contacts.h"
#include "contacts/dated_list.h"
#include "runtime/value/text.h"
#include "shell/records/mail.h"

namespace contacts {

namespace {

// Morning when "AM" is ticked, else afternoon when "PM" is; a row with both is a morning.
int timeIcon(const rt::Record& r, rt::DayNumber) {
  if (!rt::isBlank(r.stringView(rec::MAI_AM))) return Morning;
  if (!rt::isBlank(r.stringView(rec::MAI_PM))) return Afternoon;
  return NoIcon;
}

}  // namespace

DatedListParts appointmentListParts() {
  DatedListParts p;
  p.procedure = "vorna$VORNA151";
  p.key = &rec::MAI_APOINTDATE;
  p.filter = "(Mai:AppointmentDate > 0)";
  shell::Column date{.field = &rec::MAI_APPOINTMENTDATE};
  date.icon = [](const rt::Record& r, rt::DayNumber today) { return dateIcon(appointmentDay(r), today); };
  shell::Column am{.field = &rec::MAI_AM};
  am.icon = timeIcon;
  p.columns = {date, {.field = &rec::MAI_APPOINTMENTTIME}, am, {.field = &rec::MAI_PM}};
  p.updateForm = VORNA067;
  p.report = VORNA071;
  p.clearing = VORNA152;
  p.picker = VORNA153;
  return p;
}

void VORNA151() { runDatedList(appointmentListParts()); }

}  // namespace contacts
