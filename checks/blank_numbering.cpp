// Numbering the blank check stock: every blank check back to "0" before the blank-check
// list opens from the main menu, and, from "Set Check Numbers", each blank check the next
// number after the last check number used. Both take the checks in the descending order
// of their numbers, the checks without a number (which that key leaves out) last, so that
// every check of the stock is numbered.
#include <string>
#include <unordered_map>

#include "checks/check_globals.h"
#include "checks/checks.h"
#include "runtime/file/file_error.h"
#include "runtime/value/decimal.h"
#include "runtime/window/program.h"
#include "shell/procedure.h"
#include "shell/process.h"
#include "shell/record_update.h"
#include "shell/records/checks.h"
#include "shell/saved_error.h"
#include "shell/warnings.h"

namespace checks {
namespace {

// Renumbering moves a check in the descending order of its number, so the checks are
// taken before the first one is numbered, and each is numbered once.
shell::ProcessSetup blankChecks() {
  return {.files = {&rec::BLANK},
          .file = &rec::BLANK,
          .order = &rec::CHE1_KEYCHECKNUMBER,
          .snapshot = true,
          .withLeftOut = true};
}

// What the reset and the numbering share: a check whose number another station changed
// since the run took it (its own numbering run, or a reset) is left as that station
// numbered it, and counted: numbered again here, it would get a second number.
//
// The numbers are written in the transaction the run's batches share for about 20 ms,
// not in one transaction per check: a commit costs far more than a check, and another
// station still waits at most those 20 ms and one commit. Within the transaction no
// other station can write, so the number read is the number written over; only a check
// read just before the transaction began can have changed, and its write is refused
// (89): it is read again and judged as it now stands. A check deleted meanwhile is
// passed over.
class Renumbering : public shell::Process {
 public:
  explicit Renumbering(std::string caption) : Process(blankChecks()), caption_(std::move(caption)) {}

  void sayTheirs() const {
    if (theirs_ == 0) return;
    rt::message(std::to_string(theirs_) + (theirs_ == 1 ? " blank check was" : " blank checks were") +
                    " left out: another station numbered " + (theirs_ == 1 ? "it" : "them") + " meanwhile.",
                caption_, rt::MessageIcon::Information);
  }

 protected:
  enum class Given { Yes, No, Failed };

  void taking(const rt::Record& check) override { taken_[file().pointer()] = check.getString(rec::CHE1_CHECKNUMBER); }

  // Joins the run's transaction. False when another station held the file beyond the
  // wait, as the update routine reports it.
  bool begin() {
    if (batches().begin()) return true;
    shell::SaveFileError();
    shell::ShowWarning(34, shell::labelWordOf(rec::BLANK), "Update");
    return false;
  }

  // Gives the current check `number` unless it is no longer the run's to number.
  Given give(const std::string& number) {
    const std::string& taken = taken_[file().pointer()];
    bool given = false, theirs = false;
    const auto renumber = [&](rt::Record& check) {
      const std::string now = check.getString(rec::CHE1_CHECKNUMBER);
      given = now == taken;
      theirs = !given && !alreadyAsGiven(check, number);
      if (given) check.setString(rec::CHE1_CHECKNUMBER, number);
      return given;
    };
    if (renumber(file().rec) && !file().put()) {
      const bool written =
          rt::errorCode() == rt::kRecordChangedByAnotherStation && shell::changeStoredRecord(file(), renumber);
      if (!written && rt::errorCode() == rt::kRecordNotAvailable) return Given::No;  // deleted meanwhile
      if (!written) return refused();
    }
    theirs_ += theirs;
    return given ? Given::Yes : Given::No;
  }

  // Whether a check whose number another station changed already stands as this run
  // would leave it (the reset's "0"): then it is no check left out.
  virtual bool alreadyAsGiven(const rt::Record& /*check*/, const std::string& /*number*/) const { return false; }

  void commit() {
    if (!batches().commit()) writesLost();
  }

 private:
  // A write that failed: the checks numbered before it are committed, the update
  // routine's warning tells of it, and its error stays for warning 31, which follows.
  Given refused() {
    const int code = rt::errorCode();
    const std::string systemCode = rt::fileErrorCode(), systemText = rt::fileErrorText();
    shell::SaveFileError();
    commit();
    shell::ShowWarningWithText(15, code == rt::kRecordChangedByAnotherStation ? "Record Changed by Another Station"
                                                                               : shell::labelWordOf(rec::BLANK));
    if (code == rt::kFileSystemError) rt::setFileSystemError(systemCode, systemText);
    else rt::setError(code);
    return Given::Failed;
  }

  std::string caption_;  // of the message that counts the checks left out
  std::unordered_map<int32_t, std::string> taken_;  // each check's number when taken
  int64_t theirs_ = 0;
};

// Every check back to "0" before the blank-check list opens from the main menu. Two
// stations that open it together both reset the same checks: a check the other one
// reset meanwhile already stands at "0".
class ResetNumbers : public Renumbering {
 public:
  ResetNumbers() : Renumbering("Print Blank Checks") {}

 protected:
  bool act() override { return begin() && give(kReset) != Given::Failed; }
  bool alreadyAsGiven(const rt::Record& check, const std::string& number) const override {
    return check.getText(rec::CHE1_CHECKNUMBER) == number;
  }

 private:
  static constexpr const char* kReset = "0";
};

class NumberChecks : public Renumbering {
 public:
  NumberChecks() : Renumbering("Set Check Numbers") {}

 protected:
  bool act() override {
    const bool fresh = !batches().open();
    if (!begin()) return false;
    if (fresh) lastCommitted_ = LastCheckNumber;
    const std::string next = (rt::Decimal::read(LastCheckNumber) + 1).plain();
    if (next.size() > kCheckNumberLength) {
      // Cut to ten characters it would repeat numbers already given.
      commit();  // before the message waits for the user
      rt::message("The check number after " + LastCheckNumber + " does not fit in the ten characters of a check number. "
                  "The checks from here on were not numbered.",
                  "Set Check Numbers", rt::MessageIcon::Exclamation);
      stop();
      return true;
    }
    const Given given = give(next);
    if (given == Given::Yes) LastCheckNumber = next;
    return given != Given::Failed;
  }

  // The numbers given since the transaction began are not in the file: the last number
  // used is the last one that is.
  void writesLost() override { LastCheckNumber = lastCommitted_; }

 private:
  std::string lastCommitted_;  // the last number used as the open transaction began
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

void VORNA076() {
  NumberChecks numbering;
  numbering.run();
  numbering.sayTheirs();
}
void VORNA077() { LastNumberWindow().run(); }
void VORNA078() {
  ResetNumbers reset;
  reset.run();
  reset.sayTheirs();
}

}  // namespace checks
