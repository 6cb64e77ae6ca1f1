/*
 * Checks the conversion between calendar dates and day numbers, where day 1 is 29 December 1800
 * and 0 means no date. Known days pin the numbering, and a walk over 119999 days then shows that
 * splitting and making agree. Further tests cover months and days outside their normal range, the
 * replaceable clock and the century chosen for two-digit years.
 */
#include "runtime/value/date.h"

#include <gtest/gtest.h>

#include <climits>

namespace rt {
namespace {

TEST(Dates, KnownDays) {
  struct Case {
    int year, month, day;
    DayNumber number;
    int weekday;  // 1 = Sunday
  };
  const Case cases[] = {
      {1801, 1, 1, 4, 5},        {1800, 12, 29, 1, 2},     {1900, 3, 1, 36222, 5},
      {2000, 1, 1, 72687, 7},    {2024, 2, 29, 81512, 5},  {2026, 12, 12, 82529, 7},
  };
  for (const Case& c : cases) {
    // makeDate refuses years before 1801, so the row for day 1 is checked only by splitting.
    if (c.year >= 1801) {
      EXPECT_EQ(makeDate(c.month, c.day, c.year), c.number);
    }
    const YearMonthDay ymd = splitDate(c.number);
    EXPECT_EQ(ymd.year, c.year);
    EXPECT_EQ(ymd.month, c.month);
    EXPECT_EQ(ymd.day, c.day);
    EXPECT_EQ(weekdayOf(c.number), c.weekday) << c.number;
  }
  EXPECT_EQ(yearOf(72687), 2000);
  EXPECT_EQ(monthOf(81512), 2);
  EXPECT_EQ(dayOf(81512), 29);
}

TEST(Dates, NoDate) {
  for (DayNumber d : {0, -5}) {
    const YearMonthDay ymd = splitDate(d);
    EXPECT_EQ(ymd.year, 0);
    EXPECT_EQ(ymd.month, 0);
    EXPECT_EQ(ymd.day, 0);
    EXPECT_EQ(weekdayOf(d), 0);
  }
}

TEST(Dates, LeapYears) {
  EXPECT_FALSE(isLeapYear(1900));
  EXPECT_TRUE(isLeapYear(2000));
  EXPECT_TRUE(isLeapYear(2024));
  EXPECT_FALSE(isLeapYear(2023));
  EXPECT_FALSE(isLeapYear(2100));
  EXPECT_EQ(daysInMonth(2, 1900), 28);
  EXPECT_EQ(daysInMonth(2, 2000), 29);
  EXPECT_EQ(daysInMonth(2, 2024), 29);
  EXPECT_EQ(daysInMonth(4, 2024), 30);
  // A month outside 1 to 12 has no days here; it does not roll over as in makeDate.
  EXPECT_EQ(daysInMonth(13, 2024), 0);
}

TEST(Dates, RollOver) {
  struct Case {
    int month, day, year;     // as given
    int rMonth, rDay, rYear;  // what it means
  };
  // Day 31 of February 2023 is 3 past the 28th, so 3 March. Month 0 is December of the year
  // before, so -11 is January of that year. Day 0 is the last day of the month before.
  const Case cases[] = {
      {2, 31, 2023, 3, 3, 2023},   {2, 31, 2024, 3, 2, 2024},  {13, 1, 2023, 1, 1, 2024},
      {0, 15, 2024, 12, 15, 2023}, {3, 0, 2024, 2, 29, 2024},  {1, 0, 2024, 12, 31, 2023},
      {-11, 1, 2024, 1, 1, 2023},  {25, 1, 2022, 1, 1, 2024},  {1, 366, 2024, 12, 31, 2024},
      {12, 32, 1999, 1, 1, 2000},  {3, -1, 2023, 2, 27, 2023},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(makeDate(c.month, c.day, c.year), makeDate(c.rMonth, c.rDay, c.rYear))
        << c.month << '/' << c.day << '/' << c.year;
  }
}

TEST(Dates, OutOfRangeGivesNoDate) {
  EXPECT_EQ(makeDate(12, 31, 1800), 0);
  EXPECT_EQ(makeDate(1, 1, 1700), 0);
  // Extreme values must end as no date, not as a number that wrapped around.
  EXPECT_EQ(makeDate(INT_MAX, INT_MAX, INT_MAX), 0);
  EXPECT_EQ(makeDate(INT_MIN, INT_MIN, INT_MIN), 0);
  EXPECT_EQ(makeDate(1, INT_MAX, 1801), 0);
  // The year as given is what counts: this is 31 December 1800 and gives 3, while the same day
  // written with year 1800 gives 0.
  EXPECT_EQ(makeDate(1, 0, 1801), 3);  // days before 1801 exist as rolled-back dates
}

TEST(Dates, SplitAndMakeAgreeOnEveryDay) {
  // Reaches into 2129, so it passes 1900 and 2100, which are no leap years, and 2000, which is
  // one.
  for (DayNumber d = 1; d < 120000; ++d) {
    const YearMonthDay ymd = splitDate(d);
    ASSERT_LE(ymd.day, daysInMonth(ymd.month, ymd.year)) << d;
    if (ymd.year >= 1801) {
      ASSERT_EQ(makeDate(ymd.month, ymd.day, ymd.year), d);
    }
    // Day 0 has weekday 0, so the comparison starts at day 2. After Saturday, 7 % 7 + 1 gives
    // Sunday again.
    if (d > 1) {
      ASSERT_EQ(weekdayOf(d), weekdayOf(d - 1) % 7 + 1);
    }
  }
}

TEST(Dates, ReplaceableClock) {
  setClockForTesting([] { return DayNumber{82529}; });
  EXPECT_EQ(today(), 82529);
  // The replacement stays in force until it is taken out, so later tests would otherwise see day
  // 82529 as today.
  setClockForTesting(nullptr);
  EXPECT_GT(today(), 0);  // the local clock again
  const int32_t s = secondsOfDay();
  EXPECT_GE(s, 0);
  EXPECT_LE(s, 86400);  // a leap second may show as 86400
}

TEST(Dates, TwoDigitYearWindow) {
  struct Case {
    int yy, current, year;
  };
  // Up to 19 years ahead stays in the future: in 2026, 45 is 2045 but 46 is 1946. A year of more
  // than two digits, such as 150, is returned as it is.
  const Case cases[] = {
      {45, 2026, 2045}, {46, 2026, 1946}, {0, 2026, 2000}, {99, 2026, 1999}, {26, 2026, 2026},
      {19, 2000, 2019}, {20, 2000, 1920}, {150, 2026, 150},
  };
  for (const Case& c : cases) EXPECT_EQ(expandTwoDigitYear(c.yy, c.current), c.year) << c.yy;
}

}  // namespace
}  // namespace rt
