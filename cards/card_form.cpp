// The card form: one business card with its picture. An insert (also a copy) starts with
// no picture; a change shows the stored one; completing stores what the image control
// holds. Leaving without completing drops the changes without a question.
#include "cards/procedures.h"
#include "shell/form.h"
#include "shell/records/cards.h"

namespace cards {
namespace {

class CardForm : public shell::Form {
 public:
  CardForm()
      : Form({.procedure = "vorna$VORNA108",
              .files = {&rec::CARDS},
              .record = &rec::CARDS,
              .label = "P1$QUICKWINDOW",
              .closeQuestion = shell::CloseQuestion::None,
              .showChanges = 0,
              .insertTitle = "Adding a Cards Record",
              .changeTitle = "Changing a Cards Record",
              .picture = &rec::CAR_PHOTOGRAPH}) {
    useResizer();
  }

 private:
  int firstFocus() override { return window().byEquate("?CAR:BUSINESSNAME"); }
};

}  // namespace

void VORNA108() { CardForm().run(); }

}  // namespace cards
