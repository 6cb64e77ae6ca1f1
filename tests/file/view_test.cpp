// Views: filtered scans in key or file order, positioned, written and deleted through.
#include <functional>
#include <vector>

#include "runtime/file/view.h"
#include "tests/file/file_fixture.h"

using namespace fixture;

namespace {

using Names = std::vector<std::string>;

// Every case runs twice: reading row by row, and reading ahead in quick-scan mode, where
// writes and watches through the file must still be seen at once.
class ViewTest : public InFolder, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    InFolder::SetUp();
    ASSERT_TRUE(f.create());
    ASSERT_TRUE(f.open());
    f.send(GetParam() ? "QUICKSCAN=on" : "QUICKSCAN=off");
    const struct {
      const char* name;
      const char* city;
      int number;
      int code;
    } people[] = {
        {"Ann", "Rome", 1, 0}, {"bob", "Oslo", 2, 5}, {"Cid", "Rome", 3, 5},
        {"Dee", "Oslo", 4, 0}, {"Eve", "Rome", 5, 7}, {"fay", "Lima", 6, 5},
    };
    for (const auto& p : people) {
      setPerson(f.rec, p.name, p.city, p.number, p.code);
      ASSERT_TRUE(f.add());
    }
  }
  void TearDown() override {
    f.close();
    InFolder::TearDown();
  }

  Names drain(const std::function<bool()>& read) {
    Names out;
    while (read()) out.push_back(nameOf(f.rec));
    EXPECT_EQ(rt::errorCode(), rt::kRecordNotAvailable);
    return out;
  }
  Names forward() { return drain([&] { return v.next(); }); }
  Names backward() { return drain([&] { return v.previous(); }); }

  rt::DataFile f{PEOPLE};
  rt::View v{f};
};

TEST_P(ViewTest, DeliversOnlyWhatTheFilterAcceptsInEitherDirection) {
  struct Case {
    const char* filter;
    Names forward;
  };
  const Case cases[] = {
      {"", {"Ann", "bob", "Cid", "Dee", "Eve", "fay"}},
      {"   ", {"Ann", "bob", "Cid", "Dee", "Eve", "fay"}},
      {"(Peo:City = 'Rome')", {"Ann", "Cid", "Eve"}},
      {"(PEO:CODE > 0) AND (peo:city <> 'Rome')", {"bob", "fay"}},
      {"Peo:Number > 10", {}},
  };
  // Twice over, each opened twice: a view opened again, with its filter or another one's,
  // delivers what that filter accepts.
  for (int pass = 0; pass < 2; ++pass) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.filter);
      v.setKey(PEO_KEYNAME);
      v.setFilter(c.filter);
      ASSERT_TRUE(v.open());
      EXPECT_EQ(forward(), c.forward);
      v.setToStart();
      Names back(c.forward.rbegin(), c.forward.rend());
      EXPECT_EQ(backward(), back);
      v.close();
      v.setFilter(c.filter);
      ASSERT_TRUE(v.open());
      EXPECT_EQ(forward(), c.forward);
      v.close();
    }
  }
}

TEST_P(ViewTest, FileOrderAndARecordFilterInCode) {
  v.setFileOrder();
  v.setFilter("(Peo:City = 'Oslo') OR (Peo:City = 'Lima')");
  v.setRecordFilter([](const rt::Record& r) { return r.getInt(PEO_NUMBER) != 4; });
  ASSERT_TRUE(v.open());
  EXPECT_EQ(forward(), (Names{"bob", "fay"}));
}

TEST_P(ViewTest, OpenFailsCleanlyOnABadFilterOrAClosedFile) {
  v.setKey(PEO_KEYNAME);
  v.setFilter("(Peo:City = ");
  EXPECT_FALSE(v.open());
  EXPECT_EQ(rt::errorCode(), rt::kInvalidFilter);
  EXPECT_FALSE(v.next());
  v.setFilter("");
  f.close();
  EXPECT_FALSE(v.open());
  EXPECT_EQ(rt::errorCode(), rt::kFileNotOpen);
}

// A view opened again keeps its filter for as long as its text stands; a new text, a
// bad one and a blank one each take at the next open.
TEST_P(ViewTest, AFilterStandsAcrossOpeningsUntilItsTextChanges) {
  struct Step {
    const char* filter;
    bool opens;
    Names forward;
  };
  const Step steps[] = {
      {"(Peo:City = 'Rome')", true, {"Ann", "Cid", "Eve"}},
      {"(Peo:City = 'Rome')", true, {"Ann", "Cid", "Eve"}},
      {"(Peo:City = 'Oslo')", true, {"bob", "Dee"}},
      {"(Peo:City = ", false, {}},
      {"(Peo:City = 'Oslo')", true, {"bob", "Dee"}},
      {"", true, {"Ann", "bob", "Cid", "Dee", "Eve", "fay"}},
      {"(Peo:City = 'Lima')", true, {"fay"}},
  };
  v.setKey(PEO_KEYNAME);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.filter);
    v.close();
    v.setFilter(step.filter);
    ASSERT_EQ(v.open(), step.opens);
    if (step.opens) EXPECT_EQ(forward(), step.forward);
    else EXPECT_EQ(rt::errorCode(), rt::kInvalidFilter);
  }
}

// Rows read ahead go into the storage of rows read before, more or fewer of them at each
// jump: every row read holds its own record and memo, whatever the storage held.
TEST_P(ViewTest, ReadsAtEveryJumpHoldTheirOwnRecordsAndMemos) {
  f.setKey(PEO_KEYNAME);
  while (f.next()) {
    f.watch();
    const std::string name = nameOf(f.rec);
    f.rec.setMemo(PEO_NOTES, name == "Cid" || name == "fay" ? "" : "About " + name);
    ASSERT_TRUE(f.put());
  }
  struct Jump {
    size_t ahead;  // rows the first fetch reads
    const char* from;
    int dir;
    Names names;
  };
  const Jump jumps[] = {
      {6, "", +1, {"Ann", "bob", "Cid", "Dee", "Eve", "fay"}},
      {2, "Dee", +1, {"Dee", "Eve", "fay"}},
      {6, "Eve", -1, {"Dee", "Cid", "bob", "Ann"}},  // backward: before the key
      {1, "bob", +1, {"bob", "Cid", "Dee", "Eve", "fay"}},
      {3, "fay", -1, {"Eve", "Dee", "Cid", "bob", "Ann"}},
      {6, "Cid", +1, {"Cid", "Dee", "Eve", "fay"}},
  };
  v.setKey(PEO_KEYNAME);
  v.setFilter("(Peo:Number <> 0)");
  ASSERT_TRUE(v.open());
  for (const Jump& j : jumps) {
    SCOPED_TRACE(j.from);
    if (GetParam()) f.readAhead(j.ahead);
    f.rec.clear();
    f.rec.setString(PEO_NAME, j.from);
    v.setToKeyValues();
    Names names;
    while (j.dir > 0 ? v.next() : v.previous()) {
      const std::string name = nameOf(f.rec);
      names.push_back(name);
      EXPECT_EQ(f.rec.memo(PEO_NOTES), name == "Cid" || name == "fay" ? "" : "About " + name) << name;
    }
    EXPECT_EQ(names, j.names);
  }
}

TEST_P(ViewTest, PositionsResetAndRegetThroughTheView) {
  v.setKey(PEO_KEYCITY);  // city, then number descending
  v.setFilter("(Peo:Code = 5)");
  ASSERT_TRUE(v.open());
  EXPECT_EQ(forward(), (Names{"fay", "bob", "Cid"}));
  v.setToStart();
  ASSERT_TRUE(v.next());
  ASSERT_TRUE(v.next());
  const std::string bobPos = v.position();
  // The page-fill idiom: reset to a row's position; the first read returns that row.
  ASSERT_TRUE(v.reset(bobPos));
  EXPECT_EQ(forward(), (Names{"bob", "Cid"}));
  ASSERT_TRUE(v.reset(bobPos));
  EXPECT_EQ(backward(), (Names{"bob", "fay"}));
  f.rec.clear();
  ASSERT_TRUE(v.reget(bobPos));
  EXPECT_EQ(nameOf(f.rec), "bob");
  // At key values: the first record of that city, filter applied.
  f.rec.clear();
  f.rec.setString(PEO_CITY, "oslo");
  f.rec.setInt(PEO_NUMBER, 100);
  v.setToKeyValues();
  EXPECT_EQ(forward(), (Names{"bob", "Cid"}));
}

TEST_P(ViewTest, AProcessRewritingItsOwnKeyVisitsEveryRecordOnce) {
  // Clearing the first component of the view's own key moves each record to the front;
  // the scan must go on from where it read, not from the record's new place.
  v.setKey(PEO_KEYCITY);
  v.setFilter("(Peo:City <> '')");
  ASSERT_TRUE(v.open());
  Names visited;
  while (v.next()) {
    visited.push_back(nameOf(f.rec));
    f.rec.setString(PEO_CITY, "");
    ASSERT_TRUE(v.put());
  }
  EXPECT_EQ(visited, (Names{"fay", "Dee", "bob", "Eve", "Cid", "Ann"}));
  v.setToStart();
  EXPECT_EQ(forward(), Names{});
}

TEST_P(ViewTest, DeletingWhileScanningDeletesExactlyTheCurrentRecord) {
  v.setKey(PEO_KEYCODE);
  ASSERT_TRUE(v.open());
  Names visited;
  while (v.next()) {
    visited.push_back(nameOf(f.rec));
    if (f.rec.getInt(PEO_CODE) == 5) {
      ASSERT_TRUE(v.erase());
    }
  }
  EXPECT_EQ(visited, (Names{"bob", "Cid", "fay", "Eve"}));
  EXPECT_EQ(f.records(), 3);
  v.setToStart();
  EXPECT_EQ(forward(), Names{"Eve"});  // the others have code 0: not in the optional key
}

TEST_P(ViewTest, WatchThroughTheViewDetectsAnotherStationsWrite) {
  v.setKey(PEO_KEYNAME);
  ASSERT_TRUE(v.open());
  v.watch();
  ASSERT_TRUE(v.next());
  const int32_t ann = f.pointer();
  rt::DataFile other(PEOPLE);  // another station's instance
  ASSERT_TRUE(other.open());
  ASSERT_TRUE(other.getByPointer(ann));
  other.rec.setString(PEO_CITY, "Kyiv");
  ASSERT_TRUE(other.put());
  f.rec.setString(PEO_CITY, "Nice");
  EXPECT_FALSE(v.put());
  EXPECT_EQ(rt::errorCode(), 89);
  ASSERT_TRUE(other.getByPointer(ann));
  EXPECT_EQ(other.rec.getString(PEO_CITY).substr(0, 4), "Kyiv");
}

INSTANTIATE_TEST_SUITE_P(ReadAhead, ViewTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "QuickScan" : "RowByRow"; });

}  // namespace
