// "Genealogy": the members tagged by the company-code search in tag table 22, or every
// record of the names file when the table holds no tag, in order of level, sponsor name
// and entry date, under a heading for each level, on pages that each carry the title and
// the column headers.
#include "contacts/contacts.h"
#include "shell/records/mail.h"
#include "shell/records/tagfile.h"
#include "shell/report_pattern.h"

namespace contacts {

void VORNA086() {
  shell::ReportPattern({.procedure = "vorna$VORNA086",
                        .files = {&rec::TagFile_, &rec::MAIL},
                        .main = &rec::MAIL,
                        .order = &rec::MAI_KEYLEVEL,
                        .filter = "",
                        .total = shell::ReportTotal::Records,
                        .tagTable = rec::LevelsTagTable,
                        .allWhenUntagged = true,
                        .withLeftOut = true})
      .run();
}

}  // namespace contacts
