// Dates as day numbers: day 4 is 1 January 1801 (day 1 is 29 December 1800); 0 means
// no date. Gregorian calendar throughout.
#pragma once

#include <cstdint>
#include <functional>

namespace rt {

using DayNumber = int32_t;

struct YearMonthDay {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
};

// Builds a day number from month, day and year, rolling over out-of-range parts:
// 31 February is 3 March in a common year, month 13 is January of the next year,
// day 0 is the last day of the month before. Years before 1801 (after the month
// roll-over) give 0, and so does any result beyond the range of a day number.
DayNumber makeDate(int month, int day, int year);
// Year, month and day of a day number; {0,0,0} for 0 or a negative number.
YearMonthDay splitDate(DayNumber d);
int yearOf(DayNumber d);
int monthOf(DayNumber d);
int dayOf(DayNumber d);
// 1 = Sunday ... 7 = Saturday; 0 for no date.
int weekdayOf(DayNumber d);
int daysInMonth(int month, int year);
bool isLeapYear(int year);

// The current day. Tests and scenarios replace the clock so nothing depends on the
// time of day.
DayNumber today();
// Seconds since midnight, local time.
int32_t secondsOfDay();
void setClockForTesting(std::function<DayNumber()> todayFn);

// A two-digit year typed in a date falls between 80 years before and 19 years after
// the current year. A year outside 0..99 is returned as it stands.
int expandTwoDigitYear(int yy, int currentYear);

}  // namespace rt
