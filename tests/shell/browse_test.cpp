// The browse driven as a user drives it: the first page, an empty file, scrolling to both
// ends, the locators, sort tabs, the thumb, and how many records each step reads.
//
// The names list shows five rows. By first name the twelve people run Ann, Bob (Baker),
// Bob (Brown), Cy, Dee | Eve, Fay, Gus, Hal, Ida | Jo, Kay.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "browse_fixture.h"
#include "runtime/file/data_file.h"
#include "shell/records/mail.h"
#include "tests/shell/other_station.h"

namespace {

using namespace testing_browse;

using Browse = BrowseTest;

TEST_F(Browse, OpensOnTheFirstPageWithTheFirstRowHighlighted) {
  ASSERT_EQ(browse(R"(
expect window "Browse Names"
expect ?List rows 5
expect ?List selected 1
expect ?List row 1 shows "Ann"
expect ?List row 5 shows "Dee"
expect ?List row 1 icons "0 1 0 0"
expect ?List row 2 icons "0 0 0 0"
expect ?List row 4 shows " 3"
expect ?List scrollbar shown
expect ?List thumb 0
expect "Open" enabled
expect "Tag" enabled
expect "Select" disabled
expect ?FirstLocator enabled
right-click ?List
choose nothing
press "Close"
)"),
            0)
      << transcript;
  EXPECT_TRUE(said(R"(popup "&Add | &Open | &Delete | - | Cop&y | ~&Select")")) << transcript;
  EXPECT_EQ(log().response, 2);
  // The page and the first and last key for the thumb.
  EXPECT_EQ(log().opened, 5 + 2);
  // A page is built under the wait cursor: a filter may pass over many records.
  EXPECT_TRUE(said("busy on")) << transcript;
}

TEST_F(Browse, AnEmptyFileShowsNoRowAndOnlyAddWorks) {
  ASSERT_EQ(browse(R"(
expect ?List rows 0
expect "Open" disabled
expect "Delete" disabled
expect "Copy" disabled
expect "Tag" disabled
expect "Untag All" disabled
expect "Next Tag" disabled
expect ?FirstLocator disabled
expect "Add" enabled
expect "Show Tagged" enabled
expect ?List scrollbar hidden
key Delete on ?List
key Ctrl+Enter on ?List
double-click ?List
key Down on ?List
key PgDn on ?List
key a on ?List
drag ?List to 50
expect no window "Update Name"
right-click ?List
choose popup "Open"
expect no window "Update Name"
key Insert on ?List
expect active "Update Name"
press "Cancel"
expect ?List rows 0
press "Close"
)",
                   {}),
            0)
      << transcript;
  EXPECT_TRUE(said(R"(popup "&Add | ~&Open | ~&Delete | - | ~Cop&y | ~&Select")")) << transcript;
  EXPECT_EQ(log().formCalls, (std::vector<std::string>{"insert"}));
}

// By last name (a tab without thumb stops): Adams, Baker, Brown, Clark, Davis | Evans,
// Ford, Green, Hill, Irwin | Jones, King.
TEST_F(Browse, ScrollsByRowPageAndToBothEnds) {
  ASSERT_EQ(browse(R"(
choose tab "Last Name"
key Down on ?List
key Down on ?List
key Down on ?List
key Down on ?List
expect ?List selected 5
expect ?List thumb 0
key Down on ?List
expect ?List row 1 shows "Baker"
expect ?List row 5 shows "Evans"
expect ?List selected 5
expect ?List thumb 50
key Up on ?List
key Up on ?List
key Up on ?List
key Up on ?List
expect ?List selected 1
key Up on ?List
expect ?List row 1 shows "Adams"
key Up on ?List
expect ?List row 1 shows "Adams"
expect ?List thumb 0
key Down on ?List
key Down on ?List
key PgUp on ?List
expect ?List selected 1
expect ?List row 1 shows "Adams"
key PgDn on ?List
expect ?List row 1 shows "Evans"
expect ?List row 5 shows "Irwin"
expect ?List selected 1
expect ?List thumb 50
key PgDn on ?List
expect ?List row 1 shows "Green"
expect ?List row 5 shows "King"
expect ?List selected 4
expect ?List thumb 100
key Up on ?List
key PgDn on ?List
expect ?List selected 5
key Home on ?List
expect ?List row 1 shows "Adams"
expect ?List selected 1
expect ?List thumb 0
key End on ?List
expect ?List row 5 shows "King"
expect ?List selected 5
expect ?List thumb 100
expect MAI:LASTNAME shows ""
press "Close"
)"),
            0)
      << transcript;
  // A row at a time reads one record, a page a page: the rows shown, never more.
  for (const char* e : {"ScrollDown 0", "ScrollDown 1", "ScrollUp 1", "PageDown 5", "PageDown 2", "PageDown 0",
                        "ScrollTop 5", "ScrollBottom 5"})
    EXPECT_TRUE(logged(e)) << e << "\n" << events();
}

TEST_F(Browse, TypingOnTheListLocatesByTheTabsKey) {
  ASSERT_EQ(browse(R"(
key h on ?List
expect ?List row 1 shows "Gus"
expect ?List selected 2
expect ?FirstLocator shows "h"
expect MAI:LASTNAME shows "Hill"
key Backspace on ?List
expect ?List row 1 shows "Ann"
expect ?FirstLocator shows ""
key Backspace on ?List
expect ?List row 1 shows "Ann"
key c on ?List
expect ?List row 1 shows "Cy"
expect ?List row 5 shows "Gus"
expect ?List selected 1
key Backspace on ?List
key z on ?List
expect ?List row 5 shows "Kay"
expect ?List selected 5
expect ?FirstLocator shows "z"
key Backspace on ?List
key b on ?List
expect ?List row 1 shows "Baker"
expect ?List selected 1
type "Eve" into ?FirstLocator
expect ?List row 1 shows "Eve"
expect ?List selected 1
expect ?FirstLocator shows "Eve"
key s on ?List
expect ?List row 1 shows "Fay"
expect ?FirstLocator shows "Eves"
key Down on ?List
expect ?FirstLocator shows ""
press "Close"
)"),
            0)
      << transcript;
  // A locate reads the page it shows: forward from the record, topped up from before it.
  EXPECT_TRUE(logged("AlertKey h 5")) << events();
}

// Names are stored in the code page, so a letter beyond ASCII is typed like any other:
// "\xC9mile" (E acute) comes after every name from A to Z.
TEST_F(Browse, TypingALetterBeyondAsciiLocatesToo) {
  std::vector<Person> list = people();
  list.push_back({"\xC9mile", "Emond", 1, ""});
  ASSERT_EQ(browse(R"(
key é on ?List
expect ?List row 5 shows "Emond"
expect ?List selected 5
key Backspace on ?List
key k on ?List
expect ?List row 4 shows "Kay"
expect ?List selected 4
press "Close"
)",
                   list),
            0)
      << transcript;
}

TEST_F(Browse, SortTabsKeepTheHighlightedRecord) {
  ASSERT_EQ(browse(R"(
choose row "Cy" in ?List
choose tab "Last Name"
expect ?List row 1 shows "Clark"
expect ?List row 5 shows "Green"
expect ?List selected 1
expect ?LastLocator shows ""
key h on ?List
expect ?List selected 2
expect ?List row 2 shows "Hill"
choose tab "First Name"
expect ?List row 1 shows "Gus"
expect ?List selected 2
expect ?List row 2 shows "Hal"
expect ?FirstLocator shows ""
key Home on ?List
choose row "Bob" in ?List
choose tab "File Order"
expect ?List row 1 shows "Bob"
expect ?List row 1 shows "Baker"
expect ?IdShown shows "IDBob"
key Home on ?List
expect ?List row 1 shows "Ann"
expect ?List row 2 shows "Bob"
expect ?List row 3 shows "Cy"
key x on ?List
expect ?List row 1 shows "Ann"
press "Close"
)"),
            0)
      << transcript;
}

// The "Level" tab lists only marked people by level: Ann, Dee, Jo | Bob (Baker), Hal |
// Fay, Bob (Brown); typing a level goes to its first marked member.
TEST_F(Browse, ANumberLocatorOnAFilteredTab) {
  ASSERT_EQ(browse(R"(
choose tab "Level"
expect ?List row 1 shows "Ann"
expect ?List row 5 shows "Hal"
key 2 on ?List
expect ?List row 2 shows "Baker"
expect ?List selected 2
expect ?LevelLocator shows " 2"
key 9 on ?List
expect ?List row 5 shows "Brown"
expect ?List selected 5
key Backspace on ?List
key Backspace on ?List
key 9 on ?List
key 9 on ?List
key 9 on ?List
key 9 on ?List
key 9 on ?List
expect ?List selected 5
key End on ?List
type "3" into ?LevelLocator
expect ?List row 4 shows "Fay"
expect ?List selected 4
key Home on ?List
type "0" into ?LevelLocator
expect ?List selected 1
expect ?List row 1 shows "Ann"
press "Close"
)"),
            0)
      << transcript;
}

// Typed beyond what the level holds, the locator stands at the highest level there is
// room for, not at the last number that fitted.
TEST_F(Browse, ANumberLocatorBeyondItsFieldGoesToTheEnd) {
  std::vector<Person> list = people();
  list.push_back({"Max", "Moss", 20000, "X"});
  list.push_back({"Ned", "North", 30000, "X"});
  ASSERT_EQ(browse(R"(
choose tab "Level"
key 9 on ?List
key 9 on ?List
key 9 on ?List
key 9 on ?List
expect ?List row 4 shows "Max"
expect ?List selected 4
key 9 on ?List
expect ?List row 5 shows "Ned"
expect ?List selected 5
press "Close"
)",
                   list),
            0)
      << transcript;
}

TEST_F(Browse, TheStepLocatorWalksTheRecordsOfALetter) {
  ASSERT_EQ(browse(R"(
choose tab "Initial"
key b on ?List
expect ?List row 1 shows "Baker"
expect ?List selected 1
key B on ?List
expect ?List selected 2
expect ?List row 2 shows "Brown"
key b on ?List
expect ?List selected 1
expect ?List row 1 shows "Baker"
key k on ?List
expect ?List row 5 shows "Kay"
expect ?List selected 5
key k on ?List
expect ?List selected 5
press "Close"
)"),
            0)
      << transcript;
}

TEST_F(Browse, TheThumbFollowsTheStopsAndADragLocates) {
  ASSERT_EQ(browse(R"(
expect ?List thumb 0
key End on ?List
expect ?List thumb 100
drag ?List to 1
expect ?List row 1 shows "Ann"
expect ?List selected 1
drag ?List to 100
expect ?List row 5 shows "Kay"
expect ?List selected 5
drag ?List to 60
expect ?List row 1 shows "Gus"
expect ?List selected 1
choose tab "Last Name"
drag ?List to 60
expect ?List row 1 shows "Green"
drag ?List to 0
expect ?List row 1 shows "Adams"
press "Close"
)"),
            0)
      << transcript;
  // A drag reads the page it shows and nothing more.
  EXPECT_TRUE(logged("ScrollDrag 60 5")) << events();
  EXPECT_TRUE(logged("ScrollTop 5")) << events();
}

// Levels 1 to 3 spread over 100 numeric stops: stop 51 is the first at level 2 or above.
TEST_F(Browse, NumericStopsOnANumberKey) {
  shell::BrowseSetup s = namesSetup();
  s.orders[2].parts.stops = shell::Stops::Number;
  ASSERT_EQ(browseWith(s, R"(
choose tab "Level"
expect ?List thumb 0
drag ?List to 60
expect ?List row 2 shows "Baker"
expect ?List selected 2
expect ?List thumb 51
key End on ?List
expect ?List thumb 100
drag ?List to 30
expect ?List row 1 shows "Ann"
expect ?List thumb 0
press "Close"
)"),
            0)
      << transcript;
}

TEST_F(Browse, AFilterThatDoesNotParseShowsItsWarningAndTheListGoesOn) {
  shell::BrowseSetup s = namesSetup();
  s.orders[1].parts.filter = "(Mai:LastName = ";
  ASSERT_EQ(browseWith(s, R"(
choose tab "Last Name"
expect message "View Open Error"
answer Ok
expect ?List rows 5
expect ?List row 1 shows "Adams"
press "Close"
)"),
            0)
      << transcript;
}

}  // namespace

namespace {

using namespace testing_browse;
using Browse = BrowseTest;

// The list grows and shrinks with the window: the page holds what it now shows, the
// highlighted record stays highlighted.
TEST_F(Browse, AResizedListShowsAsManyRowsAsFit) {
  ASSERT_EQ(browse(R"(
choose row 3 in ?List
resize 300 200
expect ?List rows 8
expect ?List selected 3
expect ?List row 8 shows "Gus"
resize 300 150
expect ?List rows 3
expect ?List selected 3
expect ?List row 3 shows "Brown"
key PgDn on ?List
expect ?List row 1 shows "Cy"
expect ?List rows 3
press "Close"
)"),
            0)
      << transcript;
}

// Rows and statements each step's line reads from the names file (statements below 0:
// two or more, as the file layer asks to learn of another station's change).
struct ReadStep {
  const char* line;
  int64_t rows, statements;
};
using ReadCounts = std::vector<std::pair<int64_t, int64_t>>;  // before each line

std::string linesOf(std::span<const ReadStep> steps) {
  std::string scenario;
  for (const ReadStep& s : steps) scenario += std::string(s.line) + "\n";
  return scenario;
}
void countReads(ReadCounts& before) {
  before.emplace_back(rt::rowsReadFrom(rec::MAIL.label), rt::readStatementsOn(rec::MAIL.label));
}
void expectReads(std::span<const ReadStep> steps, const ReadCounts& before) {
  ASSERT_GT(before.size(), steps.size());
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(before[i + 1].first - before[i].first, steps[i].rows) << steps[i].line;
    const int64_t statements = before[i + 1].second - before[i].second;
    if (steps[i].statements >= 0) EXPECT_EQ(statements, steps[i].statements) << steps[i].line;
    else EXPECT_GE(statements, 2) << steps[i].line;
  }
}

// The names list over the usual people.
void namesOverPeople() {
  addPeople(people());
  runNames();
}

// Another station adds "Zed" just before step `step` (0-based) of a ReadStep scenario plays.
void addZedBefore(int line, size_t step) {
  if (static_cast<size_t>(line) != step + 1) return;
  testing_shell::OtherStation other("add", rec::MAIL, 0, "MAI:FIRSTNAME", "Zed");
  EXPECT_TRUE(other.ready());
  other.go();
  EXPECT_EQ(other.finish(), 0);
}

// What runs before each line of a ReadStep scenario: another station adding "Zed" before
// step `zedAdded` where given, then the counts read so far.
std::function<void(int)> readsCounted(ReadCounts& before, std::optional<size_t> zedAdded = {}) {
  return [&before, zedAdded](int line) {
    if (zedAdded) addZedBefore(line, *zedAdded);
    countReads(before);
  };
}

// Each move reads its page from the file in one read of the rows it shows and no more (a
// read ahead sized for a scan would take the rest of the file): one statement from key
// values, two from a row (its key's other records, then the keys beyond), and past the
// last key the last page read back from the end.
TEST_F(Browse, AMoveReadsTheRowsOfItsPageAndNoMore) {
  const ReadStep steps[] = {
      {"key c on ?List", 5, 1},
      {"key Backspace on ?List", 5, 1},
      {"key PgDn on ?List", 5, 2},
      {"drag ?List to 60", 5, 1},
      {"key z on ?List", 5, 2},
      // The highlighted record read again, the page from it in the new order, the stops'
      // first and last records.
      {"choose tab \"Last Name\"", 6, 7},
  };
  ReadCounts before;
  ASSERT_EQ(play(linesOf(steps) + "press \"Close\"\n", namesOverPeople, readsCounted(before)), 0) << transcript;
  expectReads(steps, before);
}

// A tab chosen again finds the thumb stops it made while the file stood as it was: the
// return to "First Name" reads the highlighted record and its page, not the key's first
// and last records. Once another station has added a name, they are read again.
TEST_F(Browse, ATabChosenAgainKeepsItsStopsUntilTheFileChanges) {
  const ReadStep steps[] = {
      {"choose tab \"Last Name\"", 6, 3},     {"choose tab \"First Name\"", 6, 3},
      {"drag ?List to 60", 5, 1},              {"choose tab \"Last Name\"", 6, 3},
      {"choose tab \"First Name\"", 8, -1},  // "Zed" added before this step
      {"drag ?List to 60", 5, -1},
  };
  const size_t zedAdded = 4;
  ReadCounts before;
  ASSERT_EQ(play(linesOf(steps) + "press \"Close\"\n", namesOverPeople, readsCounted(before, zedAdded)), 0)
      << transcript;
  expectReads(steps, before);
}

// A page that reached an end of the list knows there is nothing beyond it while the file
// stands as it was read: PgUp on the first page, Up on its first row, PgDn and Down on the
// last page ask the file nothing. A record another station adds beyond that end shows at
// the next move.
TEST_F(Browse, AMovePastAnEndReadsNothingUntilTheFileChanges) {
  const ReadStep steps[] = {
      {"key Home on ?List", 5, 1},  {"key PgUp on ?List", 0, 0},   {"key Up on ?List", 0, 0},
      {"key End on ?List", 5, 1},   {"key PgDn on ?List", 0, 0},   {"key Down on ?List", 0, 0},
      {"key Up on ?List", 0, 0},    {"key PgUp on ?List", 5, 2},   {"key PgDn on ?List", 5, 2},
      // "Zed", added meanwhile by another station: read, with what the file layer asks
      // to learn of the change.
      {"key PgDn on ?List", 1, -1},
  };
  const size_t zedAdded = 9;  // before this step
  ReadCounts before;
  ASSERT_EQ(play(linesOf(steps) + "expect ?List row 5 shows \"Zed\"\npress \"Close\"\n", namesOverPeople,
                 readsCounted(before, zedAdded)),
            0)
      << transcript;
  expectReads(steps, before);
}

TEST_F(Browse, AReadErrorShowsItsWarningAndClosesTheList) {
  ASSERT_EQ(play(R"(
key PgDn on ?List
expect message "Record Retrieval Error"
answer Ok
expect no window "Browse Names"
)",
                 [] {
                   addPeople(people());
                   // The first page and the thumb's two keys (the window's first
                   // activation reads nothing again), then three rows into the next page.
                   log().closeAfter = 5 + 2 + 3;
                   runNames();
                 }),
            0)
      << transcript;
  EXPECT_EQ(log().response, 2);
}

}  // namespace
