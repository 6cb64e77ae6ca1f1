// The check search and the draft-day search over one small file of checks: which checks
// each search tags or untags, and how many it read to find them (a keyed criterion reads
// its range and one more; anything else reads every check, or only the tags when
// untagging), the file reading no row more. Then the edge cases that need a file of their
// own: a search cancelled midway, and a check opened from the search whose id is changed.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "checks/check_search.h"
#include "shell/records/tagfile.h"
#include "shell/tagging.h"
#include "tests/checks/checks_fixture.h"

namespace testing_checks {
namespace {

struct Check {
  const char* id;
  const char* first;
  const char* last;
  const char* amount;
  const char* date;
  const char* draftDay;
  const char* phone;
};

// In last-name order Abel, Johnson, JONAS, Jones, Jones, Smith; by date one in
// February, three in March, two in April.
const Check kChecks[] = {
    {"1", "Ann", "Abel", "25.00", "2024-02-28", "1", "3035550100"},
    {"2", "Anna", "Johnson", "25.00", "2024-03-01", "15", "303-555-0100"},
    {"3", "Bob", "JONAS", "25.00", "2024-03-15", "16", "303 555 0100"},
    {"4", "Cy", "Jones", "10.00", "2024-03-31", "", "303-555-0199"},
    {"5", "Dee", "Jones", "25.00", "2024-04-01", "7th", ""},
    {"6", "Eve", "Smith", "25.00", "2024-04-02", "0", "3035"},
};
// Tagged before the search, and then deleted: its tag points at nothing.
constexpr const char* kGone = "9";

using Ids = std::set<std::string>;

struct SearchCase {
  const char* name;
  bool drafts;       // the draft-day search (table 8), else the check search (table 2)
  Ids taggedBefore;  // check ids; kGone stands for a check deleted after it was tagged
  const char* scenario;
  Ids taggedAfter;  // the tag values: check ids
  int32_t read;     // records the scan read
  int32_t response;
};

class CheckSearchTest : public ChecksTest {
 protected:
  static Ids tagValues(int16_t table) {
    Ids ids;
    rt::DataFile tags(rec::TagFile_);
    if (!tags.open()) return ids;
    while (tags.next())
      if (tags.rec.getNumber(rec::TF__TBL) == rt::Decimal(table)) ids.insert(tags.rec.getText(rec::TF__VAL));
    return ids;
  }
};

class CheckSearches : public CheckSearchTest, public testing::WithParamInterface<SearchCase> {};

TEST_P(CheckSearches, TagsWhatMatchesReadingNoMoreThanItMust) {
  const SearchCase& c = GetParam();
  for (const Check& k : kChecks)
    addCheck({{"CHE:CHECKID", k.id}, {"CHE:FIRSTNAME", k.first}, {"CHE:LASTNAME", k.last}, {"CHE:AMOUNT", k.amount},
              {"CHE:CHECKDATE", k.date}, {"CHE:X1", k.draftDay}, {"CHE:PHONE", k.phone}, {"CHE:DONE", "Y"}});
  const int32_t gone = addCheck({{"CHE:CHECKID", kGone}, {"CHE:LASTNAME", "Gone"}, {"CHE:AMOUNT", "25.00"}});
  const int16_t table = c.drafts ? rec::DraftsTagTable : rec::PrintedChecksTagTable;
  int32_t read = -1, response = 0;
  int64_t fileRows = -1;
  const int rc = play(c.scenario, [&] {
    shell::ProcedureFiles files{&rec::CHECKS, &rec::TagFile_};
    files.open();
    rt::DataFile& f = shell::dataFile(rec::CHECKS);
    f.setFileOrder();
    while (f.next())
      if (c.taggedBefore.count(f.rec.getText(rec::CHE_CHECKID)))
        shell::SetTag_(table, f.pointer(), f.rec.getText(rec::CHE_CHECKID));
    if (f.getByPointer(gone)) f.erase();
    rt::ProcedureRequest = rt::RequestSearch;
    shell::SearchForm form(c.drafts ? checks::draftDaySearchSetup() : checks::checkSearchSetup());
    const int64_t rowsBefore = rt::rowsReadFrom(rec::CHECKS.label);
    form.run();
    fileRows = rt::rowsReadFrom(rec::CHECKS.label) - rowsBefore;
    read = form.search().read();
    response = rt::ProcedureResponse;
  });
  ASSERT_EQ(rc, 0) << transcript;
  EXPECT_EQ(tagValues(table), c.taggedAfter);
  EXPECT_EQ(read, c.read);
  EXPECT_EQ(response, c.response);
  // A search that tags or untags in one walk reads from the file what it reads, no more:
  // what the file reads ahead ends at the first record past a key's range. (Matches shown
  // one by one are each read by a walk of their own, which drops what the last read ahead.)
  if (c.response != rt::ResponseCancelled) {
    EXPECT_EQ(fileRows, c.read);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Checks, CheckSearches,
    testing::Values(
        // The last-name key from JON on, stopped by Smith; the amount tested on the way.
        SearchCase{"BeginsWithAndAnAmount", false, {}, R"(
type "jon" into ?LastName
type "25.00" into ?Amount
press "Begin Search"
press "Select"
)",
                   {"3", "5"}, 4, -2},
        SearchCase{"AnAmountAloneReadsEveryCheck", false, {}, R"(
type "10" into ?Amount
press "Begin Search"
press "Select"
)",
                   {"4"}, 6, -1},
        // The date key from 1 March, stopped by the first check of April.
        SearchCase{"InThisYearAndMonth", false, {}, R"(
focus ?CheckDate
press "Search Type"
press "In this year + month"
press "OK"
type "03/20/24" into ?CheckDate
press "Begin Search"
press "Select"
)",
                   {"2", "3", "4"}, 4, -3},
        // The typed date moves to the first of its month, and stays there when the
        // matches, shown one by one, have run out.
        SearchCase{"InThisYearAndMonthMovesTheDateToTheFirst", false, {}, R"(
focus ?CheckDate
press "Search Type"
press "In this year + month"
press "OK"
type "03/20/24" into ?CheckDate
press "Begin Search"
press "Edit"
expect ?CheckDate shows "03/01/24"
press "Find Next"
expect ?CheckDate shows "03/15/24"
press "Find Next"
press "Find Next"
expect message "" "There are no more matching records!"
answer Ok
expect ?CheckDate shows "03/01/24"
press "Cancel"
)",
                   {}, 4, rt::ResponseCancelled},
        // Untagging by a keyed criterion walks the key: Anna matches but stays untagged.
        SearchCase{"UnselectWalksTheKeyNotTheTags", false, {"1", "6"}, R"(
type "an" into ?FirstName
press "Begin Search"
press "Unselect"
)",
                   {"6"}, 3, -2},
        SearchCase{"SelectKeepsTheOldTagsOnNo", false, {"6"}, R"(
type "ann" into ?FirstName
press "Begin Search"
press "Select"
expect message "" "Clear old selections first?" buttons Yes|No icon exclamation
answer No
)",
                   {"1", "2", "6"}, 3, -2},
        SearchCase{"SelectClearsTheOldTagsOnYes", false, {"6"}, R"(
type "ann" into ?FirstName
press "Begin Search"
press "Select"
answer Yes
)",
                   {"1", "2"}, 3, -2},
        // Without a key untagging reads the tags; the deleted check's tag is passed over.
        SearchCase{"UnselectPassesOverTheTagOfADeletedCheck", false, {"1", "4", kGone}, R"(
type "25" into ?Amount
press "Begin Search"
press "Unselect"
)",
                   {"4", kGone}, 2, -1},
        SearchCase{"NothingFoundBringsTheCriteriaBackInCapitals", false, {}, R"(
type "zz" into ?LastName
press "Begin Search"
press "Select"
expect message "" "There are no matching records!"
answer Ok
expect ?LastName shows "ZZ"
press "Cancel"
)",
                   {}, 0, rt::ResponseCancelled},
        // A phone is the number its digits make, however it was written (CHE:PHONE holds 12).
        SearchCase{"APhoneByItsDigits", false, {}, R"(
type "303-555-0100" into ?Phone
press "Begin Search"
press "Select"
)",
                   {"1", "2", "3"}, 6, -3},
        SearchCase{"APhoneBeginningWithItsAreaCode", false, {}, R"(
type "303-000-0000" into ?Phone
focus ?Phone
press "Search Type"
press "Begins with this"
press "OK"
press "Begin Search"
press "Select"
)",
                   {"1", "2", "3", "4"}, 6, -4},
        // The draft day as the number its text reads as: "7th" is 7, blank is 0.
        SearchCase{"DraftDayInsideOneToFifteen", true, {}, R"(
focus ?DraftDay
press "Search Type"
press "Inside range starting with this"
press "OK"
expect window "Enter Upper Limit"
type "15" into "Upper Limit:"
press "OK"
type "1" into ?DraftDay
press "Begin Search"
press "Select"
)",
                   {"1", "2", "5"}, 6, -3}),
    [](const testing::TestParamInfo<SearchCase>& i) { return i.param.name; });

// Cancel in the progress window ends the search after the batch it interrupted: the
// tags written so far stay, and the search answers their number.
TEST_F(CheckSearchTest, CancelKeepsTheTagsWrittenSoFar) {
  for (int i = 1; i <= 250; ++i) addCheck({{"CHE:CHECKID", std::to_string(i)}, {"CHE:AMOUNT", "5.00"}});
  const int32_t answer = runProcedure(R"(
type "5" into ?Amount
press "Begin Search"
press "Select"
expect active "Searching for Matching Records"
expect shown "100 Found"
press "Cancel"
expect exit 0
)",
                                      checks::VORNA025, rt::RequestSearch);
  EXPECT_EQ(answer, -100);
  EXPECT_EQ(tagValues(rec::PrintedChecksTagTable).size(), 100u);
}

// A check found one by one opens in the same window as its update form; an id that
// another check has is refused (the update error, then warning 16, whose Cancel keeps
// the form); a free one is written,
// and the search answers 2: it does not go on.
TEST_F(CheckSearchTest, EditThisOpensTheCheckAndRefusesATakenId) {
  for (const Check& k : kChecks)
    addCheck({{"CHE:CHECKID", k.id}, {"CHE:FIRSTNAME", k.first}, {"CHE:LASTNAME", k.last}, {"CHE:AMOUNT", k.amount}});
  const int32_t answer = runProcedure(R"(
type "smi" into ?LastName
press "Begin Search"
press "Edit"
expect ?FirstName shows "Eve"
press "Edit This"
expect no window "Enter Search Criteria"
expect "OK" visible
expect "Begin Search" hidden
expect ?CheckId shows "      6"
type "1" into ?CheckId
press "OK"
expect message "Update Operation Error"
answer Ok
expect message "Record Update Error" buttons Yes|No|Cancel
answer Cancel
expect "OK" visible
type "7" into ?CheckId
type "Evelyn" into ?FirstName
press "OK"
expect exit 0
)",
                                      checks::VORNA025, rt::RequestSearch);
  EXPECT_EQ(answer, rt::ResponseCancelled);
  EXPECT_EQ(column(rec::CHECKS, rec::CHE_KEYCHECKID, rec::CHE_FIRSTNAME),
            (std::vector<std::string>{"Ann", "Anna", "Bob", "Cy", "Dee", "Evelyn"}));
  EXPECT_EQ(column(rec::CHECKS, rec::CHE_KEYCHECKID, rec::CHE_CHECKID),
            (std::vector<std::string>{"1", "2", "3", "4", "5", "7"}));
}

}  // namespace
}  // namespace testing_checks
