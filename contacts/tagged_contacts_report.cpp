// The report of the contacts tagged in the names list: one block per contact, in
// last-name order, with name, company, address, the first four phones with their types
// and extensions, and the dates of entry and of last access.
#include "contacts/contacts.h"
#include "shell/records/mail.h"
#include "shell/records/tagfile.h"
#include "shell/report_pattern.h"

namespace contacts {

void VORNA002() {
  shell::ReportPattern({.procedure = "vorna$VORNA002",
                        .files = {&rec::TagFile_, &rec::MAIL},
                        .main = &rec::MAIL,
                        .order = &rec::MAI_KEYLASTNAME,
                        .filter = "",
                        .total = shell::ReportTotal::Records,
                        .tagTable = rec::NamesTagTable})
      .run();
}

}  // namespace contacts
