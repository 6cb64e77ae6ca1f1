// The information window: an offer with two links to web pages and "Close". Its texts and
// the two addresses stand in its window definition (each link's address is its tip, so
// the user sees where it leads), so that they change without the program.
#include "cards/procedures.h"
#include "runtime/platform/platform.h"
#include "shell/procedure.h"

namespace cards {
namespace {

constexpr const char* kLinks[] = {"?DetailsLink", "?ResellerLink"};

class InformationWindow : public shell::PlainWindow {
 public:
  InformationWindow() : PlainWindow("vorna$VORNA167", {}) {}

 private:
  void takeEvent(const rt::Event& e) override {
    if (e.kind != rt::EventKind::Accepted) return;
    if (e.control == window().byEquate("?Close")) return closeWith(rt::ResponseCancelled);
    for (const char* link : kLinks)
      if (e.control == window().byEquate(link))
        rt::platform::openAddress(window().def().control(e.control).tip);  // the window stays open
  }
};

}  // namespace

void VORNA167() { InformationWindow().run(); }

}  // namespace cards
