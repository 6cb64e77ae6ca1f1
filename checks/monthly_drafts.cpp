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
// The search answers this when the user asked to edit what it found: it is called again
// to do so.
constexpr int32_t kSearchAgain = 11;

// The buttons that call another procedure with the highlighted draft in the buffer, by
// the procedure's name: each stays disabled until that procedure is part of the program.
struct Caller {
  const char* button;
  const char* procedure;
};
constexpr Caller kCallers[] = {{"?PrintTagged", "VORNA094"}, {"?Report", "VORNA091"}, {"?Search", kSearch}};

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

MonthlyDrafts::MonthlyDrafts() : Browse(draftsSetup()) {}

void MonthlyDrafts::windowOpened() {
  Browse::windowOpened();
  rt::Window& w = window();
  // Shown only: the figure is the sum the list works out, nothing to type over.
  w.bind(w.byEquate("?Total"), rt::bindPicture(total_, "@n$14.2"));
  for (const Caller& c : kCallers) w.setDisabled(w.byEquate(c.button), !shell::findProcedure(c.procedure));
  shell::ClearTagsWindow(rec::DraftsTagTable);
}

void MonthlyDrafts::otherEvent(const rt::Event& e) {
  if (e.kind != rt::EventKind::Accepted || e.control == 0) return;
  for (const Caller& c : kCallers) {
    if (e.control != window().byEquate(c.button)) continue;
    const shell::ProcedureFn fn = shell::findProcedure(c.procedure);
    if (!fn) return;
    rereadHighlighted();
    if (fn == shell::findProcedure(kSearch)) return search();
    call(fn);  // the prints and the report act on the tagged drafts; the list is read again after
    return;
  }
}

void MonthlyDrafts::search() {
  const shell::ProcedureFn fn = shell::findProcedure(kSearch);
  int32_t request = rt::RequestSearch;
  int32_t answer = 0;
  do {
    answer = call(fn, request, false);
    rt::ProcedureResponse = 0;
    request = rt::RequestChange;
  } while (answer == kSearchAgain);
  restoreRequest();
  setResponse(rt::ResponseCancelled);
  searchAnswered(answer);
}

// The sum of the drafts the list can show, exactly: a sum too large for the amount field
// still shows as it is.
void MonthlyDrafts::addUpAmounts() {
  total_ = sumOf(rec::CHE_AMOUNT);
}

void VORNA012() { MonthlyDrafts().run(); }

}  // namespace checks
