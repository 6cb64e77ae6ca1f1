// Record tags: setting, replacing and clearing one tag, the walk in value order, counting
// and clearing a whole table with and without the progress window, the cached count, and
// tags whose records are gone.
#include "shell/tagging.h"

#include <chrono>
#include <future>
#include <thread>
#include <tuple>

#include "browse_fixture.h"
#include "runtime/value/text.h"
#include "shell/file_use.h"
#include "shell/records/mail.h"
#include "shell/records/tagfile.h"
#include "tests/shell/other_station.h"

namespace {

using namespace shell;
using testing_shell::ScenarioTest;
using Row = std::tuple<int, int, std::string>;  // table, pointer, value

class Tagging : public ScenarioTest {};

rt::DataFile& tagFile() { return dataFile(rec::TagFile_); }

// Tags the pointers first .. first + count - 1 in one transaction: each tag write would
// otherwise commit on its own.
void tagMany(int16_t table, int32_t first, int32_t count, std::string_view value = "v") {
  useFile(rec::TagFile_);
  tagFile().stream();
  for (int32_t p = first; p < first + count; ++p) SetTag_(table, p, value);
  tagFile().flush();
  releaseFile(rec::TagFile_);
}

// Every row of the tag file in the order of its pointer key.
std::vector<Row> allRows() {
  useFile(rec::TagFile_);
  rt::DataFile& f = tagFile();
  std::vector<Row> rows;
  f.setKey(rec::TF__PTRKEY);
  while (f.next())
    rows.emplace_back(f.rec.getInt(rec::TF__TBL), f.rec.getInt(rec::TF__PTR), std::string(rt::clip(f.rec.getString(rec::TF__VAL))));
  releaseFile(rec::TagFile_);
  return rows;
}

int rowsOfTable(int16_t table) {
  int n = 0;
  for (const Row& r : allRows()) n += std::get<0>(r) == table;
  return n;
}

TEST_F(Tagging, TaggingAgainReplacesTheValueAndKeepsTheCount) {
  run([] {
    SetTag_(1, 7, "Zed");
    SetTag_(1, 9, "Amy");
    EXPECT_EQ(CountTags(1), 2);
    SetTag_(1, 7, "Abe");
    EXPECT_EQ(CountTags(1), 2);
    EXPECT_EQ(allRows(), (std::vector<Row>{{1, 7, "Abe"}, {1, 9, "Amy"}}));
    // The new value moved the record to the front of the walk.
    EXPECT_EQ(FirstTag(1), 7);
    EXPECT_EQ(NextTag(1), 9);
    EXPECT_EQ(NextTag(1), 0);

    ClrTag_(1, 7);
    ClrTag_(1, 7);  // no tag any more: nothing changes
    EXPECT_FALSE(IsTagged(1, 7));
    EXPECT_TRUE(IsTagged(1, 9));
    EXPECT_EQ(cachedTagCount().table, 1);
    EXPECT_EQ(cachedTagCount().count, 1);
    EXPECT_EQ(useCount(rec::TagFile_), 0);
  });
}

TEST_F(Tagging, TableOrPointerZeroDoesNothing) {
  run([] {
    SetTag_(1, 5, "x");
    SetTag_(0, 5, "y");
    SetTag_(1, 0, "y");
    ClrTag_(0, 5);
    ClrTag_(1, 0);
    EXPECT_FALSE(IsTagged(0, 5));
    EXPECT_FALSE(IsTagged(1, 0));
    EXPECT_EQ(FirstTag(0), 0);
    EXPECT_EQ(NextTag(0), 0);
    EXPECT_EQ(CountTags(0), 0);
    ClearTagsWindow(0);
    EXPECT_EQ(allRows(), (std::vector<Row>{{1, 5, "x"}}));
    EXPECT_EQ(useCount(rec::TagFile_), 0);
  });
}

TEST_F(Tagging, CountStartsAtTheTablesFirstRowAndAnotherTableEmptiesTheCache) {
  run([] {
    SetTag_(2, 1, "a");
    SetTag_(1, 3, "b");
    SetTag_(3, 2, "c");
    SetTag_(1, 8, "d");
    SetTag_(2, 5, "e");
    // The tag file's scan left on another table's last row.
    useFile(rec::TagFile_);
    tagFile().setKey(rec::TF__PTRKEY);
    ASSERT_TRUE(tagFile().previous());
    releaseFile(rec::TagFile_);
    EXPECT_EQ(CountTags(1), 2);

    // Another station tags a record of table 1: the cache does not see it...
    rt::DataFile other(rec::TagFile_);
    ASSERT_TRUE(other.open());
    other.rec.clear();
    other.rec.setInt(rec::TF__TBL, 1);
    other.rec.setInt(rec::TF__PTR, 11);
    ASSERT_TRUE(other.add());
    other.close();
    EXPECT_EQ(CountTags(1), 2);
    // ...until a tag of another table empties it and the next count counts again.
    SetTag_(2, 9, "f");
    EXPECT_EQ(cachedTagCount().table, 0);
    EXPECT_EQ(CountTags(1), 3);
  });
  EXPECT_FALSE(said("Counting Tags")) << transcript;
}

TEST_F(Tagging, LongCountsShowTheirProgress) {
  const struct {
    int tags;
    bool window;
  } cases[] = {{1, false}, {100, false}, {101, true}, {5000, true}};
  for (const auto& c : cases) {
    int32_t counted = -1;
    // Without a window the program ends on its own; with one, its timer needs the clock.
    ASSERT_EQ(play(c.window ? "wait 2s" : "", [&] {
                tagMany(2, 1, 3);  // another table before and after
                tagMany(1, 10, c.tags);
                tagMany(3, 1, 3);
                counted = CountTags(1);
              }),
              0)
        << transcript;
    EXPECT_EQ(counted, c.tags);
    EXPECT_EQ(said("\"Counting Tags\""), c.window) << c.tags;
    if (c.window) {
      EXPECT_TRUE(said('"' + std::to_string(c.tags) + '"')) << transcript;
    }
    std::filesystem::remove("TagFile_.KVD");
  }
}

TEST_F(Tagging, WalkHandsOutTagsInValueOrderWithEqualValuesInTaggingOrder) {
  std::vector<int32_t> walked;
  run([&] {
    SetTag_(1, 10, "Baker");
    SetTag_(1, 11, "Adams");
    SetTag_(1, 12, "BAKER");  // equal to "Baker": the key ignores case
    SetTag_(2, 14, "Aaron");
    SetTag_(1, 13, "Adams");
    SetTag_(1, 15, "Carter");
    for (int32_t p = FirstTag(1); p != 0; p = NextTag(1)) {
      walked.push_back(p);
      // Other tag work between the steps does not move the walk.
      if (p == 13) {
        EXPECT_TRUE(IsTagged(1, 15));
        SetTag_(1, 16, "Zz");
        EXPECT_EQ(CountTags(2), 1);
      }
    }
    EXPECT_EQ(useCount(rec::TagFile_), 0);
    EXPECT_EQ(FirstTag(3), 0);
    EXPECT_EQ(useCount(rec::TagFile_), 0);
  });
  EXPECT_EQ(walked, (std::vector<int32_t>{11, 13, 10, 12, 15, 16}));
}

TEST_F(Tagging, TagsOfDeletedRecordsAreSkippedAndNeverAttachToNewOnes) {
  std::vector<int32_t> handed;
  bool newcomerTagged = true;
  run([&] {
    useFile(rec::MAIL);
    rt::DataFile& mail = dataFile(rec::MAIL);
    std::vector<int32_t> pointers;
    for (const char* name : {"Ann", "Bob", "Cy"}) {
      mail.rec.clear();
      mail.rec.setString(rec::MAI_FIRSTNAME, name);
      ASSERT_TRUE(mail.add());
      pointers.push_back(mail.pointer());
      SetTag_(1, mail.pointer(), name);
    }
    ASSERT_TRUE(mail.getByPointer(pointers[1]));
    ASSERT_TRUE(mail.erase());
    mail.rec.clear();
    mail.rec.setString(rec::MAI_FIRSTNAME, "Dee");
    ASSERT_TRUE(mail.add());
    newcomerTagged = IsTagged(1, mail.pointer());
    for (int32_t p = FirstTaggedRecord(1, mail); p != 0; p = NextTaggedRecord(1, mail)) handed.push_back(p);
    EXPECT_EQ(handed, (std::vector<int32_t>{pointers[0], pointers[2]}));
    releaseFile(rec::MAIL);
  });
  EXPECT_FALSE(newcomerTagged);
  EXPECT_EQ(handed.size(), 2u);
}

TEST_F(Tagging, ClearingTheOnlyTableEmptiesTheFileAtOnce) {
  run([] {
    tagMany(1, 1, 200);
    ClearTagsWindow(1);
    EXPECT_TRUE(allRows().empty());
    EXPECT_EQ(cachedTagCount().table, 1);
    EXPECT_EQ(cachedTagCount().count, 0);
    EXPECT_EQ(useCount(rec::TagFile_), 0);
  });
  EXPECT_FALSE(said("Clearing Tags")) << transcript;
}

TEST_F(Tagging, ClearingBesideOtherTablesDeletesOnlyThisTablesRows) {
  run([] {
    tagMany(2, 1, 2);
    tagMany(1, 1, 30);
    tagMany(22, 5, 1);
    ClearTagsWindow(1);
    EXPECT_EQ(allRows(), (std::vector<Row>{{2, 1, "v"}, {2, 2, "v"}, {22, 5, "v"}}));
    EXPECT_EQ(cachedTagCount().table, 1);
    EXPECT_EQ(cachedTagCount().count, 0);
  });
  EXPECT_FALSE(said("Clearing Tags")) << transcript;
}

TEST_F(Tagging, CancelledClearingKeepsTheRowsNotYetDeleted) {
  int left = -1, others = -1;
  // 50 rows go at once, then one batch of 10 per timer event.
  ASSERT_EQ(play(R"(
expect window "Progress..."
wait 3
press "Cancel"
)",
                 [&] {
                   tagMany(1, 1, 100);
                   tagMany(2, 1, 1);
                   ClearTagsWindow(1);
                   left = rowsOfTable(1);
                   others = rowsOfTable(2);
                   EXPECT_EQ(cachedTagCount().table, 0);  // the next count counts what is left
                   EXPECT_EQ(CountTags(1), left);
                 }),
            0)
      << transcript;
  EXPECT_TRUE(said("\"Clearing Tags\""));
  EXPECT_TRUE(said("\"80%\"")) << transcript;  // 80 of 100
  EXPECT_EQ(left, 20);
  EXPECT_EQ(others, 1);
}

// Another station tags a record of table 2 while this one starts clearing table 1. The
// quick way looks at the file only once it holds the lock, so it sees that row and falls
// back to deleting table 1's rows one by one.
TEST_F(Tagging, QuickClearingLooksOnlyUnderItsLock) {
  std::vector<Row> after;
  run([&] {
    tagMany(1, 1, 5);
    std::promise<void> written;
    std::thread station([&written] {
      rt::DataFile other(rec::TagFile_);
      if (!other.open() || !other.stream()) return written.set_value();
      other.rec.clear();
      other.rec.setInt(rec::TF__TBL, 2);
      other.rec.setInt(rec::TF__PTR, 77);
      other.add();
      written.set_value();
      testing_shell::untilAStationWaits(other.diskName());
      other.flush();  // the commit comes while the clearing waits for its lock
    });
    written.get_future().wait();
    ClearTagsWindow(1);
    station.join();
    after = allRows();
  });
  EXPECT_EQ(after, (std::vector<Row>{{2, 77, ""}}));
}

}  // namespace
