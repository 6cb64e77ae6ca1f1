// "Report For Upline": the members the up-line searches marked, one block each, in order
// of level, sponsor name and entry date. Its bar counts against a fixed 500 records.
#include "contacts/contacts.h"
#include "shell/records/mail.h"
#include "shell/report_pattern.h"

namespace contacts {

void VORNA164() {
  shell::ReportPattern({.procedure = "vorna$VORNA164",
                        .files = {&rec::MAIL},
                        .main = &rec::MAIL,
                        .order = &rec::MAI_KEYLEVEL,
                        .filter = "Mai:FromWhat = 'X'",
                        .total = shell::ReportTotal::Fixed,
                        .fixedTotal = 500})
      .run();
}

}  // namespace contacts
