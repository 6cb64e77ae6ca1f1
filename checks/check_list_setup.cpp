// The check register and the monthly drafts list the same file in the same six sort
// orders with the same locators, tag buttons and update buttons; this is that setup once,
// and what every list of checks does with its buttons and its search.
#include <string_view>

#include "checks/check_lists.h"
#include "checks/checks.h"
#include "runtime/window/procedure_state.h"
#include "runtime/window/program.h"
#include "shell/procedures.h"
#include "shell/records/checks.h"
#include "shell/tagging.h"

namespace checks {
namespace {

struct ListOrder {
  const rt::Key* key;
  const char* entry;
  bool number;  // the check id and the date: typed digits read as a number
};

// The tabs in order. A numeric locator entry acts only on a value other than zero.
constexpr ListOrder kOrders[] = {
    {&rec::CHE_KEYFIRSTNAME, "?FirstNameLocator", false},     {&rec::CHE_KEYLASTNAME, "?LastNameLocator", false},
    {&rec::CHE_KEYCHECKID, "?CheckIdLocator", true},          {&rec::CHE_KEYCHECKDATE, "?CheckDateLocator", true},
    {&rec::CHE_KEYCHECKNUMBER, "?CheckNumberLocator", false}, {&rec::CHE_KEYCOMPANYNAME, "?CompanyLocator", false},
};

}  // namespace

shell::BrowseSetup checkListSetup(CheckListParts parts) {
  shell::BrowseSetup s;
  s.procedure = parts.procedure;
  s.label = "P1$QUICKWINDOW";
  s.file = &rec::CHECKS;
  s.files = std::move(parts.files);
  s.list = "?List";
  s.message = "Browsing Records";
  s.sheet = "?Sheet";
  for (const ListOrder& o : kOrders) {
    const shell::Locator locator = o.number ? shell::Locator::Number : shell::Locator::Text;
    const shell::Stops stops = o.number ? shell::Stops::Number : shell::Stops::Text;
    s.orders.push_back({o.key, {.locator = locator, .entry = o.entry, .filter = parts.filter, .stops = stops}});
  }
  s.columns = std::move(parts.columns);
  s.icons = std::move(parts.icons);
  s.tagTable = parts.tagTable;
  s.tagValue = &rec::CHE_FIRSTNAME;
  s.updateForm = parts.updateForm;
  // No Add: checks come from the check form of the posting list.
  s.buttons = {.change = "?Change",
               .remove = "?Delete",
               .close = "?Close",
               .tag = "?Tag",
               .untag = "?Untag",
               .tagAll = "?TagAll",
               .untagAll = "?UntagAll",
               .nextTag = "?NextTag",
               .prevTag = "?PrevTag",
               .showTagged = "?ShowTagged"};
  return s;
}

CheckList::CheckList(shell::BrowseSetup setup, std::span<const Caller> callers, const char* search)
    : Browse(std::move(setup)), callers_(callers), search_(search) {}

void CheckList::windowOpened() {
  Browse::windowOpened();
  rt::Window& w = window();
  for (const Caller& c : callers_) w.setDisabled(w.byEquate(c.button), !shell::findProcedure(c.procedure));
  shell::ClearTagsWindow(setup().tagTable);
}

void CheckList::otherEvent(const rt::Event& e) {
  if (e.kind != rt::EventKind::Accepted || e.control == 0) return;
  for (const Caller& c : callers_) {
    if (e.control != window().byEquate(c.button)) continue;
    const shell::ProcedureFn fn = shell::findProcedure(c.procedure);
    if (!fn) return;
    rereadHighlighted();
    if (search_ && std::string_view(c.procedure) == search_) return search(fn);
    call(fn);  // the prints and the reports act on the tagged checks; the list is read again after
    return;
  }
}

void CheckList::search(shell::ProcedureFn fn) {
  int32_t request = rt::RequestSearch;
  int32_t answer = 0;
  do {
    answer = call(fn, request, false);
    rt::ProcedureResponse = 0;
    request = rt::RequestChange;
  } while (answer == kEditFound);
  restoreRequest();
  setResponse(rt::ResponseCancelled);
  searchAnswered(answer);
}

}  // namespace checks
