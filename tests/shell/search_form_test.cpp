// The search form engine under a configuration of its own, small and unlike the contact
// search: one criterion, no "&Search Type" button, no key, its own tag table, and "&Edit
// This" answering for itself or turning the window into an update form.
#include <gtest/gtest.h>

#include <set>

#include "runtime/window/procedure_state.h"
#include "shell/file_use.h"
#include "shell/records/records.h"
#include "shell/search_form.h"
#include "shell/tagging.h"
#include "tests/shell/browse_fixture.h"

namespace testing_shell {
namespace {

constexpr int16_t kCityTable = 5;
constexpr int32_t kEditChosen = 11;

shell::SearchFormSetup citySearch(shell::EditSetup edit = {shell::EditThis::Respond, "", 0, kEditChosen, {}}) {
  shell::SearchFormSetup s;
  s.procedure = "test$TSEARCH";
  s.files = {&rec::ZIP};
  s.file = &rec::ZIP;
  s.tagTable = kCityTable;
  s.tagValue = &rec::ZIP_ZIP;
  s.criteria = {{"?City", &rec::ZIP_CITY, nullptr, shell::kKindString, shell::LOC_MATCHTYPE_BEGINSWITH}};
  s.searchTypeShown = false;
  s.edit = std::move(edit);
  s.ownProgressWindow = false;
  return s;
}

struct Outcome {
  int32_t response = 0;
  std::string zip;  // ZIP:ZIP in the buffer when the form returned
};

class SearchFormTest : public ScenarioTest {
 protected:
  static void addCities() {
    rt::DataFile& f = shell::dataFile(rec::ZIP);
    const char* cities[][2] = {{"Boston", "02108"}, {"Austin", "73301"}, {"boston", "02109"}, {"Bend", "97701"}};
    for (const auto& c : cities) {
      f.rec.clear();
      f.rec.setString(rec::ZIP_CITY, c[0]);
      f.rec.setString(rec::ZIP_ZIP, c[1]);
      f.add();
    }
  }
  // The zips of the records tagged in the table, read after the program ended.
  static std::set<std::string> taggedZips() {
    std::set<std::string> zips;
    rt::DataFile tags(rec::TagFile_);
    if (!tags.open()) return zips;
    while (tags.next())
      if (tags.rec.getNumber(rec::TF__TBL) == rt::Decimal(kCityTable)) zips.insert(tags.rec.getText(rec::TF__VAL));
    return zips;
  }
  Outcome search(const std::string& scenario, const shell::SearchFormSetup& setup, bool seed = true) {
    Outcome out;
    const int rc = play(scenario, [&] {
      shell::ProcedureFiles files{&rec::ZIP, &rec::TagFile_};
      files.open();
      if (seed) addCities();
      rt::ProcedureRequest = rt::RequestSearch;
      shell::SearchForm(setup).run();
      out.response = rt::ProcedureResponse;
      out.zip = shell::dataFile(rec::ZIP).rec.getText(rec::ZIP_ZIP);
    });
    EXPECT_EQ(rc, 0) << transcript;
    return out;
  }
};

// Tag finds every Boston in any case by "begins with", without a key: the whole file is
// read. Untag afterwards reads only the tagged records.
TEST_F(SearchFormTest, TagsAndUntagsWithoutAKey) {
  Outcome tagged = search(R"(
expect window "Enter Search Criteria"
expect "Search Type" hidden
expect "OK" hidden
type "bos" into "City:"
press "Begin Search"
expect window "Begin Search"
press "Select"
expect shown "Searching for Matching Records"
expect shown "2 Found"
expect no window "Enter Search Criteria"
)",
                          citySearch());
  EXPECT_EQ(tagged.response, -2);
  EXPECT_EQ(taggedZips(), (std::set<std::string>{"02108", "02109"}));

  Outcome untagged = search(R"(
type "bOSTON" into "City:"
press "Begin Search"
press "Unselect"
expect shown "2 Found"
)",
                            [] {
                              auto s = citySearch();
                              s.criteria.front().defaultType = shell::LOC_MATCHTYPE_EQUALS;
                              return s;
                            }(),
                            false);
  // Equals takes the field without its leading blanks, in capitals: both stored spellings
  // match, but only the tagged ones are read.
  EXPECT_EQ(untagged.response, -2);
  EXPECT_TRUE(taggedZips().empty());
}

// One by one: the matches in file order, read-only, with the captions swapped; at the end
// the criteria come back in capitals; "&Edit This" answers with the configuration's own
// response and leaves the match in the buffer.
TEST_F(SearchFormTest, ShowsMatchesOneByOneAndAnswersForItself) {
  Outcome o = search(R"(
type "b" into "City:"
press "Begin Search"
press "Edit"
expect "City:" shows "Boston"
expect "Edit This" visible
expect "Find Next" visible
press "Find Next"
expect "City:" shows "boston"
press "Find Next"
expect "City:" shows "Bend"
press "Find Next"
expect message "" "There are no more matching records!"
answer Ok
expect "City:" shows "B"
expect "Search Type" hidden
expect "Begin Search" visible
press "Begin Search"
press "Edit"
press "Find Next"
press "Edit This"
)",
                     citySearch());
  EXPECT_EQ(o.response, kEditChosen);
  EXPECT_EQ(o.zip, "02109");
}

// Without "&Search Type" a right click works on the criterion that last had the focus;
// when the focus went elsewhere there is none, and the form says so. No match: the
// criteria come back.
TEST_F(SearchFormTest, RightClickWithoutACurrentCriterionAndNoMatch) {
  Outcome o = search(R"(
key Tab
right-click ?City
expect message "" "You must select a data field first!"
answer Ok
type "zz" into "City:"
right-click ?City
expect window "Match Type for STRING Field"
press "Ends with this"
press "OK"
press "Begin Search"
press "Select"
expect message "" "There are no matching records!"
answer Ok
expect "City:" shows "ZZ"
press "Cancel"
)",
                     citySearch());
  EXPECT_EQ(o.response, rt::ResponseCancelled);
  EXPECT_TRUE(taggedZips().empty());
}

// A configuration may offer no "&Edit This" and keep the criteria editable: the matches
// are only looked at, and the next search may start from the one shown.
TEST_F(SearchFormTest, OneByOneMayOnlyShowTheMatches) {
  shell::SearchFormSetup setup = citySearch({shell::EditThis::None, "", 0, 0, {}});
  setup.readOnlyWhileShowing = false;
  Outcome o = search(R"(
type "b" into "City:"
press "Begin Search"
press "Edit"
expect "City:" shows "Boston"
expect ?SearchType hidden
expect "Find Next" visible
type "Bend" into "City:"
expect "City:" shows "Bend"
press "Find Next"
expect "City:" shows "boston"
press "Cancel"
expect "City:" shows "B"
expect ?SearchType hidden
press "Cancel"
)",
                     setup);
  EXPECT_EQ(o.response, rt::ResponseCancelled);
  EXPECT_TRUE(taggedZips().empty());
}

// "&Edit This" can turn the same window into an update form on the match.
TEST_F(SearchFormTest, EditThisSwitchesToAnUpdateForm) {
  shell::EditSetup edit{shell::EditThis::Switch, "", 0, 0, [] {
                          return shell::dataFile(rec::ZIP).put() ? rt::ResponseCompleted : 0;
                        }};
  Outcome o = search(R"(
type "aus" into "City:"
press "Begin Search"
press "Edit"
press "Edit This"
expect "OK" visible
expect "Begin Search" hidden
type "Austin West" into "City:"
press "OK"
)",
                     citySearch(edit));
  EXPECT_EQ(o.response, rt::ResponseCompleted);
  rt::DataFile f(rec::ZIP);
  ASSERT_TRUE(f.open());
  f.rec.setString(rec::ZIP_ZIP, "73301");
  ASSERT_TRUE(f.get(rec::ZIP_KEYZIP));
  EXPECT_EQ(f.rec.getText(rec::ZIP_CITY), "Austin West");
}

// "&Edit This" that answers for itself keeps the window's place; its caller's next call
// with request 2 opens the same window as an update form there (and forgets the place).
// The status message shows while a control that has it holds the focus.
TEST_F(SearchFormTest, TheUpdateFormThatFollowsOpensWhereTheSearchStood) {
  shell::WindowPlace place;
  shell::SearchFormSetup setup = citySearch();
  setup.place = &place;
  setup.statusMessage = "Enter Search Criteria";
  setup.withoutStatus = {"?Cancel"};
  int32_t searched = 0, updated = 0;
  const int rc = play(R"(
expect place 10 10
expect status 1 "Enter Search Criteria"
focus ?Cancel
expect status 1 ""
type "aus" into "City:"
expect status 1 "Enter Search Criteria"
press "Begin Search"
press "Edit"
move 40 30
press "Edit This"
expect window "City Search"
expect place 40 30
expect "OK" visible
expect "Begin Search" hidden
expect "City:" shows "Austin"
type "Austin West" into "City:"
press "OK"
)",
                      [&] {
                        shell::ProcedureFiles files{&rec::ZIP, &rec::TagFile_};
                        files.open();
                        addCities();
                        rt::ProcedureRequest = rt::RequestSearch;
                        shell::RunSearchForm(setup);
                        searched = rt::ProcedureResponse;
                        rt::ProcedureRequest = rt::RequestChange;
                        shell::RunSearchForm(setup);
                        updated = rt::ProcedureResponse;
                      });
  ASSERT_EQ(rc, 0) << transcript;
  EXPECT_EQ(searched, kEditChosen);
  EXPECT_EQ(updated, rt::ResponseCompleted);
  EXPECT_EQ(place.x, 0);
  EXPECT_EQ(place.y, 0);
  rt::DataFile f(rec::ZIP);
  ASSERT_TRUE(f.open());
  f.rec.setString(rec::ZIP_ZIP, "73301");
  ASSERT_TRUE(f.get(rec::ZIP_KEYZIP));
  EXPECT_EQ(f.rec.getText(rec::ZIP_CITY), "Austin West");
}

}  // namespace
}  // namespace testing_shell
