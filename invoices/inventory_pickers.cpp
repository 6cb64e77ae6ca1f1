// The inventory pickers of the invoice form's eight lines: one picker, run by the line's
// look-up button with request 4, that opens at the item in the INVENTOR buffer (the one
// chosen last) and hands the chosen item back there. The eight share one stored window;
// three of them differ in one detail each, applied when the window opens.
#include <array>

#include "invoices/invoices.h"
#include "shell/browse.h"
#include "shell/records/inventor.h"

namespace invoices {
namespace {

struct PickerLook {
  rt::Colour text = rt::kDefaultColour;  // the window's text colour
  const char* closeCursor = nullptr;     // the cursor over "Close"
  const char* icon = nullptr;            // the window's icon
};

// By invoice line.
constexpr std::array<PickerLook, 8> kLooks{{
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

class InventoryPicker : public shell::Browse {
 public:
  explicit InventoryPicker(int line) : Browse(pickerSetup()), look_(kLooks[static_cast<size_t>(line - 1)]) {}

 protected:
  void windowOpened() override {
    Browse::windowOpened();
    rt::Window& w = window();
    if (look_.text != rt::kDefaultColour) {
      rt::FontDef font = w.font(0);
      font.colour = look_.text;
      w.setFont(0, font);
    }
    if (look_.closeCursor) w.setCursor(w.byEquate("?CloseButton"), look_.closeCursor);
    if (look_.icon) w.setIcon(0, look_.icon);
  }

 private:
  PickerLook look_;
};

}  // namespace

void VORNA055() { InventoryPicker(1).run(); }
void VORNA056() { InventoryPicker(2).run(); }
void VORNA057() { InventoryPicker(3).run(); }
void VORNA058() { InventoryPicker(4).run(); }
void VORNA059() { InventoryPicker(5).run(); }
void VORNA060() { InventoryPicker(6).run(); }
void VORNA061() { InventoryPicker(7).run(); }
void VORNA062() { InventoryPicker(8).run(); }

}  // namespace invoices
