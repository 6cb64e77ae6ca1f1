// "Browse the INVENTORY File": the items by number or by description, with thumb stops
// between the first and last key, and the inventory form for adding, changing and
// deleting. With request 4 its select button chooses the highlighted item.
#include "invoices/invoices.h"
#include "shell/browse.h"
#include "shell/records/inventor.h"

namespace invoices {

void VORNA051() {
  using shell::Locator;
  using shell::Stops;
  shell::BrowseSetup s;
  s.procedure = "vorna$VORNA051";
  s.label = "P1$QUICKWINDOW";
  s.file = &rec::INVENTOR;
  s.files = {&rec::INVENTOR};
  s.list = "?List";
  s.sheet = "?Sheet";
  s.orders = {{&rec::INV_KEYITEM, {.locator = Locator::Text, .entry = "?ItemLocator", .stops = Stops::Text}},
              {&rec::INV_KEYDISC, {.locator = Locator::Text, .entry = "?DescLocator", .stops = Stops::Text}}};
  s.columns = {{&rec::INV_ITEM}, {&rec::INV_DISC}, {&rec::INV_PRICE}};
  s.updateForm = VORNA065;
  s.buttons = {.insert = "?AddButton", .change = "?OpenButton", .remove = "?DeleteButton",
               .select = "?SelectButton", .close = "?CloseButton"};
  shell::Browse(std::move(s)).run();
}

}  // namespace invoices
