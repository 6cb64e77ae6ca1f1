// The start-up splash.
#include "runtime/platform/platform.h"
#include "runtime/window/program.h"
#include "shell/branding.h"
#include "shell/procedure.h"
#include "shell/program_start.h"
#include "shell/records/plf.h"

namespace shell {
namespace {

constexpr int kShowFor = 300;  // hundredths of a second
constexpr int kClosingKeys[] = {rt::key::MouseLeft, rt::key::MouseLeft2, rt::key::MouseRight};

class Splash : public PlainWindow {
 public:
  Splash() : PlainWindow("vorna$VORNA156", {&rec::PLF}) {}

 private:
  // The chime comes first; a missing sound plays nothing.
  void openStarts() override { rt::platform::playSound("C:\\WINDOWS\\MEDIA\\Chimes.wav"); }

  void beforeWindow() override { readBranding(); }

  void windowOpened() override {
    rt::Window& w = window();
    bindProductName(w);
    w.setTimer(kShowFor);
    for (int k : kClosingKeys) w.alert(k);
    rt::prepareWindow(kMainMenu, "P1$WINDOW");  // while the splash is up
  }

  void takeEvent(const rt::Event& e) override {
    if (e.kind == rt::EventKind::Timer || e.kind == rt::EventKind::AlertKey) window().post(rt::EventKind::CloseWindow);
  }

  // The main menu runs once the splash window is gone; the splash ends after it.
  void afterWindowClosed() override { VORNA036(); }
};

}  // namespace

// A splash that cannot be shown is said, and the main menu comes all the same.
void VORNA156() {
  if (!Splash().run()) VORNA036();
}

}  // namespace shell
