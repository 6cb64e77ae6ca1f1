// The monthly drafts printed as checks: "Enter Starting Check Number:" (VORNA094), then
// every tagged draft with drafts left, in last-name order, one to a page (VORNA095). Each
// draft is given the next check number and today's date and counted down as its page is
// generated, and keeps them whatever becomes of the pages; the draft form is the way back.
// Drafts are never marked printed: they print every month until none are left.
#include <algorithm>
#include <string>

#include "checks/check_globals.h"
#include "checks/check_page.h"
#include "checks/check_writeback.h"
#include "checks/checks.h"
#include "runtime/value/date.h"
#include "runtime/value/text.h"
#include "runtime/window/program.h"
#include "shell/procedure.h"
#include "shell/records/checks.h"
#include "shell/records/tagfile.h"

namespace checks {
namespace {

// A starting number the drafts can be given: digits only (leading zeros are kept as
// typed), above zero. Anything else would print as the number and never be saved, so the
// client would be drafted again next run.
bool startsNumbering(std::string_view typed) {
  const std::string_view digits = rt::clip(typed);
  return !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
         digits.find_first_not_of('0') != std::string_view::npos;
}

shell::ReportParams draftParams() {
  return {.procedure = "vorna$VORNA095",
          .files = {&rec::TagFile_, &rec::CHECKS, &rec::PAYEE},
          .main = &rec::CHECKS,
          .order = &rec::CHE_KEYLASTNAME,
          // As the drafts list shows them: a draft with none left is not drawn again.
          .filter = "(Che:x2 > 0)",
          .total = shell::ReportTotal::Fixed,
          .fixedTotal = 500,
          .perEvent = 25,
          .tagTable = rec::DraftsTagTable,
          .marks = {.records = "drafts",
                    .markedAs = "numbered, dated and counted down",
                    .caption = "Check Printing",
                    .again = {"Before it is printed again, set its check number and drafts left back in its draft "
                              "form (\"Monthly Drafts\").",
                              "Before they are printed again, set each one's check number and drafts left back in "
                              "its draft form (\"Monthly Drafts\")."}}};
}

class DraftChecks : public CheckPage {
 public:
  DraftChecks()
      : CheckPage(draftParams(),
                  {"This draft was printed but could not be saved with its new check number, date and drafts left; "
                   "it will be printed again next time:",
                   "These drafts were printed but could not be saved with their new check number, date and drafts "
                   "left; they will be printed again next time:"}) {}

 protected:
  bool accept() override { return !outOfNumbers_ && CheckPage::accept(); }

  // The draft takes the number as typed and is saved with it before its page is made; a
  // draft another station printed meanwhile is left out and takes no number.
  shell::Claim claim() override {
    number_ = std::string(rt::clip(LastCheckNumber));
    const rt::Decimal n = rt::Decimal::read(number_);
    if (n.isZero() || n.isNegative()) return shell::Claim::Unmarked;
    const rt::Record asRead = mainFile().rec;
    mainFile().rec.setString(rec::CHE_CHECKNUMBER, number_);  // named so when the write fails
    return claimWith([&] { return numberDraft(mainFile(), mainFile().pointer(), asRead, number_, rt::today()); });
  }

  // The next draft gets the number after this one's. A number that would not fit in ten
  // characters ends the numbering: cut, it would repeat one.
  void prepare() override {
    rt::Record& draft = mainFile().rec;
    draft.setString(rec::CHE_CHECKNUMBER, number_);
    draft.setInt(rec::CHE_CHECKDATE, rt::today());
    const std::string next = (rt::Decimal::read(number_) + 1).plain();
    if (next.size() > kCheckNumberLength) {
      outOfNumbers_ = true;
      LastCheckNumber.clear();
    } else {
      LastCheckNumber = next;
    }
    buildTexts();
  }

  void scanEnded(bool completed) override {
    CheckPage::scanEnded(completed);
    if (outOfNumbers_)
      rt::message("The check number after " + number_ + " does not fit in the ten characters of a check number. "
                  "The drafts after it were not printed; print them with a new starting check number.",
                  "Check Printing", rt::MessageIcon::Exclamation);
  }

 private:
  std::string number_;  // the draft's number, as given
  bool outOfNumbers_ = false;
};

class StartingNumberWindow : public shell::PlainWindow {
 public:
  StartingNumberWindow() : PlainWindow("vorna$VORNA094", {}) {}

 private:
  void windowOpened() override {
    window().bind(entry(), rt::bindPicture(LastCheckNumber, "@s10"));
    setResponse(rt::ResponseCancelled);
  }
  int firstFocus() override { return entry(); }
  int entry() { return window().byEquate("?StartNumber"); }

  void takeEvent(const rt::Event& e) override {
    if (e.kind != rt::EventKind::Accepted || e.control == 0) return;
    rt::Window& w = window();
    if (e.control == w.byEquate("?Cancel")) return closeWith(rt::ResponseCancelled);
    if (e.control != w.byEquate("?Continue")) return;
    if (!startsNumbering(LastCheckNumber)) {
      rt::beep();
      w.select(entry());
      return;
    }
    closeWith(rt::ResponseCancelled);
    call(VORNA095, rt::RequestNone, false);
    restoreRequest();
  }
};

}  // namespace

void VORNA094() { StartingNumberWindow().run(); }
void VORNA095() { DraftChecks().run(); }

}  // namespace checks
