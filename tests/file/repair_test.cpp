// Damaged files: damage seen once stops every write for the rest of the run, the next
// open checks the file whole, and a repair saves every record that can still be read.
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

}  // namespace
