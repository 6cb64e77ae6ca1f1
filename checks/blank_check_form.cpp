// "Enter Check Information" for blank check stock: one account's check, laid out like the
// check it prints, with the picture printed on it. A new check is numbered and added as
// the form opens (the form pattern's numbering), payable in U.S. funds and without a
// picture; "Cop&y" starts from the highlighted check in the same way. The picture is the
// form pattern's picture field.
#include "checks/checks.h"
#include "checks/client_copy.h"
#include "shell/browse.h"
#include "shell/file_use.h"
#include "shell/form.h"
#include "shell/procedures.h"
#include "shell/records/checks.h"
#include "shell/records/mail.h"

namespace checks {
namespace {

constexpr const char* kClientPicker = "VORNA008";

class BlankCheckForm : public shell::Form {
 public:
  BlankCheckForm()
      : Form({.procedure = "vorna$VORNA075",
              .files = {&rec::BLANK, &rec::MAIL, &rec::PAYEE},
              .record = &rec::BLANK,
              .label = "P1$WINDOW",
              .closeQuestion = shell::CloseQuestion::SaveChanges,
              .showChanges = 0,
              .duplicateKey = &rec::CHE1_KEYCHECKID,
              .duplicateKeyText = "CHE1:KeyCheckID",
              .numberKey = &rec::CHE1_KEYCHECKID,
              .picture = &rec::CHE1_PHOTOGRAPH}) {}

 protected:
  // Every check saved carries the two MICR symbols; set before the copy is taken, so
  // they never count as a change.
  void openStarts() override {
    file().rec.setString(rec::CHE1_CKSIGN, "C");
    file().rec.setString(rec::CHE1_ANSIGN, "A");
  }

  // A new check, and a copy too, is payable in U.S. funds; the pattern empties the picture.
  bool prime() override {
    file().rec.setString(rec::CHE1_FUNDS, "Payable In U.S. Funds");
    return true;
  }

  void bindControls() override {
    window().setDisabled(window().byEquate("?SelectClient"), !shell::findProcedure(kClientPicker));
  }

  void formEvent(const rt::Event& e) override {
    if (e.kind == rt::EventKind::Accepted && e.control == window().byEquate("?SelectClient")) pickClient();
  }

 private:
  // Only a client the picker handed back is copied: an empty names file leaves the
  // check as it was.
  void pickClient() {
    const shell::ProcedureFn fn = shell::findProcedure(kClientPicker);
    if (!fn) return;
    call(fn, rt::RequestSelect);
    if (!shell::handedBack(rec::MAIL)) return;
    copyClientIntoBlankCheck(shell::dataFile(rec::MAIL).rec, file().rec);
    refresh();
  }
};

}  // namespace

void VORNA075() { BlankCheckForm().run(); }

}  // namespace checks
