/*
 * Runs one item browse under eight entry points that differ only in the line number they pass. The
 * number picks a row of window details, copied when the picker is built and applied once the base
 * class has opened the window. The setup is common to all and offers only selecting and closing.
 */
#include "invoices/inventory_pickers.h"

#include <array>

#include "invoices/invoices.h"
#include "shell/records/inventor.h"

namespace invoices {
namespace {

// By invoice line.
constexpr std::array<InventoryPicker::Look, 8> kLooks{{
    {},
    {.text = 0x0080FF},
    {.closeCursor = "3dsarro.cur"},
    {},
    {},
    {},
    {},
    {.icon = "CHECK.ICO"},
}};

shell::BrowseSetup pickerSetup() {
  using shell::Locator;
  using shell::Stops;
  shell::BrowseSetup s;
  s.procedure = "vorna$VORNA055";
  s.label = "P1$QUICKWINDOW";
  s.file = &rec::INVENTOR;
  s.files = {&rec::INVENTOR};
  s.list = "?List";
  s.sheet = "?Sheet";
  s.orders = {{&rec::INV_KEYITEM, {.locator = Locator::Step, .stops = Stops::Text}},
              {&rec::INV_KEYDISC, {.locator = Locator::Step, .stops = Stops::Text}}};
  s.columns = {{&rec::INV_ITEM}, {&rec::INV_DISC}, {&rec::INV_PRICE}};
  s.buttons = {.select = "?SelectButton", .close = "?CloseButton"};
  return s;
}

}  // namespace

InventoryPicker::InventoryPicker(int line) : Browse(pickerSetup()), look_(kLooks.at(static_cast<size_t>(line - 1))) {}

void InventoryPicker::windowOpened() {
  Browse::windowOpened();
  rt::Window& w = window();
  if (look_.text != rt::kDefaultColour) {
    // The window's present font is read first, so that only its colour changes.
    rt::FontDef font = w.font(0);
    font.colour = look_.text;
    w.setFont(0, font);
  }
  if (look_.closeCursor) w.setCursor(w.byEquate("?CloseButton"), look_.closeCursor);
  if (look_.icon) w.setIcon(0, look_.icon);
}

void VORNA055() { InventoryPicker(1).run(); }
void VORNA056() { InventoryPicker(2).run(); }
void VORNA057() { InventoryPicker(3).run(); }
void VORNA058() { InventoryPicker(4).run(); }
void VORNA059() { InventoryPicker(5).run(); }
void VORNA060() { InventoryPicker(6).run(); }
void VORNA061() { InventoryPicker(7).run(); }
void VORNA062() { InventoryPicker(8).run(); }

}  // namespace invoices
