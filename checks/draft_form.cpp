// "Enter Check Information" for a monthly draft: the monthly drafts list opens it to
// change or delete one draft. Laid out like the check form, with the draft day and the
// drafts left at the top; the draft pays exactly the monthly amount entered.
#include <string>

#include "checks/check_entry.h"
#include "checks/check_lines.h"
#include "checks/checks.h"
#include "shell/form.h"
#include "shell/records/checks.h"
#include "shell/records/mail.h"

namespace checks {
namespace {

class DraftForm : public shell::Form {
 public:
  DraftForm()
      : Form({.procedure = "vorna$VORNA093",
              .files = {&rec::CHECKS, &rec::MAIL, &rec::PAYEE},
              .record = &rec::CHECKS,
              .label = "P1$WINDOW",
              .closeQuestion = shell::CloseQuestion::SaveChanges,
              .showChanges = 0}) {}

 protected:
  void openStarts() override { startEditing(file().rec); }

  // Drafts come from the check form; this one only changes and deletes them.
  bool prime() override { return false; }

  // The address of the payee the draft names, shown only: the draft keeps no address of
  // its own, and a payee's address is changed in the payee form.
  void bindControls() override {
    rt::Window& w = window();
    w.bind(w.byEquate("?PayeeAddress"), rt::bindPicture(payee_.address, "@s30"));
    w.bind(w.byEquate("?PayeeCityStateZip"), rt::bindPicture(payee_.cityStateZip, "@s30"));
    lookUpPayee();
  }

  void formEvent(const rt::Event& e) override {
    if (e.kind != rt::EventKind::Accepted) return;
    rt::Window& w = window();
    if (e.control == w.byEquate("?MonthlyAmount")) {
      payAmountEntered(file().rec);
      refresh();
    } else if (e.control == w.byEquate("?PayTo")) {
      lookUpPayee();
      refresh();
    }
  }

 private:
  void lookUpPayee() { payee_ = payeeOf(file().rec.getString(rec::CHE_PAYTO)); }

  PayeeAddress payee_;
};

}  // namespace

void VORNA093() { DraftForm().run(); }

}  // namespace checks
