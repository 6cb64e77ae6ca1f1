// "Close Panel->": the downline panel, a narrow window of six buttons from which the
// distributor works on his downline. The names list starts it in a program thread of its
// own, beside the list, or within its own thread, waiting until it closes. The panel opens
// no data file itself: each procedure it starts opens and closes what it needs in the
// panel's thread. Its response is always 2; the responses of what it starts are ignored.
#include <array>

#include "contacts/contacts.h"
#include "contacts/upline.h"
#include "shell/procedure.h"
#include "shell/procedures.h"

namespace contacts {
namespace {

struct PanelButton {
  const char* equate;
  const char* procedure;  // by name in the table of procedures; nullptr: "Search Upline"
};

constexpr std::array kButtons{
    PanelButton{"?SponsorButton", "VORNA161"},  PanelButton{"?DownlineButton", "VORNA085"},
    PanelButton{"?UplineButton", nullptr},      PanelButton{"?ViewButton", "VORNA163"},
    PanelButton{"?ClearButton", "VORNA162"},
};

class DownlinePanel : public shell::PlainWindow {
 public:
  DownlinePanel() : PlainWindow("vorna$VORNA160", {}) {}

 private:
  void windowOpened() override {
    rt::Window& w = window();
    for (const PanelButton& b : kButtons)
      if (b.procedure && !shell::findProcedure(b.procedure)) w.setDisabled(w.byEquate(b.equate), true);
  }

  int firstFocus() override { return window().byEquate("?DownlineButton"); }

  void takeEvent(const rt::Event& e) override {
    if (e.kind != rt::EventKind::Accepted || e.control == 0) return;
    rt::Window& w = window();
    if (e.control == w.byEquate("?CloseButton")) return closeWith(rt::ResponseCancelled);
    for (const PanelButton& b : kButtons) {
      if (w.byEquate(b.equate) != e.control) continue;
      if (!b.procedure) {
        searchUpline();
        restoreRequest();
        refresh();
      } else if (const shell::ProcedureFn procedure = shell::findProcedure(b.procedure)) {
        call(procedure);
      }
      return;
    }
  }
};

}  // namespace

void VORNA160() { DownlinePanel().run(); }

}  // namespace contacts
