/*
 * Runs the modal dialogs of the report previews, each as a short-lived window object that a free
 * function builds and runs. The shared base class turns OK into the confirmed flag and passes
 * accepted controls other than OK and Cancel to changed(). The jump dialog edits its own copy of
 * the page number, while the other two bind their spins to the caller's variables, and nothing
 * here puts the old values back on Cancel.
 */
#include "shell/preview_dialogs.h"

#include <algorithm>

#include "shell/procedure.h"

namespace shell::preview {
namespace {

// A small modal window whose OK confirms and whose Cancel or close box does not; a spin
// typed out of its range shows the end of the range it was moved to.
class SmallWindow : public PlainWindow {
 public:
  SmallWindow(const std::string& module, const std::string& label) : PlainWindow(module, {}, label) {}
  bool confirmed() const { return confirmed_; }

 protected:
  int control(const char* equate) { return window().byEquate(equate); }
  virtual void changed(int control) { (void)control; }
  void takeEvent(const rt::Event& e) override {
    // Control 0 stands for the window itself, so such an event belongs to no button or spin.
    if (e.kind != rt::EventKind::Accepted || e.control == 0) return;
    if (e.control == control("?OkButton")) {
      confirmed_ = true;
      closeWith(rt::ResponseCompleted);
    } else if (e.control == control("?CancelButton")) {
      closeWith(rt::ResponseCancelled);
    } else {
      window().display(e.control);
      changed(e.control);
    }
  }

 private:
  bool confirmed_ = false;
};

class JumpWindow : public SmallWindow {
 public:
  JumpWindow(const std::string& module, const std::string& label, long current, long count)
      : SmallWindow(module, label), page_(current), count_(count) {}
  long page() const { return page_; }

 protected:
  void windowOpened() override { window().bind(control("?Page"), rt::bindSpin(page_, 1, count_)); }

 private:
  long page_, count_;
};

class DisplayWindow : public SmallWindow {
 public:
  DisplayWindow(const std::string& module, const std::string& label, long& across, long& down)
      : SmallWindow(module, label), across_(across), down_(down) {}

 protected:
  void windowOpened() override {
    window().bind(control("?Across"), rt::bindSpin(across_, 1, 10));
    window().bind(control("?Down"), rt::bindSpin(down_, 1, 10));
  }

 private:
  long& across_;
  long& down_;
};

class PrintRangeWindow : public SmallWindow {
 public:
  PrintRangeWindow(PrintRange& range, long count, long marked)
      : SmallWindow("vorna$VORNA_VW", "P1$PRINTWINDOW"), range_(range), count_(count), marked_(marked) {}

 protected:
  void windowOpened() override {
    rt::Window& w = window();
    // Every opening starts again at All, but the range is remembered. It is clamped anew because
    // pages may have been deleted since: 3 to 8 with five pages left becomes 3 to 5.
    range_.choice = PrintRange::All;
    range_.from = std::clamp(range_.from, 1L, std::max(1L, count_));
    range_.to = std::clamp(range_.to, 1L, std::max(1L, count_));
    w.bind(control("?PrintRange"), rt::bindSpin(range_.choice, PrintRange::All, PrintRange::Range));
    w.bind(control("?From"), rt::bindSpin(range_.from, 1, std::max(1L, count_)));
    w.bind(control("?To"), rt::bindSpin(range_.to, 1, std::max(1L, count_)));
    // With no page marked, Marked would leave nothing to print and Unmarked would mean the same as
    // All.
    w.setDisabled(control("?MarkedRadio"), marked_ == 0);
    w.setDisabled(control("?UnmarkedRadio"), marked_ == 0);
    // Needed once here as well, since changed() runs only after the user accepts a control; From
    // and To thus start disabled.
    enableRange();
  }
  void changed(int c) override {
    if (c == control("?PrintRange")) enableRange();
  }

 private:
  void enableRange() {
    const bool range = range_.choice == PrintRange::Range;
    for (const char* e : {"?From", "?To"}) window().setDisabled(control(e), !range);
  }

  PrintRange& range_;
  long count_, marked_;
};

}  // namespace

long jumpWindow(const std::string& module, const std::string& label, long current, long count) {
  JumpWindow w(module, label, current, count);
  w.run();
  // The spin's range starts at 1, so 0 cannot be mistaken for a chosen page.
  return w.confirmed() ? w.page() : 0;
}

void displayWindow(const std::string& module, const std::string& label, long& across, long& down) {
  DisplayWindow w(module, label, across, down);
  w.run();
}

bool printRangeWindow(PrintRange& range, long count, long marked) {
  PrintRangeWindow w(range, count, marked);
  w.run();
  return w.confirmed();
}

}  // namespace shell::preview
