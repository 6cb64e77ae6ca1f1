// The clearing of the card file: every card deleted through the view in business-name
// order, 25 a batch, behind the progress window. The cards deleted before a Cancel or a
// failed delete stay deleted.
#include "cards/procedures.h"
#include "shell/process.h"
#include "shell/records/cards.h"

namespace cards {

void VORNA111() {
  shell::Process({.files = {&rec::CARDS},
                  .file = &rec::CARDS,
                  .order = &rec::CAR_KEYBUSINESSNAME,
                  .action = shell::ProcessAction::Delete,
                  .upper = "Clearing All Cards"})
      .run();
}

}  // namespace cards
