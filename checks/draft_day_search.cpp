// "Enter Search Criteria" of the monthly drafts: the drafts whose draft day matches, by
// the draft day as the number its text reads as ("15", " 15" and "15th" all read 15).
// Every check of the file is read, drafts or not, and the matches are tagged or untagged
// in the drafts list's tag table, or shown one by one. "&Edit This" answers 11 with the
// match in the buffer; the list then calls again with request 2, and the same window is
// an update form on the draft, opened where the search window stood.
#include "checks/check_search.h"
#include "checks/checks.h"
#include "shell/records/checks.h"
#include "shell/records/tagfile.h"
#include "shell/search_form.h"

namespace checks {
namespace {

// Where the search window stood when "&Edit This" was pressed, for the update form that
// follows; kept while the program runs.
shell::WindowPlace searchPlace;

}  // namespace

shell::SearchFormSetup draftDaySearchSetup() {
  shell::SearchFormSetup s;
  s.procedure = "vorna$VORNA092";
  s.files = {&rec::TagFile_, &rec::CHECKS};
  s.file = &rec::CHECKS;
  s.tagTable = rec::DraftsTagTable;
  s.tagValue = &rec::CHE_CHECKID;
  // A draft day keeps a typed value only once its match type was chosen.
  s.criteria = {{"?DraftDay", &rec::CHE_X1, nullptr, shell::kKindNumber, 0}};
  s.edit = {.does = shell::EditThis::Respond, .response = kEditFound};
  s.ownProgressWindow = true;
  s.statusMessage = "Enter Search Criteria";
  s.withoutStatus = {"?Frame", "?OK"};
  s.place = &searchPlace;
  return s;
}

void VORNA092() { shell::RunSearchForm(draftDaySearchSetup()); }

}  // namespace checks
