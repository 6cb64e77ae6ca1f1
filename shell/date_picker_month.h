// The month the calendar shows: six rows of seven days, Sunday first, at fixed places of
// its window, and the moves from one date to another.
#pragma once

#include <array>
#include <string>

#include "runtime/value/date.h"
#include "runtime/window/definition.h"

namespace shell {

inline constexpr int kCalendarCells = 42;
inline constexpr int kCellSize = 12;  // dialog units, square

// Place of cell 1..42 (row by row) in dialog units; nothing for another number.
rt::Rect cellPlace(int cell);
// The cell under a point of the window: columns from x 5 to 89, rows from y 27 to 98;
// 0 outside the grid.
int cellAt(int x, int y);

class MonthGrid {
 public:
  // Fills the cells with the month of `date`; the others stay empty (0).
  void draw(rt::DayNumber date);
  rt::DayNumber date(int cell) const { return cell >= 1 && cell <= kCalendarCells ? cells_[cell - 1] : 0; }
  // The cell showing `date`, 0 when it is not in the shown month.
  int cellOf(rt::DayNumber date) const;
  // What cell n shows: its day right-aligned in 3 characters, or nothing.
  std::string text(int cell) const;

 private:
  std::array<rt::DayNumber, kCalendarCells> cells_{};
};

// The same day `months` months on; a day the target month lacks rolls over into the
// month after it (31 January + 1 month is 3 March in a common year). 0 out of range.
rt::DayNumber monthsLater(rt::DayNumber date, int months);
// The same day and month `years` years on, rolling over the same way.
rt::DayNumber yearsLater(rt::DayNumber date, int years);
// The dates the calendar moves through: 1 January 1801 to 31 December 9999.
bool onCalendar(rt::DayNumber date);

}  // namespace shell
