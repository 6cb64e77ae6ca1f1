// Views that show few of many records: a filter on leading key components steps past
// whole blocks of refused keys, and a view restricted to a set of pointers reads those
// alone. A property test over random records: both give exactly the records, in exactly
// the order, that reading row by row and testing each gives, in either direction, from
// the start or from any point, reading ahead or not.
#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "runtime/file/key_codec.h"
#include "runtime/file/position.h"
#include "runtime/file/transaction.h"
#include "runtime/file/view.h"
#include "tests/file/file_fixture.h"

using namespace fixture;

namespace {

using Pointers = std::vector<int32_t>;

class FewOfMany : public InFolder {
 protected:
  void SetUp() override {
    InFolder::SetUp();
    ASSERT_TRUE(f.create());
    ASSERT_TRUE(f.open());
    std::mt19937 random(20240315);
    const char* cities[] = {"Rome", "oslo", "OSLO", "Lima", ""};
    for (int i = 1; i <= 200; ++i) {
      // Codes bunch up (most records 0 or 5), as dates and levels do in a names file.
      const int code = std::uniform_int_distribution<int>(0, 9)(random) < 6 ? 0 : std::uniform_int_distribution<int>(1, 6)(random);
      setPerson(f.rec, "n" + std::to_string(random() % 50), cities[random() % 5], i, code);
      f.rec.setDecimal(PEO_AMOUNT, rt::Decimal(static_cast<int64_t>(random() % 4)));
      ASSERT_TRUE(f.add());
    }
  }
  void TearDown() override {
    f.close();
    InFolder::TearDown();
  }

  // The pointers `read` delivers until it fails.
  Pointers drain(rt::View& v, int dir, size_t most = 100000) {
    Pointers out;
    while (out.size() < most && (dir > 0 ? v.next() : v.previous())) out.push_back(f.pointer());
    return out;
  }
  // Reads from the start in both directions, and `most` records each way from the key
  // values of a few records.
  std::vector<Pointers> walks(rt::View& v, size_t most = 7) {
    std::vector<Pointers> out;
    for (int dir : {+1, -1}) {
      v.setToStart();
      out.push_back(drain(v, dir));
    }
    for (int32_t at : {1, 77, 150, 199}) {
      rt::DataFile other(PEOPLE);
      EXPECT_TRUE(other.open());
      EXPECT_TRUE(other.getByPointer(at));
      for (int dir : {+1, -1}) {
        std::copy_n(other.rec.bytes(), other.rec.size(), f.rec.bytes());
        v.setToKeyValues(at);
        out.push_back(drain(v, dir, most));
      }
    }
    return out;
  }

  // `got`, the walks of a view over `members`, are `everything`'s walks with the members
  // alone: all of them from either end, as many as a walk reads from a record.
  static void expectMembersOf(const std::vector<Pointers>& got, const std::vector<Pointers>& everything,
                              const std::set<int32_t>& members) {
    ASSERT_EQ(got.size(), everything.size());
    for (size_t w = 0; w < got.size(); ++w) {
      Pointers want;
      for (int32_t p : everything[w])
        if (members.count(p) && (w < 2 || want.size() < 7)) want.push_back(p);
      EXPECT_EQ(got[w], want) << "walk " << w;
    }
  }

  rt::DataFile f{PEOPLE};
};

TEST_F(FewOfMany, AFilterOnLeadingKeyComponentsSkipsBlocksAndReadsTheSameRecords) {
  struct Case {
    const rt::Key* key;
    const char* filter;
    bool skips;  // refused keys are stepped past as blocks
    bool saves;  // ... of many records each: far fewer records are read
  };
  const Case cases[] = {
      {&PEO_KEYCODE, "(Peo:Code > 0)", true, true},
      {&PEO_KEYCODE, "(Peo:Code <> ' ')", true, true},
      {&PEO_KEYCODE, "Peo:Code = 3 OR Peo:Code = 5", true, true},
      {&PEO_KEYCODE, "(Peo:Amount > 1) AND (Peo:Code < 4)", true, true},
      // The whole key: each block is one record.
      {&PEO_KEYCITY, "(Peo:Number > 170)", true, false},
      // A text compares with its case, which the key ignores; a field beyond the key.
      {&PEO_KEYCITY, "(Peo:City = 'oslo')", false, false},
      {&PEO_KEYCODE, "(Peo:Code > 0) AND (Peo:Number > 100)", false, false},
  };
  for (bool quick : {false, true}) {
    f.send(quick ? "QUICKSCAN=on" : "QUICKSCAN=off");
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.filter) + (quick ? " read ahead" : ""));
      rt::View skipping(f);
      skipping.setKey(*c.key);
      skipping.setFilter(c.filter);
      ASSERT_TRUE(skipping.open());
      // The same test made row by row: a record filter cannot step past anything.
      std::shared_ptr<rt::Expression> e = rt::Expression::parse(c.filter);
      rt::View rowByRow(f);
      rowByRow.setKey(*c.key);
      rowByRow.setRecordFilter([e](const rt::Record& r) { return e->test(r); });
      ASSERT_TRUE(rowByRow.open());
      const auto expected = walks(rowByRow);
      EXPECT_EQ(walks(skipping), expected);
      EXPECT_FALSE(expected.front().empty());
      EXPECT_EQ(skipping.blocksSkipped() > 0, c.skips);
      if (c.saves) {
        EXPECT_LT(skipping.refused() * 4, rowByRow.refused());
      }
    }
  }
}

TEST_F(FewOfMany, ARestrictedViewReadsItsSetAloneInKeyOrder) {
  std::mt19937 random(7);
  for (bool quick : {false, true}) {
    f.send(quick ? "QUICKSCAN=on" : "QUICKSCAN=off");
    // Few pointers drive the reading; many (5,000, most of them no record) are asked
    // of each record along the key.
    for (size_t size : {0u, 13u, 90u, 5000u}) {
      auto set = std::make_shared<Pointers>();
      for (size_t i = 0; i < size; ++i)
        set->push_back(size > 1000 ? static_cast<int32_t>(2 * i + 1) : static_cast<int32_t>(random() % 210 + 1));
      const std::set<int32_t> members(set->begin(), set->end());
      for (const rt::Key* key : {&PEO_KEYNAME, &PEO_KEYCODE, &PEO_KEYCITY}) {
        SCOPED_TRACE(std::to_string(size) + " pointers, " + std::string(key->label) + (quick ? ", read ahead" : ""));
        rt::View narrowed(f);
        narrowed.setKey(*key);
        narrowed.setFilter("(Peo:Amount <> 2)");
        narrowed.restrictTo(set);
        ASSERT_TRUE(narrowed.open());
        EXPECT_TRUE(narrowed.restricted());
        rt::View rowByRow(f);
        rowByRow.setKey(*key);
        rowByRow.setFilter("(Peo:Amount <> 2)");
        ASSERT_TRUE(rowByRow.open());
        // Every record each way, then the members alone, as many as the narrowed view reads.
        const auto everything = walks(rowByRow, 100000);
        expectMembersOf(walks(narrowed), everything, members);
        // Read from the file: the set's records alone, not the names around them.
        const int64_t before = rt::rowsReadFrom(PEOPLE.label);
        narrowed.setToStart();
        drain(narrowed, +1);
        EXPECT_LE(rt::rowsReadFrom(PEOPLE.label) - before, static_cast<int64_t>(members.size()));
      }
    }
  }
}

// A set of few pointers that lies dense along the key is found by walking the key, which
// gives way to the set driving the read where the walk finds too little for its budget.
// Either way the view delivers the same records in the same order and reads its members
// alone; the statements each first page took show which way it went.
TEST_F(FewOfMany, ASetDenseAlongTheKeyIsWalkedAndTheSameRecordsAreRead) {
  // Numbers run with the pointers: 1 to 4,000 along the number key.
  ASSERT_TRUE(rt::beginTransaction(f));
  for (int i = 201; i <= 4000; ++i) {
    setPerson(f.rec, "m" + std::to_string(i % 97), "Oslo", i, i % 7);
    ASSERT_TRUE(f.add());
  }
  ASSERT_TRUE(rt::commitTransaction());
  const auto range = [](Pointers& into, int32_t from, int32_t to, int32_t every) {
    for (int32_t p = from; p <= to; p += every) into.push_back(p);
  };
  struct Case {
    const char* what;
    Pointers pointers;
    // Statements of the first read forward from the start: one row, a page read ahead.
    std::array<int64_t, 2> firstRead;
  };
  std::vector<Case> cases(4);
  cases[0] = {"every fourth record: walked", {}, {1, 1}};
  range(cases[0].pointers, 1, 4000, 4);
  cases[1] = {"the last 300 along the key: the walk gives way at once", {}, {2, 2}};
  range(cases[1].pointers, 3701, 4000, 1);
  cases[2] = {"a few first, then the last 300: the walk gives way after them", {}, {1, 3}};
  range(cases[2].pointers, 2, 10, 2);
  range(cases[2].pointers, 3701, 4000, 1);
  cases[3] = {"five along the whole key: the set drives", {}, {1, 1}};
  range(cases[3].pointers, 500, 4000, 800);

  for (bool quick : {false, true}) {
    f.send(quick ? "QUICKSCAN=on" : "QUICKSCAN=off");
    rt::View rowByRow(f);
    rowByRow.setKey(PEO_KEYNUMBER);
    ASSERT_TRUE(rowByRow.open());
    const auto everything = walks(rowByRow, 100000);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (quick ? ", read ahead" : ""));
      auto set = std::make_shared<Pointers>(c.pointers);
      const std::set<int32_t> members(set->begin(), set->end());
      rt::View narrowed(f);
      narrowed.setKey(PEO_KEYNUMBER);
      narrowed.restrictTo(set);
      ASSERT_TRUE(narrowed.open());

      const int64_t asked = rt::readStatementsOn(PEOPLE.label);
      narrowed.setToStart();
      ASSERT_TRUE(narrowed.next());
      EXPECT_EQ(f.pointer(), *members.begin());
      EXPECT_EQ(rt::readStatementsOn(PEOPLE.label) - asked, c.firstRead[quick ? 1 : 0]);

      expectMembersOf(walks(narrowed), everything, members);
      // Each way through the whole set: its members read once each, nothing walked past;
      // a set that fits in a page read ahead was read whole by the walks, and is not read again.
      const bool servedWhole = quick && members.size() <= 32;
      for (int dir : {+1, -1}) {
        const int64_t before = rt::rowsReadFrom(PEOPLE.label);
        narrowed.setToStart();
        EXPECT_EQ(drain(narrowed, dir).size(), members.size());
        EXPECT_EQ(rt::rowsReadFrom(PEOPLE.label) - before, servedWhole ? 0 : static_cast<int64_t>(members.size()));
      }
    }
  }
}

// Rows read ahead over a set that ran out before the read wanted tell where the scan
// ends: the next read that way asks the file nothing. Read again at the end, it asks, and
// finds what another station added since.
TEST_F(FewOfMany, RowsReadAheadThatRanOutTellTheEndOnce) {
  f.send("QUICKSCAN=on");
  rt::View v(f);
  v.setKey(PEO_KEYNUMBER);
  // More pointers than a page read ahead holds (a set that fits is read whole, below).
  Pointers set{196, 197, 198, 199, 200, 201};
  for (int32_t p = 1000; p < 1040; ++p) set.push_back(p);
  v.restrictTo(std::make_shared<Pointers>(set));
  ASSERT_TRUE(v.open());
  f.rec.clear();
  f.rec.setInt(PEO_NUMBER, 196);
  v.setToKeyValues();
  const int64_t asked = rt::readStatementsOn(PEOPLE.label);
  EXPECT_EQ(drain(v, +1), (Pointers{196, 197, 198, 199, 200}));
  EXPECT_EQ(rt::readStatementsOn(PEOPLE.label) - asked, 1);

  rt::DataFile other(PEOPLE);
  ASSERT_TRUE(other.open());
  setPerson(other.rec, "late", "Oslo", 201, 0);
  ASSERT_TRUE(other.add());
  ASSERT_EQ(other.pointer(), 201);
  EXPECT_EQ(drain(v, +1), (Pointers{201}));
  EXPECT_EQ(rt::readStatementsOn(PEOPLE.label) - asked, 3);
}

// A set that fits in the rows a read wants ahead is read whole once: from then on every
// read over it, either way and from any point (a record and its pointer, key values alone,
// a position, a row read), is served without asking the file, and gives what reading the
// file row by row gives. A change to the file, by another connection or through this
// instance, has the set read again.
TEST_F(FewOfMany, ASetThatFitsInAPageIsReadOnceUntilTheFileChanges) {
  f.send("QUICKSCAN=on");
  // Members and pointers of no record; names repeat, so that equal keys are told apart
  // by their pointers.
  auto set = std::make_shared<Pointers>(Pointers{3, 17, 18, 40, 41, 77, 120, 150, 151, 199, 205});
  const std::set<int32_t> members(set->begin(), set->end());
  // The members' images, taken before counting: a read of them would count.
  std::vector<std::pair<int32_t, std::vector<unsigned char>>> images;
  for (int32_t p : {3, 41, 77, 150, 199}) {
    ASSERT_TRUE(f.getByPointer(p));
    images.emplace_back(p, std::vector<unsigned char>(f.rec.bytes(), f.rec.bytes() + f.rec.size()));
  }
  for (const rt::Key* key : {&PEO_KEYNAME, &PEO_KEYCITY, &PEO_KEYCODE, static_cast<const rt::Key*>(nullptr)}) {
    SCOPED_TRACE(key ? key->label : "file order");
    const auto open = [&](rt::View& v, bool restricted) {
      if (key) v.setKey(*key);
      else v.setFileOrder();
      if (restricted) v.restrictTo(set);
      ASSERT_TRUE(v.open());
    };
    // Each way from the start, and from each image: at its record, at its key values
    // alone, and at its record's position.
    const auto ways = [&](rt::View& v) {
      std::vector<Pointers> out;
      for (int dir : {+1, -1}) {
        v.setToStart();
        out.push_back(drain(v, dir));
      }
      for (const auto& [pointer, image] : images)
        for (int how = 0; how < 3; ++how)
          for (int dir : {+1, -1}) {
            std::copy(image.begin(), image.end(), f.rec.bytes());
            if (how == 2) {
              rt::pos::Position at;
              at.pointer = pointer;
              if (key) {
                at.order = f.keyNumber(*key);
                at.key = rt::keys::encode(*key, f.rec.bytes());
              }
              EXPECT_TRUE(v.reset(rt::pos::format(at)));
            } else {
              v.setToKeyValues(how == 0 ? pointer : 0);
            }
            out.push_back(drain(v, dir));
          }
      return out;
    };
    rt::View rowByRow(f), narrowed(f);
    open(rowByRow, false);
    open(narrowed, true);
    const std::vector<Pointers> everything = ways(rowByRow);
    const int64_t asked = rt::readStatementsOn(PEOPLE.label);
    const std::vector<Pointers> got = ways(narrowed);
    EXPECT_EQ(rt::readStatementsOn(PEOPLE.label) - asked, 1);
    ASSERT_EQ(got.size(), everything.size());
    for (size_t w = 0; w < got.size(); ++w) {
      Pointers want;
      for (int32_t p : everything[w])
        if (members.count(p)) want.push_back(p);
      EXPECT_EQ(got[w], want) << "way " << w;
    }

    // Another station renames a member, then this instance renames it again: each time
    // the set is read again and the member stands where the file has it now.
    const auto renamed = [&](rt::DataFile& by, const char* name, int dir) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(by.getByPointer(77));
      by.rec.setString(PEO_NAME, name);
      ASSERT_TRUE(by.put());
      const int64_t before = rt::readStatementsOn(PEOPLE.label);
      narrowed.setToStart();
      const Pointers now = drain(narrowed, dir);
      EXPECT_GE(rt::readStatementsOn(PEOPLE.label) - before, 1);
      if (key == &PEO_KEYNAME) {
        EXPECT_EQ(now.front(), 77);
      }
      rowByRow.setToStart();
      Pointers want;
      for (int32_t p : drain(rowByRow, dir))
        if (members.count(p)) want.push_back(p);
      EXPECT_EQ(now, want);
    };
    rt::DataFile other(PEOPLE);
    ASSERT_TRUE(other.open());
    renamed(other, "aaa first", +1);
    renamed(f, "zzz last", -1);
  }
}

// A set is kept with the file between openings of its view while it is the same set; one
// filled inside a transaction that was rolled back is gone with it and filled again.
TEST_F(FewOfMany, ASetKeptBetweenOpeningsOutlivesNoRollback) {
  for (size_t size : {40u, 5000u}) {
    SCOPED_TRACE(std::to_string(size) + " pointers");
    auto set = std::make_shared<Pointers>();
    for (size_t i = 0; i < size; ++i) set->push_back(static_cast<int32_t>(3 * i + 2));
    const auto read = [&](rt::View& v) {
      v.setToStart();
      return drain(v, +1);
    };
    rt::View v(f);
    v.setKey(PEO_KEYNAME);
    v.restrictTo(set);
    ASSERT_TRUE(v.open());
    const Pointers first = read(v);
    ASSERT_EQ(first.size(), std::min<size_t>(size, 67));  // 2, 5, ... up to 200
    v.close();
    v.restrictTo(set);
    ASSERT_TRUE(v.open());
    EXPECT_EQ(read(v), first);

    rt::View inside(f);
    inside.setKey(PEO_KEYNAME);
    ASSERT_TRUE(rt::beginTransaction(f));
    inside.restrictTo(set);
    ASSERT_TRUE(inside.open());
    EXPECT_EQ(read(inside), first);
    ASSERT_TRUE(rt::rollbackTransaction());
    inside.close();
    inside.restrictTo(set);
    ASSERT_TRUE(inside.open());
    EXPECT_EQ(read(inside), first);
  }
}

}  // namespace
