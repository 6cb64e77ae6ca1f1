// The check register and the monthly drafts: what each lists, their shared orders and
// locators, their tags, the drafts' total, the forms they open and the search answers.
#include <gtest/gtest.h>

#include "shell/procedures.h"
#include "shell/records/tagfile.h"
#include "shell/tagging.h"
#include "tests/checks/checks_fixture.h"

namespace testing_checks {
namespace {

class CheckLists : public ChecksTest {
 protected:
  int32_t registerList(const std::string& scenario) { return runProcedure(scenario, checks::VORNA011); }
  int32_t drafts(const std::string& scenario) { return runProcedure(scenario, checks::VORNA012); }
  static std::string storedText(int32_t pointer, const rt::Field& field) {
    auto f = stored(rec::CHECKS, pointer);
    return f ? f->rec.getText(field) : "(gone)";
  }
};

// ---------------------------------------------------------------- the register

TEST_F(CheckLists, TheRegisterListsPrintedChecksOnly) {
  addCheck({{"CHE:FIRSTNAME", "Ann"}, {"CHE:DONE", "Y"}, {"CHE:CHECKDATE", "2024-03-01"}, {"CHE:AMOUNT", "12.50"},
            {"CHE:CHECKNUMBER", "1001"}, {"CHE:CITY", "Denver"}});
  addCheck({{"CHE:FIRSTNAME", "Bob"}, {"CHE:DONE", ""}});
  addCheck({{"CHE:FIRSTNAME", "Cy"}, {"CHE:DONE", "N"}, {"CHE:X2", "3"}});
  EXPECT_EQ(registerList(R"(
expect window "Check Register - Printed Checks"
expect status 1 "Browsing Records"
expect ?List rows 1
expect ?List row 1 shows "Ann"
expect ?List row 1 shows "03/01/24"
expect ?List row 1 shows "****$12.50"
expect ?List row 1 shows "Denver"
expect "Enter Selection Press Tab For Search" visible
expect "Print Tagged Report" enabled
expect "Search" enabled
expect "Help" disabled
press "Close"
)"),
            rt::ResponseCancelled);
}

// Nothing to act on: the buttons that need a check and the tab's locator are off, the
// pop-up greys both items, Insert does nothing; the rest stays available.
TEST_F(CheckLists, AnEmptyRegisterOffersNoRecordActions) {
  addCheck({{"CHE:FIRSTNAME", "Bob"}});
  registerList(R"(
expect ?List rows 0
expect "Open" disabled
expect "Delete" disabled
expect "Tag" disabled
expect "Untag" disabled
expect "Prev Tag" disabled
expect "Next Tag" disabled
expect "Tag All" disabled
expect "Untag All" disabled
expect ?FirstNameLocator disabled
expect "Show Tagged" enabled
expect "Close" enabled
key Insert on ?List
expect no window "Enter Check Information"
right-click ?List
choose nothing
press "Close"
)");
  EXPECT_TRUE(said(R"(popup "~&Open | ~&Delete")")) << transcript;
}

// The numeric orders: an id or date of zero locates nothing; another goes to it or to the
// next one above; typing on the list locates by the digits typed.
TEST_F(CheckLists, TheIdAndDateLocatorsActOnlyOnANumber) {
  for (const char* id : {"12", "56", "58", "90"})
    addCheck({{"CHE:FIRSTNAME", std::string("N") + id}, {"CHE:CHECKID", id}, {"CHE:DONE", "Y"},
              {"CHE:CHECKDATE", "2024-03-" + std::to_string(std::atoi(id) % 28 + 10)}});
  registerList(R"(
choose tab "CheckID"
expect ?List row 1 shows "N12"
choose row 2 in ?List
type "0" into "Enter Check ID:"
expect ?List selected 2
type "57" into "Enter Check ID:"
expect ?List selected 3
expect ?List row 3 shows "N58"
key 9 on ?List
expect ?List row 4 shows "N90"
expect ?List selected 4
choose tab "Check Date"
expect ?List row 1 shows "N56"
choose row 1 in ?List
type "3/14/24" into "Enter Check Date:"
expect ?List row 3 shows "N90"
expect ?List selected 3
press "Close"
)");
}

// Clearing "Printed" in the check form sends the check back to the posting list.
TEST_F(CheckLists, ACheckNoLongerPrintedLeavesTheRegister) {
  const int32_t p = addCheck({{"CHE:FIRSTNAME", "Ann"}, {"CHE:CHECKID", "1"}, {"CHE:DONE", "Y"}});
  addCheck({{"CHE:FIRSTNAME", "Bob"}, {"CHE:CHECKID", "2"}, {"CHE:DONE", "Y"}});
  const int rc = play(R"(
press "Open"
expect active "Enter Check Information"
type "" into "Printed"
press "OK"
expect active "Check Register - Printed Checks"
expect ?List rows 1
expect ?List row 1 shows "Bob"
press "Close"
expect window "Post Checks To Print"
expect ?List row 1 shows "Ann"
press "Close"
)",
                      [] {
                        checks::VORNA011();
                        checks::VORNA006();
                      });
  EXPECT_EQ(rc, 0) << transcript;
  EXPECT_EQ(storedText(p, rec::CHE_DONE), "");
}

// The tag buttons in table 2: tag, the next and previous tag at both ends, show tagged;
// a visit starts with nothing tagged.
TEST_F(CheckLists, TheRegisterTagsInItsOwnTable) {
  for (const char* name : {"Ann", "Bob", "Cy", "Dee"}) addCheck({{"CHE:FIRSTNAME", name}, {"CHE:DONE", "Y"}});
  int32_t tagged = -1;
  const int rc = play(R"(
expect "Show Tagged" tip "Show \"All\" or \"Only Tagged\" items?"
choose row 2 in ?List
press "Tag"
expect ?List row 2 icons "1 0 0 0 0 0 0 0 0 0"
expect ?List selected 3
press "Tag"
expect ?List selected 4
press "Next Tag"
expect message "" "There are no more tagged records!"
answer Ok
press "Prev Tag"
expect ?List selected 3
press "Prev Tag"
expect ?List selected 2
press "Prev Tag"
expect message "" "There are no more tagged records!"
answer Ok
press "Show Tagged"
expect "Show All" visible
expect ?List rows 2
press "Show All"
expect "Show Tagged" visible
expect ?List rows 4
press "Close"
expect ?List row 2 icons "0 0 0 0 0 0 0 0 0 0"
press "Close"
)",
                      [&] {
                        checks::VORNA011();
                        tagged = shell::CountTags(rec::PrintedChecksTagTable);
                        checks::VORNA011();
                      });
  EXPECT_EQ(rc, 0) << transcript;
  EXPECT_EQ(tagged, 2);
}

// "Reprint Tagged Checks" offers the two reprint styles.
TEST_F(CheckLists, TheRegisterReprintsThroughTheStyleWindow) {
  addCheck({{"CHE:FIRSTNAME", "Ann"}, {"CHE:DONE", "Y"}});
  registerList(R"(
press "Reprint Tagged Checks"
expect active "Select Check Style And Print Check"
expect ?Style1 enabled
expect ?Style2 enabled
press "Close"
expect active "Check Register - Printed Checks"
press "Close"
)");
  EXPECT_TRUE(said(R"(button "Style 1 Prints Check, 2 Stubs & Disclaimer")")) << transcript;
  EXPECT_TRUE(said(R"(button "Style 2 Prints  Check With Signature Line")")) << transcript;
}

// ---------------------------------------------------------------- the search answers

// A stand-in for the check and draft searches, which another part of the program
// provides: it tags the checks named "Bob" and answers minus their number, or answers
// what the test asks of it, recording the requests it was called with.
std::vector<int32_t> gSearchRequests;
std::vector<int32_t> gSearchAnswers;
int16_t gSearchTable = 0;
void searchStandIn() {
  gSearchRequests.push_back(rt::ProcedureRequest);
  rt::ProcedureRequest = 0;
  int32_t answer = gSearchAnswers.empty() ? 0 : gSearchAnswers.front();
  if (!gSearchAnswers.empty()) gSearchAnswers.erase(gSearchAnswers.begin());
  if (answer < 0) {
    shell::ProcedureFiles files{&rec::TagFile_, &rec::CHECKS};
    files.open();
    rt::DataFile& f = shell::dataFile(rec::CHECKS);
    f.setKey(rec::CHE_KEYFIRSTNAME);
    while (f.next())
      if (f.rec.getText(rec::CHE_FIRSTNAME) == "Bob") shell::SetTag_(gSearchTable, f.pointer(), "Bob");
  }
  rt::ProcedureResponse = answer;
}

struct ListSearchCase {
  const char* name;
  const char* procedure;  // the list
  const char* search;
  int16_t table;
  std::vector<int32_t> answers;
  std::vector<int32_t> requests;  // what the search was called with
  int rows;                       // shown after the search
  const char* caption;            // of the show-tagged button
};

class SearchAnswers : public CheckLists, public testing::WithParamInterface<ListSearchCase> {};

TEST_P(SearchAnswers, TheListFollowsTheAnswer) {
  const ListSearchCase& c = GetParam();
  gSearchRequests.clear();
  gSearchAnswers = c.answers;
  gSearchTable = c.table;
  shell::registerProcedure(c.search, searchStandIn);
  for (const char* name : {"Ann", "Bob", "Bob", "Cy"}) addCheck({{"CHE:FIRSTNAME", name}, {"CHE:DONE", "Y"}, {"CHE:X2", "2"}});
  const int rc = play(std::string("expect \"Search\" enabled\npress \"Search\"\nexpect ?List rows ") + std::to_string(c.rows) +
                          "\nexpect \"" + c.caption + "\" visible\npress \"Close\"\n",
                      [&] { shell::findProcedure(c.procedure)(); });
  shell::unregisterProcedure(c.search);
  EXPECT_EQ(rc, 0) << transcript;
  EXPECT_EQ(gSearchRequests, c.requests);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, SearchAnswers,
    testing::Values(
        ListSearchCase{"RegisterShowsWhatWasTagged", "VORNA011", "VORNA025", rec::PrintedChecksTagTable, {-2}, {8}, 2, "Show All"},
        ListSearchCase{"RegisterNothingTagged", "VORNA011", "VORNA025", rec::PrintedChecksTagTable, {2}, {8}, 4, "Show Tagged"},
        ListSearchCase{"DraftsShowWhatWasTagged", "VORNA012", "VORNA092", rec::DraftsTagTable, {-2}, {8}, 2, "Show All"},
        // "Edit This" in the search: it is called again to change what it found.
        ListSearchCase{"DraftsSearchAgainToEdit", "VORNA012", "VORNA092", rec::DraftsTagTable, {11, 11, -2}, {8, 2, 2}, 2,
                   "Show All"},
        ListSearchCase{"DraftsNothingTagged", "VORNA012", "VORNA092", rec::DraftsTagTable, {11, 1}, {8, 2}, 4, "Show Tagged"}),
    [](const testing::TestParamInfo<ListSearchCase>& i) { return i.param.name; });

// ---------------------------------------------------------------- the drafts

struct DraftsCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> drafts;  // drafts left, amount
  int rows;
  const char* total;
};

class DraftsListed : public CheckLists, public testing::WithParamInterface<DraftsCase> {};

// Drafts are the checks with drafts left above 0, printed or not; the total is the exact
// sum of every listed draft, tagged or not.
TEST_P(DraftsListed, ListsAndSumsTheDraftsLeft) {
  const DraftsCase& c = GetParam();
  char first = 'A';
  bool printed = false;
  for (const auto& [left, amount] : c.drafts) {
    addCheck({{"CHE:FIRSTNAME", std::string(1, first++)}, {"CHE:X2", left}, {"CHE:AMOUNT", amount},
              {"CHE:DONE", printed ? "Y" : ""}});
    printed = !printed;
  }
  const std::string total = "expect \"Total Of Tagged Checks To Print:\" shows \"" + std::string(c.total) + "\"\n";
  EXPECT_EQ(drafts("expect window \"Print Monthly Drafts\"\nexpect ?List rows " + std::to_string(c.rows) + "\n" + total +
                   (c.rows > 0 ? "press \"Tag\"\n" + total : "") + "press \"Close\"\n"),
            rt::ResponseCancelled);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DraftsListed,
    testing::Values(DraftsCase{"NoneLeft", {{"", "10.00"}, {"0", "20.00"}, {"-2", "30.00"}, {"abc", "1.00"}}, 0, "$0.00"},
                    DraftsCase{"OneLeftPrintedOrNot", {{"1", "25.50"}, {"1", "74.50"}, {"0", "5.00"}}, 2, "$100.00"},
                    DraftsCase{"TextReadAsNumber", {{" 3", "1.10"}, {"2x", "2.20"}, {"-1", "9.00"}}, 2, "$3.30"},
                    DraftsCase{"BeyondTheField", {{"5", "99999.99"}, {"5", "99999.99"}, {"5", "0.03"}}, 3, "$200,000.01"}),
    [](const testing::TestParamInfo<DraftsCase>& i) { return i.param.name; });

// "Show Tagged" alone keeps the total; the next time the list is read again (back from
// the draft form) it sums only the tagged drafts shown.
TEST_F(CheckLists, TheDraftsTotalFollowsTheShownDraftsOnRefresh) {
  addCheck({{"CHE:FIRSTNAME", "Ann"}, {"CHE:X2", "1"}, {"CHE:AMOUNT", "25.50"}, {"CHE:X1", "15"}});
  addCheck({{"CHE:FIRSTNAME", "Bob"}, {"CHE:X2", "4"}, {"CHE:AMOUNT", "74.50"}});
  drafts(R"(
expect ?List row 1 shows "15"
press "Tag"
expect ?List selected 2
expect ?List row 1 shows "X"
press "Show Tagged"
expect ?List rows 1
expect "Total Of Tagged Checks To Print:" shows "$100.00"
press "Open"
press "Cancel"
expect "Total Of Tagged Checks To Print:" shows "$25.50"
press "Show All"
expect "Total Of Tagged Checks To Print:" shows "$25.50"
choose tab "Last Name"
expect "Total Of Tagged Checks To Print:" shows "$100.00"
press "Close"
)");
}

// Tagging moves down the page without reading it again: a change another station made
// to a listed draft shows only when the list is read again.
TEST_F(CheckLists, TaggingADraftDoesNotRereadThePage) {
  addCheck({{"CHE:FIRSTNAME", "Ann"}, {"CHE:X2", "1"}});
  const int32_t bob = addCheck({{"CHE:FIRSTNAME", "Bob"}, {"CHE:X2", "1"}, {"CHE:CITY", "Austin"}});
  const int rc = play(R"(
press "Tag"
expect ?List row 2 shows "Austin"
press "Open"
press "Cancel"
expect ?List row 2 shows "Boston"
press "Close"
)",
                      [] { checks::VORNA012(); },
                      [bob](int line) {
                        if (line != 1) return;
                        rt::DataFile f(rec::CHECKS);
                        ASSERT_TRUE(f.open() && f.getByPointer(bob));
                        f.rec.setString(rec::CHE_CITY, "Boston");
                        ASSERT_TRUE(f.put());
                      });
  EXPECT_EQ(rc, 0) << transcript;
}

// The drafts open in the draft form: "&Open", Enter and the pop-up; a changed monthly
// amount is what the draft pays; a declined delete leaves the draft.
TEST_F(CheckLists, TheDraftFormChangesAndDeletesDrafts) {
  const int32_t ann = addCheck({{"CHE:FIRSTNAME", "Ann"}, {"CHE:X2", "3"}, {"CHE:AMOUNT", "25.50"}});
  addCheck({{"CHE:FIRSTNAME", "Bob"}, {"CHE:X2", "1"}, {"CHE:AMOUNT", "10.00"}});
  drafts(R"(
key Enter on ?List
expect active "Enter Check Information"
press "Cancel"
expect active "Print Monthly Drafts"
press "Open"
type "30.00" into ?MonthlyAmount
press "OK"
expect active "Print Monthly Drafts"
expect ?List row 1 shows "****$30.00"
expect "Total Of Tagged Checks To Print:" shows "$40.00"
press "Delete"
expect message "Confirm Delete"
answer Cancel
expect ?List rows 2
choose row 2 in ?List
right-click ?List
choose popup "Delete"
answer Ok
expect ?List rows 1
expect "Total Of Tagged Checks To Print:" shows "$30.00"
press "Close"
)");
  EXPECT_EQ(storedText(ann, rec::CHE_AMOUNT), "30");
  EXPECT_EQ(storedText(ann, rec::CHE_MONTHLYAMOUNT), "30");
}

TEST_F(CheckLists, SearchAndTaggedReportRunTheirProceduresHelpWaits) {
  addCheck({{"CHE:FIRSTNAME", "Ann"}, {"CHE:X2", "1"}});
  drafts(R"(
expect "Print Tagged Report" enabled
expect "Search" enabled
expect "Help" disabled
press "Close"
)");
}

}  // namespace
}  // namespace testing_checks
