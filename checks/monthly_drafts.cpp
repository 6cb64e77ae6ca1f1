// "Print Monthly Drafts": the checks drawn every month on a client's account while drafts
// are left (CHE:X2 above 0), printed or not. The user gathers the drafts of one draft day
// by the search, sees the sum of the listed (or, showing tagged only, the tagged) drafts,
// changes or deletes one in the draft form and prints the tagged ones as numbered checks.
// Every visit starts with no draft tagged.
#include "checks/check_lists.h"
#include "checks/checks.h"
#include "runtime/window/procedure_state.h"
#include "runtime/window/program.h"
#include "shell/procedures.h"
#include "shell/records/checks.h"
#include "shell/records/tagfile.h"
#include "shell/tagging.h"

namespace checks {
namespace {

constexpr const char* kSearch = "VORNA092";
constexpr Caller kDraftCallers[] = {{"?PrintTagged", "VORNA094"}, {"?Report", "VORNA091"}, {"?Search", kSearch}};

shell::BrowseSetup draftsSetup() {
  shell::BrowseSetup s = checkListSetup(
      {.procedure = "vorna$VORNA012",
       .filter = "(Che:x2 > 0)",
       .files = {&rec::TagFile_, &rec::TagFile_, &rec::CHECKS},
       .columns = {shell::markColumn(0), {&rec::CHE_FIRSTNAME}, {&rec::CHE_LASTNAME}, {&rec::CHE_X1},
                   {&rec::CHE_CHECKDATE}, {&rec::CHE_CHECKNUMBER}, {&rec::CHE_AMOUNT}, {&rec::CHE_COMPANYNAME},
                   {&rec::CHE_CITY}, {&rec::CHE_STATE}, {&rec::CHE_ZIP}},
       .tagTable = rec::DraftsTagTable,
       .updateForm = VORNA093});
  // Tagging the drafts of a day goes row by row down the page.
  s.refreshAfterTag = false;
  s.enterChanges = true;
  return s;
}

}  // namespace

MonthlyDrafts::MonthlyDrafts() : CheckList(draftsSetup(), kDraftCallers, kSearch) {}

void MonthlyDrafts::windowOpened() {
  // Shown only: the figure is the sum the list works out, nothing to type over.
  window().bind(window().byEquate("?Total"), rt::bindPicture(total_, "@n$14.2"));
  CheckList::windowOpened();
}

// The sum of the drafts the list can show, exactly: a sum too large for the amount field
// still shows as it is.
void MonthlyDrafts::addUpAmounts() {
  total_ = sumOf(rec::CHE_AMOUNT);
}

void VORNA012() { MonthlyDrafts().run(); }

}  // namespace checks
