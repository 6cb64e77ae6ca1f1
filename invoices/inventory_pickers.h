// The inventory pickers of the invoice form's eight lines (VORNA055 to VORNA062): one
// picker, run by the line's look-up button with request 4, that opens at the item in the
// INVENTOR buffer (the one chosen or highlighted last) and hands the chosen item back
// there. The eight share one stored window; three of them differ in one detail each,
// applied when the window opens.
#pragma once

#include "runtime/window/definition.h"
#include "shell/browse.h"

namespace invoices {

class InventoryPicker : public shell::Browse {
 public:
  // The picker of invoice line `line` (1 to 8).
  explicit InventoryPicker(int line);

  // What sets one picker's window apart from the stored one.
  struct Look {
    rt::Colour text = rt::kDefaultColour;  // the window's text colour
    const char* closeCursor = nullptr;     // the cursor over "Close"
    const char* icon = nullptr;            // the window's icon
  };

 protected:
  void windowOpened() override;

 private:
  Look look_;
};

}  // namespace invoices
