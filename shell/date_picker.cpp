// The calendar's window. Each key and button names one action in a table; an action that
// moves lands on a new date, which redraws the month when it lies in another one and
// otherwise moves the box.
#include "shell/date_picker.h"

#include <array>
#include <optional>
#include <utility>

#include "runtime/value/picture.h"
#include "runtime/value/text.h"
#include "runtime/window/program.h"
#include "runtime/window/window.h"
#include "shell/date_picker_month.h"

namespace shell {
namespace {

enum class Act {
  NextDay, PreviousDay, NextWeek, PreviousWeek, NextMonth, PreviousMonth, NextYear, PreviousYear,
  Start, Today, Pick, Cancel,
};

struct KeyAct {
  int key;
  Act act;
};

// clang-format off
const KeyAct kPickerKeys[] = {
  {rt::key::Right, Act::NextDay},  {rt::key::Left, Act::PreviousDay},
  {rt::key::Down, Act::NextWeek},  {rt::key::Up, Act::PreviousWeek},
  {rt::key::PgDn, Act::NextMonth}, {rt::key::PgUp, Act::PreviousMonth},
  {rt::key::Ctrl | rt::key::PgDn, Act::NextYear}, {rt::key::Ctrl | rt::key::PgUp, Act::PreviousYear},
  {rt::key::Home, Act::Start},     {rt::key::Enter, Act::Pick},  {rt::key::Esc, Act::Cancel},
};

struct ButtonAct {
  const char* equate;
  Act act;
};

const ButtonAct kPickerButtons[] = {
  {"?PreviousMonth", Act::PreviousMonth}, {"?NextMonth", Act::NextMonth}, {"?TodayButton", Act::Today},
  {"?OkButton", Act::Pick},               {"?CancelButton", Act::Cancel},
};
// clang-format on

class Calendar {
 public:
  // Members are initialised in the order they are declared, so window_ must stay declared ahead of
  // longDate_ and box_, which look their controls up in it.
  Calendar(rt::DayNumber start, bool openOnToday)
      : start_(start),
        window_("vorna$VORNA_VW", "P45$CAL3"),
        longDate_(window_.byEquate("?LongDate")),
        box_(window_.byEquate("?CurrentBox")) {
    // Cells count from 1, as in MonthGrid, while the array counts from 0: ?Day1 goes to cells_[0]
    // and ?Day42 to cells_[41].
    for (int c = 1; c <= kCalendarCells; ++c) cells_[c - 1] = window_.byEquate("?Day" + std::to_string(c));
    // A start of 0 or one beyond the calendar's range falls back to today.
    current_ = openOnToday || !onCalendar(start) ? rt::today() : start;
  }

  rt::DayNumber run(const std::string& caption, bool fixedCaption, bool& accepted) {
    if (!fixedCaption && !rt::isBlank(caption)) window_.setText(0, caption);
    window_.open();
    for (const KeyAct& k : kPickerKeys) window_.alert(k.key);
    drawMonth();
    showDate();
    bool done = false;
    // Ends when an action sets done or when accept() returns false; result_ and accepted_ then
    // hold what finish() last recorded, or 0 and false if it was never called.
    while (!done && window_.accept()) {
      const rt::Event& e = window_.event();
      switch (e.kind) {
        case rt::EventKind::OpenWindow:
          window_.select(window_.byEquate("?OkButton"));
          break;
        case rt::EventKind::CloseWindow:  // the close box keeps the highlighted date
          // Only records the answer: done stays false here, so the loop goes on until accept()
          // ends it.
          finish(current_, true);
          break;
        case rt::EventKind::Accepted:
          for (const ButtonAct& b : kPickerButtons)
            if (window_.byEquate(b.equate) == e.control) done = take(b.act);
          break;
        case rt::EventKind::AlertKey:
          for (const KeyAct& k : kPickerKeys)
            if (k.key == e.key) done = take(k.act);
          break;
        case rt::EventKind::MouseUp:
          done = mouseUp(e.x, e.y);
          break;
        default:
          break;
      }
      showDate();
    }
    window_.close();
    accepted = accepted_;
    return result_;
  }

 private:
  // True when the action ends the calendar.
  bool take(Act act) {
    switch (act) {
      case Act::Pick:
        finish(current_, true);
        return true;
      case Act::Cancel:
        finish(0, false);
        return true;
      default:
        lastClick_.reset();  // a release after a move is no second click of a double click
        moveTo(target(act));
        return false;
    }
  }

  // Works out a move from current_ without making it. The date may lie outside the calendar, or be
  // 0 from monthsLater() and yearsLater(); moveTo() is what refuses it.
  rt::DayNumber target(Act act) const {
    switch (act) {
      case Act::NextDay: return current_ + 1;
      case Act::PreviousDay: return current_ - 1;
      case Act::NextWeek: return current_ + 7;
      case Act::PreviousWeek: return current_ - 7;
      case Act::NextMonth: return monthsLater(current_, 1);
      case Act::PreviousMonth: return monthsLater(current_, -1);
      case Act::NextYear: return yearsLater(current_, 1);
      case Act::PreviousYear: return yearsLater(current_, -1);
      // Every caller passes no start date; Home then goes where the calendar opened.
      case Act::Start: return onCalendar(start_) ? start_ : rt::today();
      case Act::Today: return rt::today();
      default: return current_;
    }
  }

  // A date out of range only beeps: current_ and the box stay as they were.
  void moveTo(rt::DayNumber date) {
    if (!onCalendar(date)) {
      rt::beep();
      return;
    }
    current_ = date;
    // The grid still holds the month drawn last. From 30 January the next day has a cell and only
    // the box moves; one day more, 1 February, has none and the month is redrawn.
    if (grid_.cellOf(date)) placeBox();
    else drawMonth();
  }

  // A release over a day highlights it; a second release at the very same point picks it.
  bool mouseUp(int x, int y) {
    // A point outside the grid gives cell 0 and a cell without a day holds 0, so both come out as
    // no date, and both break off a double click.
    const rt::DayNumber date = grid_.date(cellAt(x, y));
    if (!date) {
      lastClick_.reset();
      return false;
    }
    // Compared before the new point is stored. Two releases at (20, 30) pick the date; a second
    // one at (21, 30) only highlights it, though it lies in the same cell.
    const bool again = lastClick_ == std::pair{x, y};
    lastClick_ = {x, y};
    current_ = date;
    placeBox();
    if (again) finish(current_, true);
    return again;
  }

  // Does not stop the loop itself; take() and mouseUp() do that through their return value.
  void finish(rt::DayNumber result, bool accepted) {
    result_ = result;
    accepted_ = accepted;
  }

  void drawMonth() {
    // The grid goes first: the texts and the place of the box are both read from it.
    grid_.draw(current_);
    for (int c = 1; c <= kCalendarCells; ++c) setText(cells_[c - 1], grid_.text(c));
    placeBox();
  }

  void placeBox() {
    const int cell = grid_.cellOf(current_);
    window_.setHidden(box_, cell == 0);  // only without a clock to give today
    if (cell) window_.setPosition(box_, cellPlace(cell));
  }

  void showDate() {
    static const rt::Picture longDate = rt::Picture::parse("@d4");
    setText(longDate_, rt::formatDate(longDate, current_));
  }

  // run() calls showDate() after each event, so text that already stands there is not set again.
  void setText(int control, const std::string& text) {
    if (window_.text(control) != text) window_.setText(control, text);
  }

  rt::DayNumber start_, current_ = 0;
  rt::Window window_;
  int longDate_, box_;
  std::array<int, kCalendarCells> cells_{};
  MonthGrid grid_;
  // Where the last release over a day was; empty after a move or a release off the days.
  std::optional<std::pair<int, int>> lastClick_;
  rt::DayNumber result_ = 0;
  bool accepted_ = false;
};

}  // namespace

rt::DayNumber PickDate(const std::string& caption, rt::DayNumber start, bool fixedCaption, bool openOnToday,
                       bool& accepted) {
  return Calendar(start, openOnToday).run(caption, fixedCaption, accepted);
}

rt::DayNumber PickDate(const std::string& caption, rt::DayNumber start, bool fixedCaption, bool openOnToday) {
  bool accepted = false;
  return PickDate(caption, start, fixedCaption, openOnToday, accepted);
}

}  // namespace shell
