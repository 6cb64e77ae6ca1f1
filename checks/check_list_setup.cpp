// The check register and the monthly drafts list the same file in the same six sort
// orders with the same locators, tag buttons and update buttons; this is that setup once.
#include "checks/check_lists.h"
#include "shell/records/checks.h"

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

}  // namespace checks
