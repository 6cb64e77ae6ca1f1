// The three small windows of query by example: pick a match type, enter the upper limit
// of a range, and choose what to do with the matches.
#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "runtime/value/text.h"
#include "runtime/window/program.h"
#include "shell/procedure.h"
#include "shell/qbe.h"
#include "runtime/value/gcc_restrict.h"

namespace shell {
namespace {

constexpr const char* kQbeModule = "vorna$S_QBE";

// How the match type window is cut down for a kind: its title, how far the radios below
// a hidden block move up, and how much the group and the window shrink.
struct KindLayout {
  const char* title;
  int lift;
  int shrink;
};

constexpr std::array<KindLayout, 8> kKindLayouts{{
    {nullptr, 0, 0},  // any other kind: the window as defined
    {"Match Type for STRING Field", 0, 51},
    {"Match Type for NUMBER Field", 0, 93},
    {"Match Type for PICTURE Field", 0, 69},
    {"Match Type for DATE Field", 42, 42},
    {"Match Type for TEXT Field", 60, 111},
    {"Match Type for CHECK Field", 0, 159},
    {"Match Type for OPTION Field", 0, 159},
}};

const KindLayout& layoutOf(int kind) {
  return kind >= kKindString && kind <= kKindOption ? kKindLayouts[static_cast<size_t>(kind)] : kKindLayouts[0];
}

void moveBy(rt::Window& w, int control, int dx, int dy) {
  rt::Rect at = w.position(control);
  at.x += dx;
  at.y += dy;
  w.setPosition(control, at);
}

// Narrower and shorter by dw, dh, about the same centre.
void shrinkCentred(rt::Window& w, int dw, int dh) {
  rt::Rect at = w.position(0);
  at.w -= dw;
  at.h -= dh;
  at.x += dw / 2;
  at.y += dh / 2;
  w.setPosition(0, at);
}

class MatchTypeWindow : public PlainWindow {
 public:
  MatchTypeWindow(int kind, int current) : PlainWindow(kQbeModule, {}), kind_(kind), chosen_(current) {}
  int result() const { return result_; }

 private:
  ZR_GCC12_RESTRICT_QUIET_BEGIN
  int radioOf(int type) { return window().byEquate("?" + std::string(MatchTypeName(type))); }
  ZR_GCC12_RESTRICT_QUIET_END

  // Before the window shows, so that it opens already cut down to the kind.
  void beforeWindow() override {
    rt::Window& w = window();
    option_ = w.byEquate("?LOC:MATCHTYPE");
    ok_ = w.byEquate("?OkButton");
    cancel_ = w.byEquate("?CancelButton");
    w.bind(option_, rt::bindNumber(chosen_));
    const KindLayout& k = layoutOf(kind_);
    if (k.title) w.setText(0, k.title);
    fit(k);
  }

  // Hides the radios the kind does not offer, lifts the blocks below a hidden one and
  // shrinks the group and the window to what is left, OK and Cancel moving along.
  void fit(const KindLayout& k) {
    rt::Window& w = window();
    bool belowHidden = false;
    int widest = 0;
    for (int t = 0; t < kMatchTypes; ++t) {
      const int radio = radioOf(t);
      if (!MatchTypeOffered(kind_, t)) {
        w.setHidden(radio, true);
        belowHidden = true;
        continue;
      }
      if (belowHidden && k.lift) moveBy(w, radio, 0, -k.lift);
      widest = std::max(widest, w.position(radio).w);
    }
    rt::Rect group = w.position(option_);
    const int margin = w.position(radioOf(0)).x - group.x;
    const int narrow = std::max(0, group.w - (margin + widest + margin));
    group.w -= narrow;
    group.h -= k.shrink;
    w.setPosition(option_, group);
    for (int button : {ok_, cancel_}) moveBy(w, button, -narrow, -k.shrink);
    shrinkCentred(w, narrow, k.shrink);
  }

  int firstFocus() override {
    const int radio = radioOf(static_cast<int>(chosen_));
    if (radio && !window().hidden(radio)) return radio;
    return PlainWindow::firstFocus();
  }

  void takeEvent(const rt::Event& e) override {
    if (e.kind != rt::EventKind::Accepted) return;
    if (e.control == ok_) {
      result_ = static_cast<int>(chosen_);
      closeWith(rt::ResponseCompleted);
    } else if (e.control == cancel_) {
      closeWith(rt::ResponseCancelled);
    }
  }

  int kind_;
  long chosen_;
  int result_ = -1;  // also after the close box
  int option_ = 0, ok_ = 0, cancel_ = 0;
};

class LimitsWindow : public PlainWindow {
 public:
  static constexpr size_t kLength = 80;

  LimitsWindow(const std::string& lower, const std::string& upper, const std::string& picture)
      : PlainWindow(kQbeModule, {}, "P21$WINDOW"),
        lower_(std::string(rt::clip(lower.substr(0, kLength)))),
        upper_(std::string(rt::clip(upper.substr(0, kLength)))),
        picture_(rt::isBlank(picture) ? "@s80" : picture),
        numbers_(rt::Decimal::isNumeric(lower_) && rt::Decimal::isNumeric(upper_)) {
    if (below(upper_, lower_)) upper_ = lower_;
  }
  bool accepted() const { return accepted_; }
  const std::string& upper() const { return upper_; }

 private:
  bool below(const std::string& a, const std::string& b) const {
    if (numbers_) return rt::Decimal::read(a) < rt::Decimal::read(b);
    // In capitals, as the text evaluator compares a field with its range.
    return rt::compareNoCase(a, b) < 0;
  }
  bool above(const std::string& a, const std::string& b) const { return below(b, a); }

  void beforeWindow() override {
    rt::Window& w = window();
    upperC_ = w.byEquate("?UpperLimit");
    ok_ = w.byEquate("?OkButton");
    cancel_ = w.byEquate("?CancelButton");
    w.bind(w.byEquate("?LowerLimit"), rt::bindPicture(lower_, picture_));
    w.bind(upperC_, rt::bindPicture(upper_, picture_));
  }

  int firstFocus() override { return upperC_; }

  void refuse() {
    rt::beep();
    window().select(upperC_);
  }

  void takeEvent(const rt::Event& e) override {
    if (e.kind != rt::EventKind::Accepted) return;
    if (e.control == upperC_) {
      if (upper_.size() > kLength) upper_.resize(kLength);
      refused_ = !above(upper_, lower_);
      if (refused_) refuse();
    } else if (e.control == ok_) {
      // OK waits until the upper limit is above the lower, also when it was never typed
      // over (it may have started equal to the lower); a value already refused is not
      // beeped at again.
      if (!above(upper_, lower_)) {
        if (!refused_) rt::beep();
        refused_ = true;
        window().select(upperC_);
        return;
      }
      accepted_ = true;
      closeWith(rt::ResponseCompleted);
    } else if (e.control == cancel_) {
      closeWith(rt::ResponseCancelled);
    }
  }

  std::string lower_, upper_, picture_;
  bool numbers_;
  bool refused_ = false, accepted_ = false;
  int upperC_ = 0, ok_ = 0, cancel_ = 0;
};

class ActionWindow : public PlainWindow {
 public:
  explicit ActionWindow(bool tagged) : PlainWindow(kQbeModule, {}, "P14$WINDOW"), tagged_(tagged) {}
  int result() const { return result_; }

 private:
  void beforeWindow() override {
    rt::Window& w = window();
    const struct {
      const char* equate;
      int result;
    } buttons[] = {{"?EditButton", kQbeEdit},
                   {"?SelectButton", kQbeSelect},
                   {"?UnselectButton", kQbeUnselect},
                   {"?CancelButton", kQbeCancel}};
    for (const auto& b : buttons) results_.push_back({w.byEquate(b.equate), b.result});
    if (!tagged_) {
      // Nothing to unselect: Cancel takes Unselect's place and the window loses a step.
      const int unselect = w.byEquate("?UnselectButton"), cancel = w.byEquate("?CancelButton");
      const int step = w.position(cancel).x - w.position(unselect).x;
      w.setHidden(unselect, true);
      moveBy(w, cancel, -step, 0);
      shrinkCentred(w, step, 0);
    }
  }

  int firstFocus() override { return window().byEquate("?EditButton"); }

  void takeEvent(const rt::Event& e) override {
    if (e.kind != rt::EventKind::Accepted) return;
    for (const auto& [control, result] : results_)
      if (control == e.control) {
        result_ = result;
        closeWith(rt::ResponseCompleted);
      }
  }

  bool tagged_;
  std::vector<std::pair<int, int>> results_;
  int result_ = kQbeCancel;  // also after the close box
};

}  // namespace

int PickMatchType(int kind, int current) {
  MatchTypeWindow w(kind, current);
  w.run();
  return w.result();
}

int EnterLimits(const std::string& lower, std::string& upper, const std::string& picture) {
  LimitsWindow w(lower, upper, picture);
  w.run();
  if (!w.accepted()) return 0;
  upper = w.upper();
  return 1;
}

int AskQbeAction(int16_t table, int32_t firstTag, int flag1, int flag2) {
  (void)flag1;
  (void)flag2;
  if (table == 0) return kQbeEdit;
  ActionWindow w(firstTag != 0);
  w.run();
  return w.result();
}

}  // namespace shell
