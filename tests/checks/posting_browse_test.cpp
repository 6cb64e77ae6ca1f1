// The posting list of unprinted checks: what it lists and sums, its orders and locators,
// its tags, the global it keeps, and the check form it calls.
#include <gtest/gtest.h>

#include "checks/check_globals.h"
#include "shell/records/tagfile.h"
#include "shell/tagging.h"
#include "tests/checks/checks_fixture.h"

namespace testing_checks {
namespace {

class PostingBrowse : public ChecksTest {
 protected:
  int32_t post(const std::string& scenario) { return runProcedure(scenario, checks::VORNA006); }
};

struct TotalCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> checks;  // amount, printed mark
  int rows;
  const char* total;
};

class PostingTotal : public PostingBrowse, public testing::WithParamInterface<TotalCase> {};

// Only unprinted checks are listed and summed, tagged or not; the sum is exact, also
// beyond what a check's amount field holds.
TEST_P(PostingTotal, SumsTheListedChecksExactly) {
  const TotalCase& c = GetParam();
  char first = 'A';
  for (const auto& [amount, done] : c.checks)
    addCheck({{"CHE:FIRSTNAME", std::string(1, first++)}, {"CHE:AMOUNT", amount}, {"CHE:DONE", done}});
  EXPECT_EQ(post(std::string("expect ?List rows ") + std::to_string(c.rows) + "\nexpect \"Checks To Print Total:\" shows \"" +
                 c.total + "\"\npress \"Close\"\n"),
            rt::ResponseCancelled);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PostingTotal,
    testing::Values(TotalCase{"Empty", {}, 0, "$0.00"},
                    TotalCase{"AllPrinted", {{"10.00", "Y"}, {"20.00", "Y"}}, 0, "$0.00"},
                    TotalCase{"PrintedLeftOut", {{"10.00", ""}, {"20.50", "Y"}, {"1.25", "N"}}, 2, "$11.25"},
                    TotalCase{"NegativeLowers", {{"100.00", ""}, {"-30.10", ""}}, 2, "$69.90"},
                    TotalCase{"BeyondTheField", {{"99999.99", ""}, {"99999.99", ""}, {"0.03", ""}}, 3, "$200,000.01"}),
    [](const testing::TestParamInfo<TotalCase>& i) { return i.param.name; });

// An empty list offers only Add: the pop-up menu greys Open and Delete, and the buttons
// that need a check are off.
TEST_F(PostingBrowse, AnEmptyListOffersOnlyAdd) {
  post(R"(
expect window "Post Checks To Print"
expect status 1 "Browsing Records"
expect ?List rows 0
expect "Open" disabled
expect "Delete" disabled
expect "Tag" disabled
expect "Tag All" disabled
right-click ?List
choose nothing
press "Close"
)");
  EXPECT_TRUE(said(R"(popup "&Add | ~&Open | ~&Delete")")) << transcript;
}

// The print buttons start the style windows; Help waits for its procedure.
TEST_F(PostingBrowse, PrintButtonsOnHelpWaitsForItsProcedure) {
  addCheck({{"CHE:FIRSTNAME", "Ann"}});
  post(R"(
expect "Print Taged Checks" enabled
expect "Print All Checks" enabled
expect "Help" disabled
press "Close"
)");
}

TEST_F(PostingBrowse, OrdersAndLocators) {
  addCheck({{"CHE:FIRSTNAME", "Ann"}, {"CHE:CITY", "Denver"}, {"CHE:CHECKNUMBER", "1005"}, {"CHE:STATE", "CO"}});
  addCheck({{"CHE:FIRSTNAME", "Bob"}, {"CHE:CITY", "Austin"}, {"CHE:CHECKNUMBER", "1010"}, {"CHE:STATE", "TX"}});
  addCheck({{"CHE:FIRSTNAME", "Cy"}, {"CHE:CITY", "Boston"}, {"CHE:CHECKNUMBER", "1001"}, {"CHE:STATE", "MA"}});
  addCheck({{"CHE:FIRSTNAME", "Dee"}, {"CHE:CITY", "Chicago"}, {"CHE:CHECKNUMBER", "1003"}, {"CHE:DONE", "Y"}});
  post(R"(
expect ?List row 1 shows "Ann"
choose tab "ID #"
expect ?List row 1 shows "Bob"
expect ?List row 2 shows "Cy"
expect ?List row 3 shows "Ann"
key d on ?List
expect ?List selected 3
key b on ?List
expect ?List selected 3
key Backspace on ?List
key Backspace on ?List
key c on ?List
expect ?List selected 3
choose tab "Check Number"
expect ?List row 1 shows "1001"
expect ?List row 2 shows "1005"
type "1003" into "Check Number:"
expect ?List selected 2
expect ?List focused
type "1006" into "Check Number:"
expect ?List selected 3
expect ?List row 3 shows "1010"
press "Close"
)");
}

// A visit starts with nothing tagged, whatever the last one left.
TEST_F(PostingBrowse, TagsDoNotOutliveTheNextVisit) {
  addCheck({{"CHE:FIRSTNAME", "Ann"}});
  addCheck({{"CHE:FIRSTNAME", "Bob"}});
  int32_t tagged = -1;
  const int rc = play(R"(
press "Tag"
expect ?List row 1 icons "1 0 0 0 0 0 0 0"
expect ?List selected 2
press "Close"
expect ?List row 1 icons "0 0 0 0 0 0 0 0"
press "Close"
)",
                      [&] {
                        checks::VORNA006();
                        tagged = shell::CountTags(rec::UnprintedChecksTagTable);
                        checks::VORNA006();
                      });
  ASSERT_EQ(rc, 0) << transcript;
  EXPECT_EQ(tagged, 1);
}

// Tag All tags every check of the list, not only the page; Untag All takes them off.
TEST_F(PostingBrowse, TagAllReachesEveryListedCheck) {
  {
    rt::DataFile f(rec::CHECKS);
    ASSERT_TRUE(f.create() && f.open() && f.stream());
    for (int i = 0; i < 502; ++i) {
      f.rec.clear();
      f.rec.setString(rec::CHE_FIRSTNAME, "N" + std::to_string(1000 + i));
      f.rec.setString(rec::CHE_DONE, i < 2 ? "Y" : "");
      ASSERT_TRUE(f.add());
    }
    ASSERT_TRUE(f.flush());
  }
  std::vector<int32_t> counts;
  // Counting more than 100 tags shows a progress window, which the wait lets run.
  const int rc = play(R"(
press "Tag All"
press "Close"
wait 1s
expect active "Post Checks To Print"
press "Tag All"
press "Untag All"
press "Close"
)",
                      [&] {
                        checks::VORNA006();
                        counts.push_back(shell::CountTags(rec::UnprintedChecksTagTable));
                        checks::VORNA006();
                        counts.push_back(shell::CountTags(rec::UnprintedChecksTagTable));
                      });
  ASSERT_EQ(rc, 0) << transcript;
  EXPECT_EQ(counts, (std::vector<int32_t>{500, 0}));
}

// The list keeps the id of the check in its buffer in a global of its own when the list
// takes the focus.
TEST_F(PostingBrowse, KeepsTheHighlightedChecksId) {
  addCheck({{"CHE:FIRSTNAME", "Ann"}, {"CHE:CHECKID", "4"}});
  addCheck({{"CHE:FIRSTNAME", "Bob"}, {"CHE:CHECKID", "9"}});
  checks::CheckID = rt::Decimal();
  post(R"(
key Down on ?List
press "Tag All"
press "Close"
)");
  EXPECT_EQ(checks::CheckID, rt::Decimal(9));
}

// The form adds, changes and deletes; the list shows the outcome and sums again.
TEST_F(PostingBrowse, AddChangeAndDeleteThroughTheForm) {
  addCheck({{"CHE:FIRSTNAME", "Ann"}, {"CHE:CHECKID", "1"}, {"CHE:AMOUNT", "10.00"}, {"CHE:MONTHLYAMOUNT", "10.00"}});
  post(R"(
expect "Checks To Print Total:" shows "$10.00"
press "Add"
expect active "Enter Check Information"
type "Bea" into "First Name:"
type "25.5" into "Amount"
press "OK"
expect active "Post Checks To Print"
expect ?List rows 2
expect ?List selected 2
expect ?List row 2 shows "Bea"
expect "Checks To Print Total:" shows "$35.50"
choose row "Ann" in ?List
double-click ?List
expect "First Name:" shows "Ann"
type "5" into "Amount"
press "OK"
expect "Checks To Print Total:" shows "$30.50"
key Delete on ?List
expect message "Confirm Delete"
answer Ok
expect ?List rows 1
expect ?List row 1 shows "Bea"
expect "Checks To Print Total:" shows "$25.50"
press "Close"
)");
  EXPECT_EQ(column(rec::CHECKS, rec::CHE_KEYCHECKID, rec::CHE_FIRSTNAME), (std::vector<std::string>{"Bea"}));
}

}  // namespace
}  // namespace testing_checks
