// The levels browse: the downline by level with the highlighted member's company id and
// counts, its level locators, the company-code search that tags members for it, and the
// genealogy report of the tagged members or of every record.
#include <gtest/gtest.h>

#include "shell/procedures.h"
#include "shell/records/tagfile.h"
#include "shell/tagging.h"
#include "tests/contacts/downline_fixture.h"
#include "tests/contacts/report_pages.h"

namespace testing_contacts {
namespace {

using Names = std::vector<std::string>;

// Where the genealogy prints: the first name of a detail band and a level heading's
// level, from the top of the page; a band's height.
constexpr int kAreaX = 1000, kAreaY = 1240;
constexpr int kFirstNameX = kAreaX + 104, kLevelX = kAreaX + 573, kDetail = 250, kHeading = 500;

class Levels : public DownlineTest {
 protected:
  void SetUp() override {
    DownlineTest::SetUp();
    sink_ = std::make_shared<KeepingSink>();
    rt::report::setPageSink(sink_);
  }
  void TearDown() override {
    rt::report::setPageSink(nullptr);
    DownlineTest::TearDown();
  }
  // The levels browse as the panel starts it, after `before` ran in the same thread.
  int levels(const std::string& scenario, std::function<void()> before = {}) {
    return play(scenario, [&] {
      if (before) before();
      shell::findProcedure("VORNA085")();
      EXPECT_EQ(rt::ProcedureResponse, rt::ResponseCancelled);
    });
  }
  // The first names the genealogy printed, page by page.
  std::vector<Names> printed() const {
    std::vector<Names> pages;
    for (const auto& page : sink_->pages()) pages.push_back(at(page, kFirstNameX, 0, true));
    return pages;
  }
  std::vector<Names> headings() const {
    std::vector<Names> pages;
    for (const auto& page : sink_->pages()) pages.push_back(at(page, kLevelX, 0, true));
    return pages;
  }
  std::shared_ptr<KeepingSink> sink_;
};

const char* const kPrintGenealogy = "press \"Print Genealogy\"\npress \"Print Report\"\npress \"OK\"\nwait 1s\n";

// Only members are listed; the report of every record prints the clients too, under
// level 0, also one without sponsor name and entry date, whom the level key leaves out.
TEST_F(Levels, AFileOfClientsListsNothingAndPrintsThemAllUnderLevelZero) {
  member("Lee", "Client", "", "", 0);
  member("Kim", "Client", "", "", 0, "", "");
  EXPECT_EQ(levels(std::string("expect ?List rows 0\nexpect \"Show Tagged\" visible\n") + kPrintGenealogy +
                   "press \"Close\"\n"),
            0)
      << transcript;
  EXPECT_EQ(printed(), (std::vector<Names>{{"Kim", "Lee"}}));
  EXPECT_EQ(headings(), (std::vector<Names>{{"0"}}));
}

// The level entry and typing on the list go to the first member of a level or of the next
// level present; 0 in the entry does nothing. The company id and the counts follow the
// highlighted row.
TEST_F(Levels, LevelLocatorsAndTheHighlightedMembersCounts) {
  seedDownline();
  {
    rt::DataFile f(rec::MAIL);
    ASSERT_TRUE(f.open() && f.getByPointer(people.at("Ann")));
    f.rec.setString(rec::MAI_TAB4, "AcmeCo");
    f.rec.setText(rec::MAI_L1, "2");
    f.rec.setText(rec::MAI_L2, "1");
    f.rec.setText(rec::MAI_L10, "7");
    ASSERT_TRUE(f.put());
  }
  EXPECT_EQ(levels(R"(
expect ?List rows 7
expect ?List row 1 shows "Tom"
expect ?List row 2 shows "May"
expect ?L1 shows "   0"
type "3" into ?LevelEntry
expect ?List selected 4
expect ?List row 4 shows "Bob"
expect ?List row 7 shows "Dee"
type "0" into ?LevelEntry
expect ?List selected 4
type "6" into ?LevelEntry
expect ?List selected 7
key Home on ?List
key Down on ?List
key Down on ?List
key Down on ?List
key Down on ?List
expect ?List selected 5
expect ?List row 5 shows "Ann"
expect ?CompanyId shows "AcmeCo"
expect ?L1 shows "   2"
expect ?L2 shows "   1"
expect ?L3 shows "   0"
expect ?L10 shows "   7"
key Down on ?List
expect ?CompanyId shows ""
expect ?L1 shows "   0"
key 4 on ?List
expect ?List row 6 shows "Cy"
expect ?List selected 6
key Insert on ?List
key Delete on ?List
key Ctrl+Enter on ?List
double-click ?List
right-click ?List
expect ?List selected 6
press "Close"
)"),
            0)
      << transcript;
  EXPECT_FALSE(said("popup")) << transcript;
}

// The company-code search tags AB, Ab, aB and ab alike; the list then shows only the
// tagged members and the genealogy prints only them, by level, a tagged client too. The
// next opening of the list clears the tags: all members again, every record printed.
TEST_F(Levels, TheCompanyCodeSearchTagsWhatTheListShowsAndTheReportPrints) {
  seedDownline();
  for (auto [name, code] : {std::pair{"Tom", "AB-1"}, {"Ann", "Ab2"}, {"Bob", "aB"}, {"Cy", "ab"}, {"Dee", "XAB"},
                            {"Kim", "ab9"}}) {
    rt::DataFile f(rec::MAIL);
    ASSERT_TRUE(f.open() && f.getByPointer(people.at(name)));
    f.rec.setString(rec::MAI_TAB4, code);
    ASSERT_TRUE(f.put());
  }
  const std::string scenario = std::string(R"(
press "Search"
expect window "Enter Search Criteria"
expect ?SearchType hidden
expect ?OK hidden
type "ab" into ?CompanyId
press "Begin Search"
expect window "Begin Search"
expect "Unselect" hidden
press "Select"
wait 1s
expect no window "Enter Search Criteria"
expect "Show All" visible
expect ?List rows 4
expect ?List row 1 shows "Tom"
expect ?List row 4 shows "Cy"
)") + kPrintGenealogy + R"(press "Close"
expect "Show Tagged" visible
expect ?List rows 7
)" + kPrintGenealogy + "press \"Close\"\n";
  int32_t tagsBetween = -1;
  EXPECT_EQ(play(scenario,
                 [&] {
                   shell::findProcedure("VORNA085")();
                   tagsBetween = shell::CountTags(rec::LevelsTagTable);
                   shell::findProcedure("VORNA085")();
                 }),
            0)
      << transcript;
  EXPECT_EQ(tagsBetween, 5);
  const std::vector<Names> pages = printed();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0], (Names{"Kim", "Tom", "Ann", "Bob", "Cy"}));
  EXPECT_EQ(headings()[0], (Names{"0", "1", "2", "3", "4"}));
  EXPECT_EQ(pages[1], (Names{"Kim", "Tom", "May", "Lou", "Uma", "Ann", "Bob", "Eve", "Cy", "Dee"}));
}

}  // namespace
}  // namespace testing_contacts
