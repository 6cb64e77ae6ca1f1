// Damaged files: damage seen once stops every write for the rest of the run, the next
// open checks the file whole, and a repair saves every record that can still be read.
#include <sqlite3.h>

#include "tests/file/damaged_file.h"

using namespace fixture;

namespace {

namespace fs = std::filesystem;

class Repair : public InFolder {};

TEST_F(Repair, DamageStopsWritesAndTheRepairKeepsEveryReadableRecord) {
  constexpr int kPeople = 10000;
  makePeople(kPeople);
  const int lost = damageMiddle("PEOPLE.KVD");

  // The open samples only the ends of each key: damage in the middle is met by reading.
  rt::DataFile f(PEOPLE);
  ASSERT_TRUE(f.open()) << why();
  f.setFileOrder();
  int read = 0;
  while (f.next()) ++read;
  EXPECT_LT(read, kPeople);
  ASSERT_EQ(rt::errorCode(), 90);
  EXPECT_EQ(rt::fileErrorText().rfind("PEOPLE.KVD is damaged and must be repaired: ", 0), 0u) << why();

  // From now on nothing is written to it: not a record, not a transaction.
  const std::string damaged = bytesOf("PEOPLE.KVD");
  setPerson(f.rec, "Newcomer", "Here", kPeople + 1);
  EXPECT_FALSE(f.add());
  EXPECT_EQ(rt::errorCode(), 90);
  EXPECT_EQ(rt::fileErrorText().rfind("PEOPLE.KVD is damaged and must be repaired: ", 0), 0u) << why();
  EXPECT_FALSE(rt::beginTransaction(f, 2));
  EXPECT_EQ(rt::errorCode(), 90);
  ASSERT_TRUE(f.getByPointer(1)) << why();  // reads of what is sound go on
  EXPECT_FALSE(f.put());
  EXPECT_FALSE(f.erase());
  EXPECT_EQ(bytesOf("PEOPLE.KVD"), damaged);
  f.close();

  // The next open checks the whole file and asks for the repair.
  EXPECT_FALSE(f.open());
  EXPECT_EQ(rt::errorCode(), 46);
  EXPECT_NE(f.openFindings().damage, "");

  ASSERT_TRUE(f.build()) << why();
  const rt::RepairReport& r = f.lastRepair();
  EXPECT_TRUE(r.salvaged);
  EXPECT_EQ(r.kept, kPeople - lost);
  EXPECT_EQ(r.unreadable, lost);
  EXPECT_EQ(r.partlyRead, 0);
  EXPECT_EQ(bytesOf(r.damagedCopy), damaged) << r.damagedCopy;
  EXPECT_EQ(fs::path(r.damagedCopy).filename().string().rfind("PEOPLE.KVD.damaged-", 0), 0u);

  // Every surviving record is whole and where its pointer was, so tags still find it.
  ASSERT_TRUE(f.open()) << why();
  EXPECT_EQ(f.records(), kPeople - lost);
  int found = 0;
  for (int i = 1; i <= kPeople; ++i) {
    if (!f.getByPointer(i)) continue;
    ++found;
    ASSERT_EQ(nameOf(f.rec), personName(i));
    ASSERT_EQ(f.rec.getInt(PEO_NUMBER), i);
    ASSERT_EQ(f.rec.memo(PEO_NOTES), personNote(i));
  }
  EXPECT_EQ(found, kPeople - lost);
  // The keys are whole again, and a new record never takes a lost one's pointer.
  for (const rt::Key* key : PEOPLE.keys) {
    f.setKey(*key);
    int n = 0;
    while (f.next()) ++n;
    EXPECT_EQ(rt::errorCode(), rt::kRecordNotAvailable) << key->label;
    if (!key->optional) {
      EXPECT_EQ(n, kPeople - lost) << key->label;
    }
  }
  setPerson(f.rec, "Newcomer", "Here", kPeople + 1);
  ASSERT_TRUE(f.add()) << why();
  EXPECT_EQ(f.pointer(), kPeople + 1);
  EXPECT_FALSE(fs::exists("PEOPLE.KVD-damaged"));
}

// A record whose picture lies partly on a damaged page is kept with what can be read of
// it: its fields, its memo, and an empty picture in place of the damaged one. (A page
// that ends a picture's chain can only be read as it stands: SQLite keeps no check of
// the bytes; one that leads on to a page that is not there is found.)
TEST_F(Repair, ARecordWhosePictureCannotBeReadIsKeptWithoutIt) {
  constexpr int kPeople = 300;
  {
    rt::DataFile f(PEOPLE);
    ASSERT_TRUE(f.create());
    ASSERT_TRUE(f.open());
    ASSERT_TRUE(rt::beginTransaction(f, 2));
    for (int i = 1; i <= kPeople; ++i) {
      setPerson(f.rec, personName(i), "City", i);
      f.rec.setMemo(PEO_NOTES, personNote(i));
      f.rec.setBlob(PEO_PICTURE, std::string(12000, static_cast<char>('a' + i % 26)));
      ASSERT_TRUE(f.add());
    }
    ASSERT_TRUE(rt::commitTransaction());
  }
  // One page in the middle of the pictures' overflow pages that leads on to another.
  std::vector<int64_t> overflow;
  {
    sqlite3* db = nullptr;
    sqlite3_open_v2("PEOPLE.KVD", &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT pageno FROM dbstat WHERE name = 'records' AND pagetype = 'overflow' ORDER BY pageno",
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) overflow.push_back(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
  ASSERT_GT(overflow.size(), 100u);
  const std::string before = bytesOf("PEOPLE.KVD");
  auto leadsOn = [&](int64_t page) { return before.compare(static_cast<size_t>(page - 1) * 4096, 4, "\0\0\0\0", 4) != 0; };
  size_t at = overflow.size() / 2;
  while (!leadsOn(overflow[at])) ++at;
  scramblePages("PEOPLE.KVD", {overflow[at]});

  rt::DataFile f(PEOPLE);
  ASSERT_TRUE(f.build()) << why();
  EXPECT_TRUE(f.lastRepair().salvaged);  // the whole-file check found the damage
  EXPECT_EQ(f.lastRepair().kept, kPeople);
  EXPECT_EQ(f.lastRepair().unreadable, 0);
  EXPECT_EQ(f.lastRepair().partlyRead, 1);
  ASSERT_TRUE(f.open()) << why();
  int withoutPicture = 0;
  for (int i = 1; i <= kPeople; ++i) {
    ASSERT_TRUE(f.getByPointer(i)) << i;
    EXPECT_EQ(nameOf(f.rec), personName(i));
    EXPECT_EQ(f.rec.memo(PEO_NOTES), personNote(i));
    if (f.rec.blob(PEO_PICTURE).empty()) ++withoutPicture;
    else EXPECT_EQ(f.rec.blob(PEO_PICTURE), std::string(12000, static_cast<char>('a' + i % 26)));
  }
  EXPECT_EQ(withoutPicture, 1);
}

}  // namespace
