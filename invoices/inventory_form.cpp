// The inventory form: one item's number, description and price. A second item of the
// same number (in any letter case) is refused. Cancelling drops the changes without a
// question.
#include "invoices/invoices.h"
#include "shell/form.h"
#include "shell/records/inventor.h"

namespace invoices {
namespace {

class InventoryForm : public shell::Form {
 public:
  InventoryForm()
      : Form({.procedure = "vorna$VORNA065",
              .files = {&rec::INVENTOR},
              .record = &rec::INVENTOR,
              .label = "P1$QUICKWINDOW",
              .closeQuestion = shell::CloseQuestion::None,
              .duplicateKey = &rec::INV_KEYITEM,
              .duplicateKeyText = "INV:KEYITEM",
              .insertTitle = "Adding a INVENTOR Record",
              .changeTitle = "Changing a INVENTOR Record",
              .okButton = "?OkButton",
              .cancelButton = "?CancelButton"}) {}

 protected:
  // At opening and after every failed save: the item number (the sheet before it takes
  // no part in editing).
  int firstFocus() override { return window().byEquate("?ItemEntry"); }
};

}  // namespace

void VORNA065() { InventoryForm().run(); }

}  // namespace invoices
