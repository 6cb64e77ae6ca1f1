// "Select Check Style And Print Check": the windows in which the posting list's two print
// buttons and the register's reprint button let the user pick a check style. A style button closes its window and runs its
// print, so that one press prints once and leads back to the list.
#include <string>

#include "checks/checks.h"
#include "shell/procedure.h"
#include "shell/procedures.h"

namespace checks {
namespace {

struct StyleButton {
  const char* window;
  const char* button;
  const char* print;
};

constexpr StyleButton kStyleButtons[] = {
    {"VORNA014", "?Style1", "VORNA013"}, {"VORNA014", "?Style2", "VORNA017"},
    {"VORNA018", "?Style1", "VORNA016"}, {"VORNA018", "?Style2", "VORNA019"},
    // The register's reprints of the tagged printed checks.
    {"VORNA015", "?Style1", "VORNA089"}, {"VORNA015", "?Style2", "VORNA090"},
};

class StyleWindow : public shell::PlainWindow {
 public:
  explicit StyleWindow(const char* procedure)
      : PlainWindow(std::string("vorna$") + procedure, {}), procedure_(procedure) {}

 private:
  void windowOpened() override {
    for (const auto& b : kStyleButtons)
      if (procedure_ == b.window) window().setDisabled(window().byEquate(b.button), !shell::findProcedure(b.print));
  }

  void takeEvent(const rt::Event& e) override {
    if (e.kind != rt::EventKind::Accepted || e.control == 0) return;
    if (e.control == window().byEquate("?Close")) return closeWith(rt::ResponseCancelled);
    for (const auto& b : kStyleButtons) {
      if (procedure_ != b.window || e.control != window().byEquate(b.button)) continue;
      const shell::ProcedureFn print = shell::findProcedure(b.print);
      if (!print) return;
      closeWith(rt::ResponseCancelled);
      call(print, rt::RequestNone, false);
      return;
    }
  }

  std::string procedure_;
};

}  // namespace

void VORNA014() { StyleWindow("VORNA014").run(); }
void VORNA018() { StyleWindow("VORNA018").run(); }
void VORNA015() { StyleWindow("VORNA015").run(); }

}  // namespace checks
