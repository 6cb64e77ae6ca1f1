// "Print Blank Checks ": the blank check stock, one check per account, from which checks
// are printed whole on blank paper. The list adds, copies, changes and deletes through the
// blank check form, numbers the checks and starts the prints.
#include "checks/checks.h"
#include "shell/browse.h"
#include "shell/procedures.h"
#include "shell/records/checks.h"

namespace checks {
namespace {

// The side buttons and what they run; each stays disabled while its procedure is not in
// the program.
struct SideButton {
  const char* button;
  const char* procedure;
  bool closesList;  // the 3-up print ends the list when it returns
};
constexpr SideButton kSideButtons[] = {
    {"?SetNumbersButton", "VORNA077", false},
    {"?ThreeUpButton", "VORNA079", true},
    {"?OneUpButton", "VORNA119", false},
    {"?NoStubButton", "VORNA166", false},
};

shell::BrowseSetup blankSetup() {
  shell::BrowseSetup s;
  s.procedure = "vorna$VORNA074";
  s.label = "P1$QUICKWINDOW";
  s.file = &rec::BLANK;
  s.files = {&rec::BLANK};
  s.list = "?List";
  s.message = "Browsing Records";
  s.sheet = "?Sheet";
  s.orders = {{nullptr, {.locator = shell::Locator::None}},
              {&rec::CHE1_KEYLASTNAME, {.locator = shell::Locator::Text}},
              {&rec::CHE1_KEYCOMPANYNAME, {.locator = shell::Locator::Text}}};
  s.columns = {{&rec::CHE1_FIRSTNAME}, {&rec::CHE1_LASTNAME}, {&rec::CHE1_COMPANYNAME}, {&rec::CHE1_CHECKNUMBER}};
  s.updateForm = shell::findProcedure("VORNA075");
  s.buttons = {.insert = "?Insert", .change = "?Change", .remove = "?Delete", .copy = "?Copy", .close = "?Close"};
  return s;
}

class BlankChecks : public shell::Browse {
 public:
  BlankChecks() : Browse(blankSetup()) {}

 private:
  void windowOpened() override {
    Browse::windowOpened();
    for (const SideButton& b : kSideButtons)
      window().setDisabled(window().byEquate(b.button), !shell::findProcedure(b.procedure));
  }

  void otherEvent(const rt::Event& e) override {
    if (e.kind != rt::EventKind::Accepted || e.control == 0) return;
    for (const SideButton& b : kSideButtons) {
      if (e.control != window().byEquate(b.button)) continue;
      if (const shell::ProcedureFn fn = shell::findProcedure(b.procedure)) {
        forceRefresh();
        call(fn);
        if (b.closesList) closeWith(rt::ResponseCancelled);
      }
      return;
    }
  }
};

}  // namespace

void VORNA074() { BlankChecks().run(); }

}  // namespace checks
