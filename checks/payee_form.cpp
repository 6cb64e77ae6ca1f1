// "Enter The Pay To Name For Check": one payee, its name and address. Names need not be
// unique: two payees may share one.
#include "checks/checks.h"
#include "shell/form.h"
#include "shell/records/checks.h"

namespace checks {
namespace {

class PayeeForm : public shell::Form {
 public:
  PayeeForm()
      : Form({.procedure = "vorna$VORNA010",
              .files = {&rec::PAYEE},
              .record = &rec::PAYEE,
              .closeQuestion = shell::CloseQuestion::SaveChanges,
              .showChanges = 0}) {}

 protected:
  void bindControls() override {
    window().setText(window().byEquate("?Caption"), inserting() ? "Record will be Added" : "Record will be Changed");
  }
};

}  // namespace

void VORNA010() { PayeeForm().run(); }

}  // namespace checks
