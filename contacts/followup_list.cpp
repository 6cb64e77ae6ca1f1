// "Contacts": every name with a follow-up date, by contact day, marked as coming, due
// today or past, with its follow-up kind.
#include "contacts/contacts.h"
#include "contacts/dated_list.h"
#include "shell/records/mail.h"

namespace contacts {

DatedListParts followUpListParts() {
  DatedListParts p;
  p.procedure = "vorna$VORNA037";
  p.key = &rec::MAI_KEYCONTACT;
  p.filter = "(Mai:ContDay > 0)";
  shell::Column date{.field = &rec::MAI_CONTDAY};
  date.icon = [](const rt::Record& r, rt::DayNumber today) { return dateIcon(r.getInt(rec::MAI_CONTDAY), today); };
  p.columns = {date, {.field = &rec::MAI_FOLLOWUP}};
  p.updateForm = VORNA066;
  p.report = VORNA070;
  p.clearing = VORNA155;
  p.picker = VORNA154;
  return p;
}

void VORNA037() { runDatedList(followUpListParts()); }

}  // namespace contacts
