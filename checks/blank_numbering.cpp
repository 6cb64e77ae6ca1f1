// Numbering the blank check stock: every blank check back to "0" before the blank-check
// list opens from the main menu, and, from "Set Check Numbers", each blank check the next
// number after the last check number used.
#include "checks/check_globals.h"
#include "checks/checks.h"
#include "runtime/value/decimal.h"
#include "runtime/window/program.h"
#include "shell/procedure.h"
#include "shell/process.h"
#include "shell/record_update.h"
#include "shell/records/checks.h"

namespace checks {
namespace {

constexpr size_t kCheckNumberLength = 10;

shell::ProcessSetup blankChecks() {
  return {.files = {&rec::BLANK}, .file = &rec::BLANK, .order = &rec::CHE1_KEYCHECKNUMBER};
}

class ResetNumbers : public shell::Process {
 public:
  ResetNumbers() : Process(blankChecks()) {}

 protected:
  void change(rt::Record& r) override { r.setString(rec::CHE1_CHECKNUMBER, "0"); }
};

// Renumbering moves a check in the descending order of its number, so the checks are
// taken before the first one is numbered, and each is numbered once.
shell::ProcessSetup numbering() {
  shell::ProcessSetup s = blankChecks();
  s.snapshot = true;
  return s;
}

class NumberChecks : public shell::Process {
 public:
  NumberChecks() : Process(numbering()) {}

 protected:
  bool act() override {
    const std::string next = (rt::Decimal::read(LastCheckNumber) + 1).plain();
    if (next.size() > kCheckNumberLength) {
      // Cut to ten characters it would repeat numbers already given.
      rt::message("The check number after " + LastCheckNumber + " does not fit in the ten characters of a check number. "
                  "The checks from here on were not numbered.",
                  "Set Check Numbers", rt::MessageIcon::Exclamation);
      stop();
      return true;
    }
    file().rec.setString(rec::CHE1_CHECKNUMBER, next);
    if (shell::UpdateBlankRecord(0) != shell::RecordWritten) return false;
    LastCheckNumber = next;
    return true;
  }
};

class LastNumberWindow : public shell::PlainWindow {
 public:
  LastNumberWindow() : PlainWindow("vorna$VORNA077", {}) {}

 private:
  void windowOpened() override {
    window().bind(window().byEquate("?LastCheckNumber"), rt::bindPicture(LastCheckNumber, "@s10"));
  }
  int firstFocus() override { return window().byEquate("?LastCheckNumber"); }
  void takeEvent(const rt::Event& e) override {
    if (e.kind != rt::EventKind::Accepted || e.control == 0 || e.control != window().byEquate("?OK")) return;
    call(VORNA076);
    closeWith(rt::ResponseCancelled);
  }
};

}  // namespace

void VORNA076() { NumberChecks().run(); }
void VORNA077() { LastNumberWindow().run(); }
void VORNA078() { ResetNumbers().run(); }

}  // namespace checks
