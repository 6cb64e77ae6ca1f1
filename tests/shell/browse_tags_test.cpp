// The browse's tag buttons: tag and untag a row, tag and untag everything a tab lists,
// the next and previous tagged record, and showing only the tagged ones.
// First names: Ann, Bob (Baker), Bob (Brown), Cy, Dee | Eve, Fay, Gus, Hal, Ida | Jo, Kay.
// The "Level" tab lists the marked ones: Ann, Dee, Jo | Bob (Baker), Hal | Fay, Bob (Brown).
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "browse_fixture.h"
#include "file_size_limit.h"
#include "runtime/file/data_file.h"
#include "runtime/value/text.h"
#include "shell/file_use.h"
#include "shell/records/mail.h"
#include "shell/records/tagfile.h"
#include "shell/tagging.h"

namespace {

using namespace testing_browse;
using Strings = std::vector<std::string>;

class BrowseTags : public BrowseTest {
 protected:
  // Runs the list over `list`; afterwards `tagged` holds the tagged records' last names
  // in the order the tag walk hands them out (by first name).
  int tags(const std::string& scenario, const std::vector<Person>& list = people(),
           const std::vector<std::string>& tagFirst = {}) {
    tagged.clear();
    return play(scenario, [this, list, tagFirst] {
      const std::vector<int32_t> pointers = addPeople(list);
      for (size_t i = 0; i < list.size(); ++i)
        for (const std::string& last : tagFirst)
          if (list[i].last == last) shell::SetTag_(rec::NamesTagTable, pointers[i], list[i].first);
      {
        std::optional<testing_shell::FileSizeLimit> full;
        if (fileSizeLimit) full.emplace(*fileSizeLimit);
        runNames();
      }
      shell::useFile(rec::MAIL);
      rt::DataFile& mail = shell::dataFile(rec::MAIL);
      for (int32_t p = shell::FirstTaggedRecord(rec::NamesTagTable, mail); p != 0;
           p = shell::NextTaggedRecord(rec::NamesTagTable, mail))
        tagged.emplace_back(rt::clip(mail.rec.getString(rec::MAI_LASTNAME)));
      shell::releaseFile(rec::MAIL);
    });
  }
  Strings tagged;
  std::optional<uintmax_t> fileSizeLimit;  // while the list runs: a disk that fills up
};

TEST_F(BrowseTags, TagAndUntagMarkTheRowAndMoveOn) {
  ASSERT_EQ(tags(R"(
press "Tag"
expect ?List row 1 shows "X"
expect ?List row 1 icons "3 1 0 0"
expect ?List selected 2
press "Tag"
expect ?List selected 3
expect ?List row 2 shows "X"
expect ?List row 3 icons "0 0 0 0"
press "Tag"
key Up on ?List
press "Untag"
expect ?List row 3 icons "0 0 0 0"
expect ?List selected 4
key End on ?List
press "Tag"
expect ?List selected 5
expect ?List row 5 shows "X"
press "Close"
)"),
            0)
      << transcript;
  EXPECT_EQ(tagged, (Strings{"Adams", "Baker", "King"}));
}

// Among equal keys Tag goes on to the next record, not back to the first of them.
TEST_F(BrowseTags, TaggingThroughEqualKeysMovesOn) {
  ASSERT_EQ(tags(R"(
key Down on ?List
press "Tag"
expect ?List selected 3
expect ?List row 3 shows "Brown"
press "Tag"
expect ?List selected 4
expect ?List row 4 shows "Cy"
press "Close"
)"),
            0)
      << transcript;
  EXPECT_EQ(tagged, (Strings{"Baker", "Brown"}));
}

TEST_F(BrowseTags, TagAllAndUntagAllTakeWhatTheTabLists) {
  ASSERT_EQ(tags(R"(
choose tab "Level"
press "Tag All"
expect ?List row 1 shows "X"
expect ?List row 5 shows "X"
expect ?List selected 1
choose tab "First Name"
expect ?List row 4 shows "Cy"
expect ?List row 4 icons "0 0 0 0"
expect ?List row 5 shows "X"
press "Close"
)"),
            0)
      << transcript;
  EXPECT_EQ(tagged, (Strings{"Adams", "Baker", "Brown", "Davis", "Ford", "Hill", "Jones"}));
  EXPECT_TRUE(said("busy on")) << transcript;
  EXPECT_TRUE(said("block #1")) << transcript;  // no input reaches the list during the loop
  EXPECT_TRUE(said("unblock #1")) << transcript;

  log() = Log{};
  std::filesystem::remove("MAIL.KVD");
  std::filesystem::remove("TagFile_.KVD");
  ASSERT_EQ(tags(R"(
press "Tag All"
choose tab "Level"
key End on ?List
press "Untag All"
expect ?List row 5 icons "0 0 0 0"
expect ?List row 5 shows "Brown"
expect ?List selected 5
press "Close"
)"),
            0)
      << transcript;
  EXPECT_EQ(tagged, (Strings{"Clark", "Evans", "Green", "Irwin", "King"}));
}

TEST_F(BrowseTags, TagAllReachesEveryRecordNotOnlyThePage) {
  std::vector<Person> many;
  for (int i = 0; i < 120; ++i) many.push_back({"N" + std::to_string(1000 + i), "L" + std::to_string(i), 1, ""});
  ASSERT_EQ(tags("press \"Tag All\"\npress \"Close\"", many), 0) << transcript;
  EXPECT_EQ(tagged.size(), 120u);
}

// A disk that fills up during Tag All (here a limit on the size of the files written):
// the first commit refused ends the loop, said once; the batches committed before keep
// their tags, and the list goes on.
TEST_F(BrowseTags, TagAllOnAFullDiskSaysSoOnceAndKeepsTheBatchesBefore) {
  std::vector<Person> many;
  for (int i = 0; i < 3000; ++i) many.push_back({"N" + std::to_string(10000 + i), "L" + std::to_string(i), 1, ""});
  // The tag file of every one tagged, for room for about half of them.
  ASSERT_EQ(tags("press \"Tag All\"\npress \"Close\"", many), 0) << transcript;
  ASSERT_EQ(tagged.size(), 3000u);
  fileSizeLimit = std::filesystem::file_size("TagFile_.KVD") / 2;
  for (const char* file : {"MAIL.KVD", "TagFile_.KVD"}) std::filesystem::remove(file);
  log() = Log{};

  ASSERT_EQ(tags(R"(
press "Tag All"
expect message "Tags Not Written"
answer Ok
expect ?List row 1 shows "X"
press "Show Tagged"
expect ?List row 1 shows "X"
press "Close"
)",
                 many),
            0)
      << transcript;
  EXPECT_EQ(tagged.size(), 1000u);  // the first batch of 1,000
  size_t said = 0;
  const std::string message = "\nmessage \"Tags Not Written\"";
  for (size_t at = transcript.find(message); at != std::string::npos; at = transcript.find(message, at + 1)) ++said;
  EXPECT_EQ(said, 1u) << transcript;
}

// A tag file that cannot be written (here opened for reading only, as a read-only folder
// leaves it) costs the tags, not the program: Tag All and Tag each say so once and the
// list goes on with nothing marked.
TEST_F(BrowseTags, TagsThatCannotBeWrittenAreSaidAndTheListGoesOn) {
  const std::string refused =
      R"(expect message "Tags Not Written" "Tags cannot be written to TagFile_.KVD.  Error: attempt to write a readonly database (8).")";
  const int code = play(R"(
press "Tag All"
)" + refused + R"(
answer Ok
expect ?List row 1 icons "0 1 0 0"
press "Tag"
)" + refused + R"(
answer Ok
expect ?List row 1 icons "0 1 0 0"
press "Close"
)",
                        [] {
                          addPeople(people());
                          ASSERT_TRUE(shell::dataFile(rec::TagFile_).create());
                          ASSERT_TRUE(shell::dataFile(rec::TagFile_).open(rt::kReadOnlyDenyNone));
                          runNames();
                        });
  EXPECT_EQ(code, 0) << transcript;
}

TEST_F(BrowseTags, NextAndPreviousTagStopAtTheEnds) {
  ASSERT_EQ(tags(R"(
press "Next Tag"
expect ?List selected 1
expect ?List row 1 shows "Baker"
press "Next Tag"
expect ?List row 1 shows "Brown"
press "Next Tag"
expect ?List row 2 shows "Hal"
expect ?List selected 2
press "Next Tag"
expect message "" "There are no more tagged records!"
answer Ok
expect ?List selected 2
expect ?List row 2 shows "Hal"
expect MAI:LASTNAME shows "Hill"
press "Prev Tag"
expect ?List row 1 shows "Brown"
press "Prev Tag"
expect ?List row 1 shows "Baker"
press "Prev Tag"
expect message "" "There are no more tagged records!"
answer Ok
expect ?List row 1 shows "Baker"
expect ?List selected 1
press "Close"
)",
                 people(), {"Baker", "Brown", "Hill"}),
            0)
      << transcript;
  EXPECT_TRUE(said(R"(message "" "There are no more tagged records!" buttons Ok default Ok icon information)"))
      << transcript;
}

// Showing the tagged records only, all of them on a page that is not full: Next Tag and
// Prev Tag move along the page's rows without reading the names file, and say so at its ends.
TEST_F(BrowseTags, NextTagAmongTheTaggedOnOnePageMovesAlongIt) {
  std::vector<int64_t> rows;
  ASSERT_EQ(play(R"(
press "Show Tagged"
expect ?List rows 3
expect ?List selected 1
press "Next Tag"
expect ?List selected 2
expect MAI:LASTNAME shows "Brown"
press "Next Tag"
expect ?List selected 3
expect MAI:LASTNAME shows "Hill"
press "Next Tag"
expect message "" "There are no more tagged records!"
answer Ok
expect ?List selected 3
press "Prev Tag"
press "Prev Tag"
expect ?List selected 1
expect MAI:LASTNAME shows "Baker"
press "Prev Tag"
expect message "" "There are no more tagged records!"
answer Ok
expect ?List selected 1
expect ?List rows 3
press "Close"
)",
                 [] {
                   const std::vector<int32_t> pointers = addPeople(people());
                   for (size_t i : {1u, 7u, 11u}) shell::SetTag_(rec::NamesTagTable, pointers[i], people()[i].first);
                   runNames();
                 },
                 [&](int) { rows.push_back(rt::rowsReadFrom(rec::MAIL.label)); }),
            0)
      << transcript;
  // Before each line: from the first Next Tag to the line after the last Prev Tag.
  ASSERT_GT(rows.size(), 21u);
  EXPECT_EQ(rows[21] - rows[3], 0);
}

// Showing the tagged records only, on a full page: Next Tag and Prev Tag to a row of the
// page leave the list as the search leaves it (that record first, topped up from before
// it near the end) and read only the rows beyond the page's end. Eight of the twelve are
// tagged: Bob (Baker), Bob (Brown), Cy, Dee, Eve, Fay, Gus, Hal. Before the last Next
// Tag another station untags Gus: the page no longer stands and the search finds Hal.
TEST_F(BrowseTags, NextTagToARowOfAFullPageReadsOnlyBeyondIt) {
  std::vector<int32_t> pointers;
  ASSERT_EQ(play(R"(
press "Show Tagged"
expect ?List rows 5
expect ?List row 5 shows "Eve"
press "Next Tag"
expect ?List selected 1
expect ?List row 1 shows "Brown"
expect ?List row 5 shows "Fay"
expect MAI:LASTNAME shows "Brown"
key Down on ?List
key Down on ?List
press "Prev Tag"
expect ?List selected 1
expect ?List row 1 shows "Cy"
expect ?List row 5 shows "Gus"
key End on ?List
key Up on ?List
key Up on ?List
press "Next Tag"
expect ?List row 1 shows "Dee"
expect ?List row 5 shows "Hal"
expect ?List selected 4
expect MAI:LASTNAME shows "Green"
key Up on ?List
press "Next Tag"
expect ?List row 1 shows "Cy"
expect ?List row 5 shows "Hal"
expect ?List selected 5
press "Close"
)",
                 [&pointers] {
                   pointers = addPeople(people());
                   for (size_t i : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 11u})
                     shell::SetTag_(rec::NamesTagTable, pointers[i], people()[i].first);
                   runNames();
                 },
                 [&pointers](int line) {
                   if (line == 24) shell::ClrTag_(rec::NamesTagTable, pointers[6]);  // Gus
                 }),
            0)
      << transcript;
  std::vector<std::string> pressed;
  for (const std::string& e : log().events)
    if (e.rfind("Accepted", 0) == 0) pressed.push_back(e);
  // Show Tagged; Next Tag, Prev Tag: one row beyond the page each; Next Tag at the end:
  // none; Next Tag after the other station's change: the search.
  ASSERT_EQ(pressed.size(), 6u) << events();
  EXPECT_EQ(std::vector<std::string>(pressed.begin(), pressed.begin() + 4),
            (Strings{"Accepted 5", "Accepted 1", "Accepted 1", "Accepted 0"}))
      << events();
  EXPECT_NE(pressed[4], "Accepted 0") << events();
}

TEST_F(BrowseTags, ShowTaggedListsOnlyTheTaggedRecords) {
  ASSERT_EQ(tags(R"(
press "Show Tagged"
expect ?List rows 0
expect ?ShowTagged shows "Sho&w All"
expect "Tag All" disabled
press "Show All"
expect ?List rows 5
expect ?List row 1 shows "Ann"
key End on ?List
press "Tag"
key Up on ?List
key Up on ?List
key Up on ?List
press "Tag"
press "Show Tagged"
expect ?List rows 2
expect ?List row 1 shows "Hal"
expect ?List row 2 shows "Kay"
expect ?List selected 2
key Down on ?List
press "Untag"
expect ?List rows 1
expect ?List row 1 shows "Hal"
press "Show All"
expect ?ShowTagged shows "Sho&w Tagged"
expect ?List rows 5
press "Close"
)",
                 people(), {}),
            0)
      << transcript;
  EXPECT_EQ(tagged, (Strings{"Hill"}));
}

// A page tells its marks from the tags the list knows: its own Tag and Untag hold when
// the page is read again, and what another station tagged and untagged shows once the
// list refreshes (here after Tag).
TEST_F(BrowseTags, MarksFollowTheListsOwnTagsAndOthersAfterARefresh) {
  std::vector<int32_t> pointers;
  ASSERT_EQ(play(R"(
press "Tag"
key Down on ?List
press "Untag"
key PgDn on ?List
key PgUp on ?List
expect ?List row 1 shows "X"
expect ?List row 3 icons "0 0 0 0"
key End on ?List
key Up on ?List
press "Tag"
expect ?List row 5 shows "Kay"
expect ?List row 5 shows "X"
key Home on ?List
expect ?List row 1 icons "0 1 0 0"
expect ?List row 2 shows "X"
press "Close"
)",
                 [&pointers] {
                   pointers = addPeople(people());
                   shell::SetTag_(rec::NamesTagTable, pointers[11], "Bob");  // Brown, untagged by the list
                   runNames();
                 },
                 [&pointers](int line) {
                   if (line != 8) return;
                   // Another station: Ann untagged, Bob Baker and Kay tagged.
                   shell::ClrTag_(rec::NamesTagTable, pointers[0]);
                   shell::SetTag_(rec::NamesTagTable, pointers[1], "Bob");
                   shell::SetTag_(rec::NamesTagTable, pointers[10], "Kay");
                 }),
            0)
      << transcript;
}

// A few tags among many names: Next Tag, Show Tagged and paging through the tagged
// names read the tagged records, not the names between them.
TEST_F(BrowseTags, AFewTagsAmongManyNamesAreReadAlone) {
  std::vector<Person> many;
  for (int i = 0; i < 300; ++i) many.push_back({"N" + std::to_string(1000 + i), "L" + std::to_string(i), 1, ""});
  ASSERT_EQ(tags(R"(
press "Next Tag"
expect ?List row 1 shows "N1150"
press "Show Tagged"
expect ?List rows 3
key PgDn on ?List
key PgUp on ?List
key End on ?List
expect ?List row 3 shows "N1290"
press "Show All"
press "Close"
)",
                 many, {"L150", "L220", "L290"}),
            0)
      << transcript;
  const auto reads = [](const std::string& prefix) {
    for (const std::string& e : log().events)
      if (e.rfind(prefix, 0) == 0) return std::stoll(e.substr(prefix.size()));
    return -1LL;
  };
  const std::string all = events();
  // Next Tag: the tag found, then a page of the list from there.
  EXPECT_LE(reads("Accepted "), 20) << all;
  EXPECT_TRUE(logged("PageDown 0") || logged("PageDown 1")) << all;
  EXPECT_TRUE(logged("PageUp 0") || logged("PageUp 1")) << all;
  for (const std::string& e : log().events) EXPECT_LE(std::stoll(e.substr(e.rfind(' ') + 1)), 40) << e;
}

// More tags than a list keeps in memory: each page asks the tag file once for the tags of
// all its rows, and its marks are those of the tag file. Every fifth name is untagged.
TEST_F(BrowseTags, APageAmongManyTagsAsksTheTagFileOnce) {
  std::vector<Person> many;
  const int count = shell::kFewTags + 1200;
  for (int i = 0; i < count; ++i) many.push_back({"N" + std::to_string(10000 + i), "L", 1, ""});
  std::vector<int64_t> asked;
  ASSERT_EQ(play(R"(
key PgDn on ?List
key PgDn on ?List
expect ?List row 1 shows "N10010"
expect ?List row 1 icons "0 1 0 0"
expect ?List row 2 icons "3 1 0 0"
expect ?List row 5 icons "3 1 0 0"
key Down on ?List
press "Close"
)",
                 [&many] {
                   const std::vector<int32_t> pointers = addPeople(many);
                   shell::useFile(rec::TagFile_);
                   rt::DataFile& tags = shell::dataFile(rec::TagFile_);
                   tags.stream();
                   for (size_t i = 0; i < pointers.size(); ++i)
                     if (i % 5 != 0) shell::SetTag_(rec::NamesTagTable, pointers[i], many[i].first);
                   tags.flush();
                   shell::releaseFile(rec::TagFile_);
                   runNames();
                 },
                 [&asked](int) { asked.push_back(rt::readStatementsOn(rec::TagFile_.label)); }),
            0)
      << transcript;
  ASSERT_GE(asked.size(), 3u);
  EXPECT_EQ(asked[1] - asked[0], 1) << "the first page down";
  EXPECT_EQ(asked[2] - asked[1], 1) << "the second";
}

// Showing the tagged records when they are more than a list keeps as few: the list reads
// the tagged names alone, a page at a time, without asking the tag file per page; its own
// Untag and a Tag made meanwhile show when the list is read again. Every second name is tagged.
TEST_F(BrowseTags, ShowTaggedAmongManyTagsReadsTheTaggedNamesAlone) {
  std::vector<Person> many;
  const int count = 2 * (shell::kFewTags + 100);
  for (int i = 0; i < count; ++i) many.push_back({"N" + std::to_string(100000 + i), "L", 1, ""});
  std::vector<int32_t> pointers;
  std::vector<int64_t> asked;
  ASSERT_EQ(play(R"(
press "Show Tagged"
expect ?List row 1 shows "N100000"
expect ?List row 2 shows "N100002"
key PgDn on ?List
key PgDn on ?List
key End on ?List
expect ?List row 5 shows "N108390"
press "Untag"
key Home on ?List
expect ?List row 1 shows "N100000"
expect ?List row 5 shows "N100008"
key End on ?List
expect ?List row 5 shows "N108388"
press "Show All"
press "Show Tagged"
key Home on ?List
expect ?List row 2 shows "N100001"
press "Show All"
press "Close"
)",
                 [&] {
                   pointers = addPeople(many);
                   shell::useFile(rec::TagFile_);
                   rt::DataFile& tags = shell::dataFile(rec::TagFile_);
                   tags.stream();
                   for (size_t i = 0; i < pointers.size(); i += 2)
                     shell::SetTag_(rec::NamesTagTable, pointers[i], many[i].first);
                   tags.flush();
                   shell::releaseFile(rec::TagFile_);
                   runNames();
                 },
                 [&](int line) {
                   asked.push_back(rt::readStatementsOn(rec::TagFile_.label));
                   // The second name is tagged while the list shows its last page.
                   if (line == 12) shell::SetTag_(rec::NamesTagTable, pointers[1], many[1].first);
                 }),
            0)
      << transcript;
  ASSERT_GE(asked.size(), 6u);
  EXPECT_EQ(asked[5], asked[3]) << "paging reads no tags";
  for (const std::string& e : log().events)
    if (e.rfind("PageDown", 0) == 0 || e.rfind("End", 0) == 0) {
      EXPECT_LE(std::stoll(e.substr(e.rfind(' ') + 1)), 8) << e;
    }
}

// What Show Tagged and a refresh after Tag ask of the names file: Show Tagged reads its
// page alone, without reading the highlighted record first; a refresh on a file nobody
// changed reads its page again but not the ends of the thumb's stops, while one after
// another station added a name reads them again and the thumb stands by the new ends.
TEST_F(BrowseTags, ShowTaggedAndRefreshesReadOnlyWhatChanged) {
  std::vector<int64_t> rows;
  ASSERT_EQ(play(R"(
key Down on ?List
press "Tag"
press "Tag"
press "Show Tagged"
expect ?List rows 2
press "Show All"
expect ?List thumb 12
press "Untag"
expect ?List thumb 24
press "Untag"
expect ?List thumb 30
press "Close"
)",
                 [] {
                   addPeople(people());
                   runNames();
                 },
                 [&](int line) {
                   rows.push_back(rt::rowsReadFrom(rec::MAIL.label));
                   // Another station: a name past every other, before the last Untag.
                   if (line == 10) addPeople({{"Zed", "Zane", 1, ""}});
                 }),
            0)
      << transcript;
  // What each line of the scenario read from the names file.
  const auto read = [&](int line) { return rows.at(static_cast<size_t>(line)) - rows.at(static_cast<size_t>(line - 1)); };
  EXPECT_EQ(read(4), 2) << "Show Tagged: the two tagged names";
  EXPECT_EQ(read(10), read(8) + 2) << "the refresh after another station's name reads the two ends again";
}

}  // namespace

