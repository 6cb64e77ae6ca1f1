// The company-code search: the members whose networking company id matches the one the
// user enters, tagged or untagged in tag table 22 for the levels browse and the genealogy
// report, or looked at one by one. No key holds the company id: the whole names file is
// read in its own order (untag reads the tagged records only). Case does not matter.
#include "contacts/contacts.h"
#include "shell/records/mail.h"
#include "shell/records/tagfile.h"
#include "shell/search_form.h"

namespace contacts {
namespace {

shell::SearchFormSetup companyCodeSearch() {
  shell::SearchFormSetup s;
  s.procedure = "vorna$VORNA165";
  s.files = {&rec::MAIL, &rec::TagFile_};
  s.file = &rec::MAIL;
  s.tagTable = rec::LevelsTagTable;
  s.tagValue = &rec::MAI_FIRSTNAME;
  s.criteria = {{"?CompanyId", &rec::MAI_TAB4, nullptr, shell::kKindString, shell::LOC_MATCHTYPE_BEGINSWITH}};
  // The match type comes from a right click on the entry.
  s.searchTypeShown = false;
  s.readOnlyWhileShowing = false;
  s.edit = {.does = shell::EditThis::None};
  s.ownProgressWindow = true;
  return s;
}

}  // namespace

void VORNA165() { shell::SearchForm(companyCodeSearch()).run(); }

}  // namespace contacts
