// The calendar driven as a user drives it: keys and their roll-over, the box on the grid,
// the mouse, and how it ends. Today is 31 January 2025, a Friday.
#include "shell/date_picker.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "runtime/headless/scenario.h"
#include "runtime/value/picture.h"
#include "shell/date_picker_month.h"

namespace {

using rt::makeDate;

// At namespace scope, so that the clock's lambda can return it without a capture.
const rt::DayNumber kToday = makeDate(1, 31, 2025);

class DatePicker : public testing::Test {
 protected:
  void SetUp() override { rt::setClockForTesting([] { return kToday; }); }
  void TearDown() override { rt::setClockForTesting(nullptr); }

  // Plays the scenario against one PickDate call and returns the scenario's code, 0 when all went
  // as expected. The outcome stays in result, accepted and transcript. A start of 0 stands for no
  // start date.
  int run(const std::string& scenario, rt::DayNumber start, bool openOnToday = false,
          const std::string& caption = "Contact Date", bool fixedCaption = false) {
    std::ostringstream out;
    // Remains 2 if parsing or playing throws, so the caller's check for 0 fails and prints the
    // exception's text from the transcript.
    int rc = 2;
    try {
      rc = rt::runScenario(rt::parseScenario(scenario, "calendar"), [&] {
        // The flag begins false, so if PickDate left it alone it would read true after the first
        // run and false after the second.
        accepted = !accepted;  // shows that PickDate set it either way
        result = shell::PickDate(caption, start, fixedCaption, openOnToday, accepted);
      }, out);
    } catch (const std::exception& e) {
      out << e.what();
    }
    transcript = out.str();
    return rc;
  }

  // Starts at -1 because 0 is a real answer, the one a cancel gives.
  rt::DayNumber result = -1;
  bool accepted = false;
  std::string transcript;
};

// Each case does one action, checks the long date, then accepts with Enter; the returned date must
// equal the one shown.
TEST_F(DatePicker, KeysAndButtonsMoveTheDate) {
  struct Case {
    rt::DayNumber start;
    const char* action;  // a scenario line
    const char* shows;
  };
  // A day that the new month lacks runs over into the next one. January 31 plus a month is
  // February 31, three days past the 28th and so March 3; in 2024, with 29 days, it is March 2.
  // Year steps do the same: February 29, 2024 becomes March 1, 2025.
  const Case cases[] = {
      {makeDate(1, 31, 2025), "key PgDn", "March 3, 2025"},  // February 2025 has 28 days
      {makeDate(1, 31, 2024), "key PgDn", "March 2, 2024"},
      {makeDate(3, 31, 2025), "key PgUp", "March 3, 2025"},  // and so the month stays
      {makeDate(12, 31, 2025), "key PgDn", "January 31, 2026"},
      {makeDate(1, 15, 2025), "key PgUp", "December 15, 2024"},
      {makeDate(1, 15, 2025), "press ?NextMonth", "February 15, 2025"},
      {makeDate(1, 15, 2025), "press ?PreviousMonth", "December 15, 2024"},
      {makeDate(2, 29, 2024), "key Ctrl+PgDn", "March 1, 2025"},
      {makeDate(6, 10, 2025), "key Ctrl+PgUp", "June 10, 2024"},
      {makeDate(6, 10, 2025), "key Down", "June 17, 2025"},
      {makeDate(6, 3, 2025), "key Up", "May 27, 2025"},
      {makeDate(3, 1, 2025), "key Left", "February 28, 2025"},
      {makeDate(6, 10, 2025), "press \"Today\"", "January 31, 2025"},
      {makeDate(1, 1, 1801), "key Left", "January 1, 1801"},  // the first day: a beep, no move
  };
  for (const Case& c : cases) {
    const std::string scenario = std::string("expect window \"Contact Date\"\n") + c.action +
                                 "\nexpect ?LongDate shows \"" + c.shows + "\"\nkey Enter\n";
    ASSERT_EQ(run(scenario, c.start), 0) << c.action << "\n" << transcript;
    EXPECT_EQ(result, rt::deformatDate(c.shows)) << c.action;
    EXPECT_TRUE(accepted);
  }
}

// The first run passes openOnToday as true, yet Home must land on the start date, June 10, and not
// on today.
TEST_F(DatePicker, HomeGoesToTheStartDateOrToday) {
  ASSERT_EQ(run("key PgDn\nkey Home\nexpect ?LongDate shows \"June 10, 2025\"\npress \"OK\"\n",
                makeDate(6, 10, 2025), true), 0)
      << transcript;
  EXPECT_EQ(result, makeDate(6, 10, 2025));
  // Callers pass no start date: Home then goes where the calendar opened, today.
  ASSERT_EQ(run("expect ?LongDate shows \"January 31, 2025\"\nkey PgDn\nkey Home\n"
                "expect ?LongDate shows \"January 31, 2025\"\nkey Enter\n", 0, false), 0)
      << transcript;
  EXPECT_EQ(result, kToday);
}

// Seven cells make a row, each 12 apart from 5 across and 27 down. January 31 is in cell 34, the
// sixth of the fifth row, so its box is at 5 + 5 * 12 = 65 and 27 + 4 * 12 = 75.
TEST_F(DatePicker, TheBoxWrapsAlongTheRowsAndTheMonthRedraws) {
  // January 2025 starts on a Wednesday: the 4th is the first Saturday, at the row's end.
  ASSERT_EQ(run(R"(
expect ?Day1 shows ""
expect ?Day4 shows "  1"
expect ?CurrentBox at 77 27 12 12
key Right
expect ?LongDate shows "January 5, 2025"
expect ?CurrentBox at 5 39
key Left
expect ?CurrentBox at 77 27
key Down
expect ?CurrentBox at 77 39
key Enter
)", makeDate(1, 4, 2025)), 0) << transcript;
  EXPECT_EQ(result, makeDate(1, 11, 2025));
  // Stepping past the month's end refills the grid: February 2025 starts on a Saturday, so the 1st
  // moves to cell 7 and the 28th takes cell 34, where the 31st was.
  ASSERT_EQ(run(R"(
expect ?Day34 shows " 31"
expect ?CurrentBox at 65 75
key Right
expect ?LongDate shows "February 1, 2025"
expect ?Day7 shows "  1"
expect ?Day34 shows " 28"
expect ?CurrentBox at 77 27
close
)", kToday), 0) << transcript;
  EXPECT_EQ(result, makeDate(2, 1, 2025));  // the close box keeps the highlighted date
  EXPECT_TRUE(accepted);
}

// The date is moved first, to show that a cancel drops the move and returns 0, not the start date.
TEST_F(DatePicker, CancelAndEscReturnZeroAndSaySo) {
  for (const char* how : {"key Esc", "press \"Cancel\""}) {
    ASSERT_EQ(run(std::string("key PgDn\n") + how + "\nexpect no window \"Contact Date\"\n", kToday), 0)
        << how << "\n" << transcript;
    EXPECT_EQ(result, 0) << how;
    EXPECT_FALSE(accepted) << how;
  }
}

// "Calendar" is the title when the caption is fixed or blank; otherwise the caption itself is.
TEST_F(DatePicker, TitleFollowsTheCaptionUnlessFixed) {
  ASSERT_EQ(run("expect window \"Calendar\"\nkey Enter\n", kToday, true, "Appointment Date", true), 0)
      << transcript;
  ASSERT_EQ(run("expect window \"Calendar\"\nkey Enter\n", kToday, true, "  ", false), 0) << transcript;
  ASSERT_EQ(run("expect window \"Appointment Date\"\nkey Enter\n", kToday, true, "Appointment Date"), 0)
      << transcript;
}

// A pick takes two clicks in a row on the same day; being highlighted already is not enough. The
// Right key breaks the first pair, and the click at 40 38, in empty cell 3, breaks the second, so
// the window stays open until the last click.
TEST_F(DatePicker, MouseHighlightsADayAndASecondClickTherePicksIt) {
  // January 2025: cells 1 to 3 are empty, the 1st is in cell 4 (x 41-52), the 4th in
  // cell 7 (x 77-89).
  ASSERT_EQ(run(R"(
click at 6 28
expect ?LongDate shows "January 31, 2025"
click at 89 27
expect ?LongDate shows "January 4, 2025"
click at 41 38
expect ?LongDate shows "January 1, 2025"
key Right
click at 41 38
expect ?LongDate shows "January 1, 2025"
expect window "Contact Date"
click at 40 38
click at 41 38
expect window "Contact Date"
click at 41 38
expect no window "Contact Date"
)", kToday), 0) << transcript;
  EXPECT_EQ(result, makeDate(1, 1, 2025));
  EXPECT_TRUE(accepted);
}

// Cells count from 1 along the rows, and 0 means outside the grid. The point 53,63 is in column 4
// and row 3, counted from 0, which gives 3 * 7 + 4 + 1 = 26. The last column is one wider than the
// others, so x 89 still belongs to cell 7.
TEST(CalendarGrid, CellsUnderThePointer) {
  struct Case {
    int x, y, cell;
  };
  const Case cases[] = {
      {5, 27, 1},   {16, 38, 1},  {17, 27, 2},  {76, 27, 6},  {77, 27, 7}, {89, 27, 7},
      {5, 98, 36},  {89, 98, 42}, {4, 27, 0},   {90, 27, 0},  {5, 26, 0},  {5, 99, 0},
      {53, 63, 26}, {0, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(shell::cellAt(c.x, c.y), c.cell) << c.x << "," << c.y;
}

}  // namespace
