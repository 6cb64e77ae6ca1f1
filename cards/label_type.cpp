// "Select Type Of Label": the names list's way to its label prints. Each print button
// asks the chooser to close before its print runs, so the chooser closes as soon as the
// print returns. The shipping labels stay disabled until they are part of the program.
#include <array>

#include "cards/procedures.h"
#include "shell/procedure.h"
#include "shell/procedures.h"

namespace cards {
namespace {

struct LabelButton {
  const char* equate;
  const char* procedure;
  int32_t request;
};
constexpr std::array<LabelButton, 3> kPrints{{
    {"?LastNameLabels", "VORNA031", rt::RequestNone},
    {"?ZipLabels", "VORNA034", rt::RequestNone},
    {"?ShippingLabels", "VORNA102", rt::RequestSelect},
}};

class LabelType : public shell::PlainWindow {
 public:
  LabelType() : PlainWindow("vorna$VORNA026", {}) {}

 private:
  void windowOpened() override {
    for (const LabelButton& b : kPrints)
      if (!shell::findProcedure(b.procedure)) window().setDisabled(window().byEquate(b.equate), true);
  }
  void takeEvent(const rt::Event& e) override {
    if (e.kind != rt::EventKind::Accepted || e.control == 0) return;
    if (e.control == window().byEquate("?Close")) return closeWith(rt::ResponseCancelled);
    for (const LabelButton& b : kPrints)
      if (e.control == window().byEquate(b.equate))
        if (shell::ProcedureFn print = shell::findProcedure(b.procedure)) {
          window().post(rt::EventKind::CloseWindow);
          call(print, b.request);
          return;
        }
  }
};

}  // namespace

void VORNA026() { LabelType().run(); }

}  // namespace cards
