// "Enter Check Information": one check, laid out like a check. A new check is numbered
// and added as the form opens (the form pattern's numbering), dated today and payable in
// U.S. funds; the user fills it from a client (the client picker or the draft clients)
// and a payee, and types the amount, which the check pays exactly.
#include <string>

#include "checks/check_entry.h"
#include "checks/check_lists.h"
#include "checks/checks.h"
#include "checks/client_copy.h"
#include "runtime/value/date.h"
#include "runtime/value/text.h"
#include "shell/browse.h"
#include "shell/file_use.h"
#include "shell/form.h"
#include "shell/payee_lookup.h"
#include "shell/procedures.h"
#include "shell/records/checks.h"
#include "shell/records/mail.h"

namespace checks {
namespace {

// The buttons that call another procedure, by the procedure's name.
constexpr Caller kClientPickers[] = {{"?SelectClient", "VORNA008"}, {"?PostDraft", "VORNA020"}};

class CheckForm : public shell::Form {
 public:
  CheckForm()
      : Form({.procedure = "vorna$VORNA007",
              .files = {&rec::CHECKS, &rec::MAIL, &rec::PAYEE},
              .record = &rec::CHECKS,
              .label = "P1$WINDOW",
              .closeQuestion = shell::CloseQuestion::SaveChanges,
              .showChanges = 0,
              .duplicateKey = &rec::CHE_KEYCHECKID,
              .duplicateKeyText = "CHE:KeyCheckID",
              .numberKey = &rec::CHE_KEYCHECKID}) {}

 protected:
  void openStarts() override { startEditing(file().rec); }

  bool prime() override {
    file().rec.setInt(rec::CHE_CHECKDATE, rt::today());
    file().rec.setString(rec::CHE_FUNDS, "Payable In U.S. Funds");
    return true;
  }

  void bindControls() override {
    for (const Caller& c : kClientPickers) disableUnlessBuilt(c);
    addressOf_ = rt::clip(file().rec.getString(rec::CHE_PAYTO));
  }

  void formEvent(const rt::Event& e) override {
    rt::Window& w = window();
    if (e.kind == rt::EventKind::Selected && e.control == w.byEquate("?PayTo")) return lookUpPayee();
    if (e.kind != rt::EventKind::Accepted) return;
    if (e.control == w.byEquate("?MonthlyAmount")) return payTheAmount();
    for (const Caller& c : kClientPickers)
      if (e.control == w.byEquate(c.button)) return pickClient(c.procedure);
  }

 private:
  void disableUnlessBuilt(const Caller& c) {
    window().setDisabled(window().byEquate(c.button), !shell::findProcedure(c.procedure));
  }

  void payTheAmount() {
    payAmountEntered(file().rec);
    refresh();
  }

  // Only a client the picker handed back is copied: after a pick from an empty list the
  // check keeps what it has, and it never mixes two clients' fields.
  void pickClient(const char* picker) {
    const shell::ProcedureFn fn = shell::findProcedure(picker);
    if (!fn) return;
    call(fn, rt::RequestSelect);
    if (!shell::handedBack(rec::MAIL)) return;
    copyClientIntoCheck(shell::dataFile(rec::MAIL).rec, file().rec);
    refresh();
  }

  // The payee named on the check, found by name (case ignored) or else picked from the
  // payee list; the check takes the picked payee's name and the address of the payee it
  // took. A check that still names the payee its address came from keeps that address:
  // passing through the field changes nothing, and closing asks nothing.
  void lookUpPayee() {
    const rt::Record& payee = shell::dataFile(rec::PAYEE).rec;
    rt::Record& check = file().rec;
    const auto run = [this](shell::ProcedureFn fn, int32_t r) { return call(fn, r); };
    const shell::PayeeFound found = shell::lookUpPayTo(check, rec::CHE_PAYTO, run);
    if (found == shell::PayeeFound::None) return;
    const std::string payTo(rt::clip(check.getString(rec::CHE_PAYTO)));
    if (found == shell::PayeeFound::InFile && rt::compareNoCase(payTo, addressOf_) == 0) return;
    addressOf_ = payTo;
    check.setString(rec::CHE_CKADDRESS, payee.getString(rec::PAY_ADDRESS));
    check.setString(rec::CHE_CKCITYSTATEADDRESS, payee.getString(rec::PAY_CITYSTATEZIP));
    refresh();
  }

  std::string addressOf_;  // the pay-to name whose payee's address the check holds
};

}  // namespace

void VORNA007() { CheckForm().run(); }

}  // namespace checks
