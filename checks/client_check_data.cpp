// A client's check data: the name and address as printed on the client's checks, the
// bank, its numbers, the payee, the memo and the monthly draft. Called by the contact form
// without a request, it edits that form's MAIL buffer in place and writes nothing: the
// contact form saves the edits with the contact, or drops them when it is cancelled.
#include "checks/checks.h"
#include "runtime/window/procedure_state.h"
#include "shell/file_use.h"
#include "shell/form_bindings.h"
#include "shell/payee_lookup.h"
#include "shell/procedure.h"
#include "shell/record_update.h"
#include "shell/records/checks.h"
#include "shell/records/mail.h"

namespace checks {
namespace {

class ClientCheckData : public shell::PlainWindow {
 public:
  ClientCheckData() : PlainWindow("vorna$VORNA080", {&rec::MAIL, &rec::PAYEE}, "P1$QUICKWINDOW") {}

 private:
  rt::Record& mail() { return shell::dataFile(rec::MAIL).rec; }
  int control(const char* equate) { return window().byEquate(equate); }

  void openStarts() override {
    setRequest(rt::RequestNone);
    setResponse(rt::ResponseCancelled);
  }
  void beforeWindow() override { shell::SnapshotMailRecord(); }

  void windowOpened() override {
    shell::bindRecordControls(window(), {&rec::MAIL});
    // Enter walks through the fields as Tab does; on the OK button it presses it.
    window().setEnterAsTab(control("?HiddenOK"));
  }

  int firstFocus() override { return control("?CheckName"); }

  void takeEvent(const rt::Event& e) override {
    using K = rt::EventKind;
    if (e.control == 0) return;
    if (e.control == control("?Sheet")) {
      if (e.kind == K::NewSelection || e.kind == K::TabChanging) refresh();
    } else if (e.control == control("?PayTo")) {
      if (e.kind == K::Selected) lookUpPayee();
    } else if (e.control == control("?MonthlyAmount")) {
      if (e.kind == K::Accepted) {
        mail().setDecimal(rec::MAI_AMOUNT, mail().getDecimal(rec::MAI_MONTHLYAMOUNT));
        refresh();
      }
    } else if (e.control == control("?OK") && e.kind == K::Accepted) {
      closeWith(rt::ResponseCancelled);
    }
  }

  // A pay-to name no payee has (letter case aside) offers the payee picker; a payee
  // picked there becomes the pay-to, a closed picker leaves the name as typed. A read
  // that fails counts as no such payee.
  void lookUpPayee() {
    const auto run = [this](shell::ProcedureFn fn, int32_t r) { return call(fn, r); };
    if (shell::lookUpPayTo(mail(), rec::MAI_PAYTO, run) != shell::PayeeFound::InFile) refresh();
  }
};

}  // namespace

void VORNA080() { ClientCheckData().run(); }

}  // namespace checks
