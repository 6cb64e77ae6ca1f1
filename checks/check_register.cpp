// "Check Register - Printed Checks": every check printed so far, in six sort orders. The
// user finds and tags printed checks, opens or deletes one in the check form (clearing
// its "Printed" mark sends it back to the posting list), reprints the tagged checks and
// prints their register. Every visit starts with no check tagged.
#include <string_view>

#include "checks/check_lists.h"
#include "checks/checks.h"
#include "shell/branding.h"
#include "shell/procedures.h"
#include "shell/records/checks.h"
#include "shell/records/plf.h"
#include "shell/records/tagfile.h"
#include "shell/tagging.h"

namespace checks {
namespace {

// The buttons that call another procedure with the highlighted check in the buffer, by
// the procedure's name: each stays disabled until that procedure is part of the program.
struct Caller {
  const char* button;
  const char* procedure;
};
constexpr Caller kCallers[] = {{"?Reprint", "VORNA015"}, {"?Report", "VORNA024"}, {"?Search", "VORNA025"}};

shell::BrowseSetup registerSetup() {
  return checkListSetup({.procedure = "vorna$VORNA011",
                         .filter = "(che:Done = 'Y')",
                         .files = {&rec::TagFile_, &rec::TagFile_, &rec::CHECKS, &rec::PLF},
                         .columns = {shell::markColumn(1), {&rec::CHE_FIRSTNAME}, {&rec::CHE_LASTNAME},
                                     {&rec::CHE_CHECKDATE}, {&rec::CHE_CHECKNUMBER}, {&rec::CHE_AMOUNT},
                                     {&rec::CHE_COMPANYNAME}, {&rec::CHE_CITY}, {&rec::CHE_STATE}, {&rec::CHE_ZIP}},
                         .icons = {"Mark"},
                         .tagTable = rec::PrintedChecksTagTable,
                         .updateForm = VORNA007});
}

}  // namespace

CheckRegister::CheckRegister() : Browse(registerSetup()) {}

void CheckRegister::windowOpened() {
  Browse::windowOpened();
  rt::Window& w = window();
  shell::bindProductName(w);
  for (const Caller& c : kCallers) w.setDisabled(w.byEquate(c.button), !shell::findProcedure(c.procedure));
  shell::ClearTagsWindow(rec::PrintedChecksTagTable);
}

void CheckRegister::otherEvent(const rt::Event& e) {
  if (e.kind != rt::EventKind::Accepted || e.control == 0) return;
  for (const Caller& c : kCallers) {
    if (e.control != window().byEquate(c.button)) continue;
    const shell::ProcedureFn fn = shell::findProcedure(c.procedure);
    if (!fn) return;
    rereadHighlighted();
    if (std::string_view(c.procedure) != "VORNA025") {
      call(fn);  // the reprints and the report act on the tagged checks; the list is read again after
      return;
    }
    const int32_t answer = call(fn, rt::RequestSearch, false);
    rt::ProcedureResponse = 0;
    restoreRequest();
    setResponse(rt::ResponseCancelled);
    searchAnswered(answer);
    return;
  }
}

void VORNA011() { CheckRegister().run(); }

}  // namespace checks
