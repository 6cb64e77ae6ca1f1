// The company-code search as the levels browse calls it (request 8, the files held open):
// its match types, the old tags kept or cleared, untag over the tagged records, one by
// one, and a scan cancelled part way.
#include <gtest/gtest.h>

#include <set>

#include "shell/file_use.h"
#include "shell/procedures.h"
#include "shell/records/tagfile.h"
#include "shell/tagging.h"
#include "tests/contacts/downline_fixture.h"

namespace testing_contacts {
namespace {

using Tagged = std::set<std::string>;

class CompanyCodeSearch : public DownlineTest {
 protected:
  // Members M0, M1, ... with these company ids.
  void members(std::initializer_list<const char*> codes) {
    int n = 0;
    for (const char* code : codes) {
      const std::string name = "M" + std::to_string(n++);
      member(name, "Member", name, "", 1, "", "2024-01-02", code);
    }
  }
  // Runs the search after tagging `before`; its answer.
  int32_t search(const std::string& scenario, std::initializer_list<const char*> before = {}) {
    int32_t answer = 0;
    EXPECT_EQ(play(scenario,
                   [&] {
                     shell::ProcedureFiles files{&rec::TagFile_, &rec::TagFile_, &rec::MAIL};
                     files.open();
                     for (const char* name : before) shell::SetTag_(rec::LevelsTagTable, people.at(name), name);
                     rt::ProcedureRequest = rt::RequestSearch;
                     shell::findProcedure("VORNA165")();
                     answer = rt::ProcedureResponse;
                   }),
              0)
        << transcript;
    return answer;
  }
  // The first names tagged in table 22 (each tag's value).
  static Tagged tagged() {
    Tagged names;
    rt::DataFile tags(rec::TagFile_);
    if (!tags.open()) return names;
    while (tags.next())
      if (tags.rec.getInt(rec::TF__TBL) == rec::LevelsTagTable) names.insert(std::string(rt::clip(tags.rec.getString(rec::TF__VAL))));
    return names;
  }
};

TEST_F(CompanyCodeSearch, TagsByTheChosenMatchTypeIgnoringCase) {
  members({"AB1", "ab2", "XAB", "", "Abc"});
  struct Case {
    const char* name;
    std::string steps;
    int32_t answer;
    Tagged tagged;
  };
  const Case cases[] = {
      // Accepted without a match type: begins with.
      {"begins", "type \"ab\" into ?CompanyId\n", -3, {"M0", "M1", "M4"}},
      // A blank criterion that begins with nothing: every record.
      {"blank", "right-click ?CompanyId\nexpect window \"Match Type for STRING Field\"\npress \"Begins with this\"\n"
                "press \"OK\"\n",
       -5, {"M0", "M1", "M2", "M3", "M4"}},
      {"contains", "type \"ab\" into ?CompanyId\nright-click ?CompanyId\npress \"Contains this\"\npress \"OK\"\n", -4,
       {"M0", "M1", "M2", "M4"}},
      // A range takes its upper limit as typed, and includes it.
      {"range", "type \"ab1\" into ?CompanyId\nright-click ?CompanyId\npress \"Inside range starting with this\"\n"
                "press \"OK\"\nexpect window \"Enter Upper Limit\"\ntype \"ab2\" into \"Upper Limit:\"\npress \"OK\"\n",
       -2, {"M0", "M1"}},
  };
  for (const Case& c : cases) {
    std::filesystem::remove("TagFile_.KVD");
    EXPECT_EQ(search(c.steps + "press \"Begin Search\"\npress \"Select\"\n"), c.answer) << c.name;
    EXPECT_EQ(tagged(), c.tagged) << c.name;
  }
}

// "Clear old selections first?": No adds the matches to the old tags, Yes keeps only them.
TEST_F(CompanyCodeSearch, OldTagsStayOrGoAsTheUserAnswers) {
  members({"AB1", "XY", "ab2", "XY"});
  const std::string scenario = "type \"ab\" into ?CompanyId\npress \"Begin Search\"\npress \"Select\"\n"
                               "expect message \"\" \"Clear old selections first?\" buttons Yes|No icon exclamation\n";
  EXPECT_EQ(search(scenario + "answer No\n", {"M1"}), -2);
  EXPECT_EQ(tagged(), (Tagged{"M0", "M1", "M2"}));
  std::filesystem::remove("TagFile_.KVD");
  EXPECT_EQ(search(scenario + "answer Yes\n", {"M1", "M3"}), -2);
  EXPECT_EQ(tagged(), (Tagged{"M0", "M2"}));
}

// Untag reads only the tagged members: two of five tagged match and are untagged.
TEST_F(CompanyCodeSearch, UntagTakesTheMatchesOffTheTagged) {
  members({"AB1", "ab2", "XY", "XY", "XY", "AB3"});
  EXPECT_EQ(search("type \"ab\" into ?CompanyId\npress \"Begin Search\"\nexpect \"Unselect\" visible\n"
                   "press \"Unselect\"\n",
                   {"M0", "M1", "M2", "M3", "M4"}),
            -2);
  EXPECT_EQ(tagged(), (Tagged{"M2", "M3", "M4"}));
}

// One by one shows each match's company id and tags nothing; then the criterion comes back.
TEST_F(CompanyCodeSearch, OneByOneShowsTheMatchesAndTagsNothing) {
  members({"XY", "ab-first", "XY", "AB-second"});
  EXPECT_EQ(search(R"(
type "ab" into ?CompanyId
press "Begin Search"
press "Edit"
expect ?CompanyId shows "ab-first"
expect ?SearchType hidden
press "Find Next"
expect ?CompanyId shows "AB-second"
press "Find Next"
expect message "" "There are no more matching records!"
answer Ok
expect ?CompanyId shows "AB"
expect "Begin Search" visible
press "Cancel"
)"),
            rt::ResponseCancelled);
  EXPECT_TRUE(tagged().empty());
}

// Cancel in the progress window keeps what was tagged so far and ends the form with
// minus their number.
TEST_F(CompanyCodeSearch, ACancelledScanKeepsWhatItTagged) {
  many(250, [](int k, rt::Record& r) {
    r.setString(rec::MAI_FIRSTNAME, "M" + std::to_string(k));
    r.setString(rec::MAI_TAB4, "AB");
  });
  const int32_t answer = search(R"(
type "ab" into ?CompanyId
press "Begin Search"
press "Select"
expect window "Searching for Matching Records"
press "Cancel" in window "Searching for Matching Records"
expect no window "Enter Search Criteria"
)");
  EXPECT_LT(answer, 0);
  EXPECT_GT(answer, -250);
  EXPECT_EQ(static_cast<int32_t>(tagged().size()), -answer);
}

}  // namespace
}  // namespace testing_contacts
