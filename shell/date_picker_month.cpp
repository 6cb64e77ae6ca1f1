/*
 * Turns window points into cells and back, lays a month out over the cells and steps dates by
 * months or years. cellPlace() and cellAt() share one pair of tables, so the two must agree. A
 * MonthGrid answers from the month last given to draw(). 0 stands for no cell or no date.
 */
#include "shell/date_picker_month.h"

#include <cstdio>
#include <string>

namespace shell {
namespace {

constexpr int kColumnX[7] = {5, 17, 29, 41, 53, 65, 77};
constexpr int kRowY[6] = {27, 39, 51, 63, 75, 87};
// The last column and row reach a unit further than the cells' width, as users click.
constexpr int kGridRight = 89, kGridBottom = 98;

// The index whose range [starts[i], starts[i + 1]) holds v, the last ending at `last`;
// -1 outside.
template <size_t N>
int slotOf(const int (&starts)[N], int last, int v) {
  if (v < starts[0] || v > last) return -1;
  // From the last start down, so the first one not above v is its slot: 30 among the columns gives
  // 2.
  for (size_t i = N; i-- > 0;)
    if (v >= starts[i]) return static_cast<int>(i);
  return -1;
}

}  // namespace

rt::Rect cellPlace(int cell) {
  if (cell < 1 || cell > kCalendarCells) return {};
  const int i = cell - 1;
  return {kColumnX[i % 7], kRowY[i / 7], kCellSize, kCellSize};
}

int cellAt(int x, int y) {
  const int column = slotOf(kColumnX, kGridRight, x);
  const int row = slotOf(kRowY, kGridBottom, y);
  if (column < 0 || row < 0) return 0;
  return row * 7 + column + 1;
}

void MonthGrid::draw(rt::DayNumber date) {
  cells_.fill(0);
  const rt::YearMonthDay ymd = rt::splitDate(date);
  if (ymd.year == 0) return;
  const rt::DayNumber first = rt::makeDate(ymd.month, 1, ymd.year);
  const int days = rt::daysInMonth(ymd.month, ymd.year);
  const int w = rt::weekdayOf(first);
  // At most, a month of 31 days starting on weekday 7 fills indexes 6 to 36, within the 42 cells.
  for (int d = 0; d < days; ++d) cells_[static_cast<size_t>(w - 1 + d)] = first + d;
}

int MonthGrid::cellOf(rt::DayNumber date) const {
  // Cells without a day hold 0, so a date of 0 would otherwise match the first of them.
  if (date <= 0) return 0;
  for (int i = 0; i < kCalendarCells; ++i)
    if (cells_[static_cast<size_t>(i)] == date) return i + 1;
  return 0;
}

std::string MonthGrid::text(int cell) const {
  const rt::DayNumber d = date(cell);
  if (!d) return {};
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%3d", rt::dayOf(d));
  return buffer;
}

rt::DayNumber monthsLater(rt::DayNumber date, int months) {
  const rt::YearMonthDay ymd = rt::splitDate(date);
  if (ymd.year == 0) return 0;
  // December plus 1 passes month 13, and January minus 1 passes month 0; makeDate() has to carry
  // these into the neighbouring year.
  const rt::DayNumber d = rt::makeDate(ymd.month + months, ymd.day, ymd.year);
  return onCalendar(d) ? d : 0;
}

rt::DayNumber yearsLater(rt::DayNumber date, int years) {
  const rt::YearMonthDay ymd = rt::splitDate(date);
  if (ymd.year == 0) return 0;
  // 29 February moved to a common year becomes 1 March.
  const rt::DayNumber d = rt::makeDate(ymd.month, ymd.day, ymd.year + years);
  return onCalendar(d) ? d : 0;
}

bool onCalendar(rt::DayNumber date) {
  static const rt::DayNumber first = rt::makeDate(1, 1, 1801);
  static const rt::DayNumber last = rt::makeDate(12, 31, 9999);
  return date >= first && date <= last;
}

}  // namespace shell
