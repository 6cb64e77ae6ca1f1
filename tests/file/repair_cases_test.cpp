// Repairs of files damaged in each way a bad disk, a power cut or a copy gone wrong damages
// one, each held against what the file held before the damage: every record whose page is
// whole is kept byte for byte, kept and lost add up to the records the file held, and no
// deleted record comes back. Two files: one written as the program writes (pointers in
// order, keys in another order, records deleted one by one and in a run), one whose
// pointers came in shuffled and sparse (as a repair writes them back).
#include <algorithm>
#include <numeric>
#include <set>

#include "runtime/file/checked_files.h"
#include "runtime/file/key_codec.h"
#include "tests/file/as_a_user.h"
#include "tests/file/damaged_file.h"

using namespace fixture;

namespace {

namespace fs = std::filesystem;

constexpr int kPeople = 3000;

// A row as it is stored: image, note and picture.
struct Stored {
  std::string image, note, picture;
  bool operator==(const Stored&) const = default;
};
void PrintTo(const Stored& s, std::ostream* os) {
  *os << "{image of " << s.image.size() << " bytes, note of " << s.note.size() << ", picture of " << s.picture.size() << "}";
}

std::map<int64_t, Stored> storedRows(const std::string& path) {
  std::map<int64_t, Stored> rows;
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT id, rec, m0, b0 FROM records", -1, &s, nullptr);
  auto text = [&](int c) {
    const auto* p = static_cast<const char*>(sqlite3_column_blob(s, c));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, c))) : std::string();
  };
  while (sqlite3_step(s) == SQLITE_ROW) rows[sqlite3_column_int64(s, 0)] = Stored{text(1), text(2), text(3)};
  sqlite3_finalize(s);
  sqlite3_close(db);
  return rows;
}

// Person n's record: every tenth with a note, every fortieth with a picture that runs on
// through overflow pages.
void fillPerson(rt::Record& r, int n) {
  setPerson(r, personName(n), "City" + std::to_string(n % 50), n, n % 7);
  r.setMemo(PEO_NOTES, personNote(n));
  r.setBlob(PEO_PICTURE, n % 40 == 0 ? std::string(6000, static_cast<char>('a' + n % 26)) : std::string());
}

// What the file held before it was damaged.
struct Truth {
  std::map<int64_t, Stored> live;
  std::set<int64_t> deleted;
  Places places;
  int64_t pages = 0;
};

// Deletes a run of a tenth of the records, then about one in eight of the others, as the
// program does. The run frees whole pages, and pages freed keep what they held unless the
// file zeroes them: copies of records that the later deletions then delete.
std::set<int64_t> deleteSome(const std::vector<int64_t>& ids) {
  std::set<int64_t> deleted;
  std::mt19937 random(11);
  rt::DataFile f(PEOPLE);
  EXPECT_TRUE(f.open()) << why();
  for (bool run : {true, false}) {
    EXPECT_TRUE(rt::beginTransaction(f, 2));
    for (size_t i = 0; i < ids.size(); ++i) {
      const bool inRun = i >= ids.size() / 3 && i < ids.size() / 3 + ids.size() / 10;
      if ((run ? inRun : !inRun && random() % 8 == 0) && f.getByPointer(static_cast<int32_t>(ids[i])) && f.erase())
        deleted.insert(ids[i]);
    }
    EXPECT_TRUE(rt::commitTransaction());
  }
  return deleted;
}

// People added in shuffled order of their names, so that no key runs in pointer order.
std::vector<int64_t> writeInOrder() {
  std::vector<int> names(kPeople);
  std::iota(names.begin(), names.end(), 1);
  std::shuffle(names.begin(), names.end(), std::mt19937(5));
  rt::DataFile f(PEOPLE);
  EXPECT_TRUE(f.create()) << why();
  EXPECT_TRUE(f.open()) << why();
  EXPECT_TRUE(rt::beginTransaction(f, 2));
  std::vector<int64_t> ids;
  for (int n : names) {
    fillPerson(f.rec, n);
    EXPECT_TRUE(f.add()) << why();
    ids.push_back(f.pointer());
  }
  EXPECT_TRUE(rt::commitTransaction());
  return ids;
}

// Rows with sparse pointers in shuffled order and changed more than once, written
// straight into the table as a repair writes back what it found.
std::vector<int64_t> writeShuffled() {
  {
    rt::DataFile f(PEOPLE);
    EXPECT_TRUE(f.create()) << why();
  }
  std::vector<int64_t> ids(kPeople);
  for (int i = 0; i < kPeople; ++i) ids[static_cast<size_t>(i)] = 7 * i + 3;
  std::shuffle(ids.begin(), ids.end(), std::mt19937(9));
  sqlite3* db = nullptr;
  sqlite3_open("PEOPLE.KVD", &db);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO records(id, ver, rec, m0, b0, k0, k1, k2, k3) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
                     -1, &s, nullptr);
  rt::Record r(PEOPLE);
  for (int64_t id : ids) {
    fillPerson(r, static_cast<int>(id));
    sqlite3_bind_int64(s, 1, id);
    sqlite3_bind_int64(s, 2, 1 + id % 5);
    sqlite3_bind_blob(s, 3, r.bytes(), static_cast<int>(r.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(s, 4, r.memo(PEO_NOTES).data(), static_cast<int>(r.memo(PEO_NOTES).size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(s, 5, r.blob(PEO_PICTURE).data(), static_cast<int>(r.blob(PEO_PICTURE).size()), SQLITE_TRANSIENT);
    for (size_t k = 0; k < PEOPLE.keys.size(); ++k) {
      const std::optional<std::string> key = rt::keys::stored(*PEOPLE.keys[k], r.bytes());
      if (key) sqlite3_bind_blob(s, static_cast<int>(6 + k), key->data(), static_cast<int>(key->size()), SQLITE_TRANSIENT);
      else sqlite3_bind_null(s, static_cast<int>(6 + k));
    }
    EXPECT_EQ(sqlite3_step(s), SQLITE_DONE) << sqlite3_errmsg(db);
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  sqlite3_exec(db, "UPDATE meta SET value = (SELECT count(*) FROM records) WHERE name = 'count'; COMMIT", nullptr,
               nullptr, nullptr);
  sqlite3_close(db);
  return ids;
}

Truth truthOf(const std::vector<int64_t>& ids) {
  Truth t;
  t.deleted = deleteSome(ids);
  t.live = storedRows("PEOPLE.KVD");
  t.places = placesOf("PEOPLE.KVD");
  t.pages = static_cast<int64_t>(fs::file_size("PEOPLE.KVD") / 4096);
  return t;
}

// What a case did to the file: pages moved (where each page's bytes went), pages
// overwritten in their new places, and where the file was cut.
struct Damage {
  std::map<int64_t, int64_t> movedTo;
  std::set<int64_t> overwritten;
  int64_t keptPages = 0;  // 0: not cut

  int64_t place(int64_t page) const {
    const auto at = movedTo.find(page);
    return at == movedTo.end() ? page : at->second;
  }
  bool moved(int64_t page) const { return place(page) != page; }
  // The bytes the page held before the damage are nowhere in the file now.
  bool lost(int64_t page) const {
    const int64_t now = place(page);
    return overwritten.count(now) || (keptPages != 0 && now > keptPages);
  }
};

// Some of the pages 2..n, none of `spare`.
std::vector<int64_t> somePages(const Truth& t, double share, std::mt19937& random, std::set<int64_t> spare = {}) {
  std::vector<int64_t> pages;
  for (int64_t p = 2; p <= t.pages; ++p)
    if (!spare.count(p) && random() % 1000 < share * 1000) pages.push_back(p);
  return pages;
}

using Damager = std::function<Damage(const Truth&, std::mt19937&)>;

Damage swapped(const Truth& t, std::mt19937& random, int pairs) {
  Damage d;
  for (int i = 0; i < pairs; ++i) {
    const int64_t a = 2 + random() % (t.pages - 1), b = 2 + random() % (t.pages - 1);
    if (a == b || d.movedTo.count(a) || d.movedTo.count(b)) continue;
    swapPages("PEOPLE.KVD", a, b);
    d.movedTo[a] = b;
    d.movedTo[b] = a;
  }
  return d;
}

Damage overwritten(const std::vector<int64_t>& pages, bool zeros) {
  if (zeros) zeroPages("PEOPLE.KVD", pages);
  else scramblePages("PEOPLE.KVD", pages);
  Damage d;
  d.overwritten.insert(pages.begin(), pages.end());
  return d;
}

Damage cut(const Truth& t, double share) {
  cutTo("PEOPLE.KVD", share);
  Damage d;
  d.keptPages = static_cast<int64_t>(static_cast<double>(t.pages) * share);
  return d;
}

// The first page overwritten but for its header: with random bytes, or as an empty
// database's, whose list of tables holds none.
Damage firstPageAfterHeader(bool empty) {
  const std::string header = bytesOf("PEOPLE.KVD").substr(0, 100);
  Damage d = overwritten({1}, false);
  std::fstream file("PEOPLE.KVD", std::ios::binary | std::ios::in | std::ios::out);
  file.write(header.data(), 100);
  if (empty) {
    const char leaf[8] = {13, 0, 0, 0, 0, 0x10, 0, 0};  // a table leaf of no cells
    file.write(leaf, sizeof leaf);
  }
  return d;
}

struct DamageCase {
  const char* what;
  Damager damage;
};

const DamageCase kDamageCases[] = {
    {"pages swapped", [](const Truth& t, std::mt19937& r) { return swapped(t, r, 40); }},
    {"the interior pages overwritten", [](const Truth& t, std::mt19937&) { return overwritten(t.places.interior, false); }},
    {"the first page overwritten", [](const Truth&, std::mt19937&) { return overwritten({1}, false); }},
    {"the first page zeroed", [](const Truth&, std::mt19937&) { return overwritten({1}, true); }},
    {"the first page overwritten after its header", [](const Truth&, std::mt19937&) { return firstPageAfterHeader(false); }},
    {"the first page an empty database's", [](const Truth&, std::mt19937&) { return firstPageAfterHeader(true); }},
    {"cut short", [](const Truth& t, std::mt19937&) { return cut(t, 0.55); }},
    {"random pages", [](const Truth& t, std::mt19937& r) { return overwritten(somePages(t, 0.06, r, {t.places.meta}), false); }},
    {"zeroed pages", [](const Truth& t, std::mt19937& r) { return overwritten(somePages(t, 0.06, r, {t.places.meta}), true); }},
    {"the count's page overwritten",
     [](const Truth& t, std::mt19937& r) {
       std::vector<int64_t> pages = somePages(t, 0.03, r, {t.places.meta});
       pages.push_back(t.places.meta);
       return overwritten(pages, false);
     }},
    {"everything at once",
     [](const Truth& t, std::mt19937& r) {
       Damage d = swapped(t, r, 10);
       std::vector<int64_t> pages = somePages(t, 0.03, r, {t.places.meta});
       pages.push_back(1);
       for (int64_t p : pages) d.overwritten.insert(p);
       scramblePages("PEOPLE.KVD", pages);
       d.keptPages = cut(t, 0.8).keptPages;
       return d;
     }},
};

class RepairCases : public InFolder {
 protected:
  // Repairs the file damaged as `c` says and holds the result against the truth.
  void repairAndCheck(const DamageCase& c, const Truth& t, const fs::path& original) {
    SCOPED_TRACE(c.what);
    const fs::path here = folder() / (std::string(c.what) + " " + original.parent_path().filename().string());
    fs::create_directory(here);
    fs::copy_file(original, here / "PEOPLE.KVD");
    fs::current_path(here);
    std::mt19937 random(3);
    const Damage damage = c.damage(t, random);

    rt::files::forgetAllChecked();
    rt::DataFile f(PEOPLE);
    // An opening that meets the damage offers the repair.
    if (!f.open()) {
      EXPECT_EQ(rt::errorCode(), rt::kKeyFileMustBeRebuilt) << why();
    }
    f.close();
    ASSERT_TRUE(f.build()) << why();
    const rt::RepairReport r = f.lastRepair();
    EXPECT_TRUE(r.salvaged);

    const std::map<int64_t, Stored> kept = storedRows("PEOPLE.KVD");
    EXPECT_EQ(r.kept, static_cast<int64_t>(kept.size()));
    int64_t partly = 0;
    for (const auto& [id, row] : kept) {
      const auto held = t.live.find(id);
      ASSERT_NE(held, t.live.end()) << id << (t.deleted.count(id) ? " was deleted" : " was never a record");
      ASSERT_EQ(row.image, held->second.image) << id;
      // A note or picture on a page that is gone or out of its place is kept empty, never wrong.
      if (row == held->second) continue;
      ++partly;
      EXPECT_TRUE(row.note == held->second.note || row.note.empty()) << id;
      EXPECT_TRUE(row.picture == held->second.picture || row.picture.empty()) << id;
    }
    EXPECT_EQ(r.partlyRead, partly);
    for (const auto& [id, pages] : t.places.pagesOf) {
      if (damage.lost(pages.front())) continue;
      const auto row = kept.find(id);
      ASSERT_NE(row, kept.end()) << "the record " << id << " on the whole page " << pages.front() << " was not kept";
      const bool inPlace = std::none_of(pages.begin(), pages.end(),
                                        [&](int64_t p) { return damage.lost(p) || damage.moved(p); });
      if (inPlace) {
        EXPECT_EQ(row->second, t.live.at(id)) << id;
      }
    }
    const int64_t held = static_cast<int64_t>(t.live.size());
    if (damage.lost(t.places.meta)) {
      EXPECT_TRUE(r.countLost);
      EXPECT_LE(r.kept + r.unreadable, held);
    } else {
      EXPECT_FALSE(r.countLost);
      EXPECT_EQ(r.kept + r.unreadable, held);
    }

    // The repaired file is sound, counts what it holds, and gives out no pointer it held.
    ASSERT_TRUE(f.open()) << why();
    EXPECT_EQ(f.records(), r.kept);
    fillPerson(f.rec, kPeople + 1);
    ASSERT_TRUE(f.add()) << why();
    if (!kept.empty()) {
      EXPECT_GT(f.pointer(), kept.rbegin()->first);
    }
    f.close();
    fs::current_path(folder());
  }
};

TEST_F(RepairCases, EveryWholeRecordIsKeptAndTheFiguresAddUp) {
  const std::pair<const char*, std::function<std::vector<int64_t>()>> files[] = {
      {"in-order", writeInOrder},
      {"shuffled", writeShuffled},
  };
  for (const auto& [name, write] : files) {
    SCOPED_TRACE(name);
    const fs::path made = folder() / name;
    fs::create_directory(made);
    fs::current_path(made);
    const Truth t = truthOf(write());
    fs::current_path(folder());
    ASSERT_GT(t.places.interior.size(), 0u);
    ASSERT_NE(t.places.meta, 0);
    for (const DamageCase& c : kDamageCases) repairAndCheck(c, t, made / "PEOPLE.KVD");
  }
}

}  // namespace

namespace {

void sqlOn(const std::string& path, const std::string& statements) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// A file made before files counted their records, with records deleted as it deleted them
// then: their pages freed whole and left as they were.
void makeUncounted() {
  makePeople(kPeople);
  sqlOn("PEOPLE.KVD",
        "DELETE FROM meta WHERE name = 'count'; PRAGMA secure_delete = OFF;"
        "DELETE FROM records WHERE id BETWEEN 1000 AND 1899 OR id % 9 = 0");
  rt::files::forgetAllChecked();  // as a new run finds it
}

// Repairs the file with its first page overwritten: the pointers kept.
std::set<int64_t> keptAfterTheFirstPageIsLost(rt::RepairReport& r) {
  scramblePages("PEOPLE.KVD", {1});
  rt::DataFile f(PEOPLE);
  EXPECT_TRUE(f.build()) << why();
  r = f.lastRepair();
  std::set<int64_t> kept;
  for (const auto& row : storedRows("PEOPLE.KVD")) kept.insert(row.first);
  return kept;
}

}  // namespace

// Its first sound opening starts the count and clears its free pages: a repair that cannot
// read the list of free pages (the first page gone) then brings no deleted record back and
// says how many records the file held. Unopened, the same repair brings them back.
TEST_F(RepairCases, AFileMadeBeforeIsCountedAtItsNextOpening) {
  makeUncounted();
  const std::map<int64_t, Stored> live = storedRows("PEOPLE.KVD");
  const auto deletedIn = [&](const std::set<int64_t>& kept) {
    return std::count_if(kept.begin(), kept.end(), [&](int64_t id) { return !live.count(id); });
  };
  rt::RepairReport r;
  fs::create_directory("unopened");
  fs::copy_file("PEOPLE.KVD", "unopened/PEOPLE.KVD");
  fs::current_path("unopened");
  EXPECT_GT(deletedIn(keptAfterTheFirstPageIsLost(r)), 0) << "the deleted records' pages were not left as they were";
  EXPECT_TRUE(r.countLost);
  fs::current_path(folder());

  {
    rt::DataFile f(PEOPLE);
    ASSERT_TRUE(f.open()) << why();
    EXPECT_EQ(f.records(), static_cast<int64_t>(live.size()));
  }
  EXPECT_EQ(storedRows("PEOPLE.KVD"), live);
  const std::set<int64_t> kept = keptAfterTheFirstPageIsLost(r);
  EXPECT_EQ(deletedIn(kept), 0);
  EXPECT_EQ(kept.size(), live.size());
  EXPECT_FALSE(r.countLost);
  EXPECT_EQ(r.kept, static_cast<int64_t>(live.size()));
  EXPECT_EQ(r.unreadable, 0);
}

// Where it cannot be counted at its opening (opened to read only, another station writing
// it, a folder that takes no journal), a file made before opens as it did, with every
// record and not a byte changed; an opening that can write it counts it later.
TEST_F(RepairCases, AFileMadeBeforeOpensAsItDidWhereItCannotBeCounted) {
  makeUncounted();
  const size_t live = storedRows("PEOPLE.KVD").size();
  const std::string before = bytesOf("PEOPLE.KVD");
  sqlite3* writer = nullptr;
  struct Case {
    const char* what;
    uint8_t mode;
    std::function<void()> meanwhile, after;
  };
  const Case cases[] = {
      {"opened to read only", rt::kReadOnlyDenyNone, [] {}, [] {}},
      {"another station writing", rt::kReadWriteDenyNone,
       [&] {
         ASSERT_EQ(sqlite3_open("PEOPLE.KVD", &writer), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
       },
       [&] {
         sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
         sqlite3_close(writer);
       }},
      {"a folder that takes no journal", rt::kReadWriteDenyNone,
       [] { fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec); },
       [] { fs::permissions(".", fs::perms::owner_all); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt::files::forgetAllChecked();
    c.meanwhile();
    {
      AsAUser user;
      rt::DataFile f(PEOPLE);
      EXPECT_TRUE(f.open(c.mode)) << why();
      EXPECT_EQ(f.records(), static_cast<int64_t>(live));
      f.setKey(PEO_KEYNAME);
      size_t read = 0;
      while (f.next()) ++read;
      EXPECT_EQ(read, live);
    }
    c.after();
    EXPECT_TRUE(bytesOf("PEOPLE.KVD") == before);
  }
  rt::files::forgetAllChecked();
  rt::DataFile f(PEOPLE);
  ASSERT_TRUE(f.open()) << why();
  EXPECT_EQ(storedCount("PEOPLE.KVD"), static_cast<int64_t>(live));
}

// The count a repair relies on moves with every add and delete, alone or in a transaction,
// and not with one refused or rolled back.
TEST_F(RepairCases, TheFilesCountFollowsEveryAddAndDelete) {
  rt::DataFile f(PEOPLE);
  ASSERT_TRUE(f.create());
  ASSERT_TRUE(f.open());
  const auto expectCount = [&](const char* after) {
    EXPECT_EQ(storedCount("PEOPLE.KVD"), f.records()) << after;
    EXPECT_FALSE(rt::transactionFile()) << after;
  };
  for (int n = 1; n <= 5; ++n) {
    fillPerson(f.rec, n);
    ASSERT_TRUE(f.add()) << why();
  }
  expectCount("adds alone");
  fillPerson(f.rec, 3);  // the number's key is unique
  EXPECT_FALSE(f.add());
  EXPECT_EQ(rt::errorCode(), rt::kDuplicateKey);
  expectCount("a refused add");
  ASSERT_TRUE(f.getByPointer(2));
  ASSERT_TRUE(f.erase());
  expectCount("a delete alone");
  {
    rt::DataFile other(PEOPLE);  // as another station's
    ASSERT_TRUE(other.open()) << why();
    ASSERT_TRUE(f.getByPointer(3));
    ASSERT_TRUE(other.getByPointer(3));
    ASSERT_TRUE(other.erase()) << why();
    EXPECT_FALSE(f.erase());
    EXPECT_EQ(rt::errorCode(), rt::kRecordNotAvailable);
  }
  expectCount("a delete of a record deleted meanwhile");
  for (bool commit : {false, true}) {
    ASSERT_TRUE(rt::beginTransaction(f, 2));
    fillPerson(f.rec, commit ? 7 : 6);
    ASSERT_TRUE(f.add());
    ASSERT_TRUE(f.getByPointer(commit ? 4 : 1));
    ASSERT_TRUE(f.erase());
    ASSERT_TRUE(commit ? rt::commitTransaction() : rt::rollbackTransaction());
    expectCount(commit ? "a transaction committed" : "a transaction rolled back");
  }
  ASSERT_TRUE(f.empty());
  expectCount("emptied");
  EXPECT_EQ(f.records(), 0);
}

// Records a transaction wrote and then rolled back, on pages it took from the free ones,
// never come back in a repair that cannot tell free pages from others (the first page
// gone); nor do those that the pages freed by deletions held.
TEST_F(RepairCases, WhatWasRolledBackNeverComesBack) {
  makePeople(kPeople);
  {
    rt::DataFile f(PEOPLE);
    ASSERT_TRUE(f.open()) << why();
    ASSERT_TRUE(rt::beginTransaction(f, 2));
    for (int id = 1000; id < 2500; ++id) {
      ASSERT_TRUE(f.getByPointer(id));
      ASSERT_TRUE(f.erase());
    }
    ASSERT_TRUE(rt::commitTransaction());
    ASSERT_TRUE(rt::beginTransaction(f, 2));
    for (int n = 0; n < 1000; ++n) {
      fillPerson(f.rec, kPeople + 1 + n);
      f.rec.setBlob(PEO_PICTURE, std::string(3000, 'r'));
      ASSERT_TRUE(f.add()) << why();
    }
    ASSERT_TRUE(rt::rollbackTransaction());
    for (int n = 0; n < 10; ++n) {
      fillPerson(f.rec, kPeople + 5000 + n);
      ASSERT_TRUE(f.add()) << why();
    }
  }
  const std::map<int64_t, Stored> live = storedRows("PEOPLE.KVD");
  rt::RepairReport r;
  const std::set<int64_t> kept = keptAfterTheFirstPageIsLost(r);
  std::set<int64_t> liveIds;
  for (const auto& e : live) liveIds.insert(e.first);
  EXPECT_EQ(kept, liveIds);
  EXPECT_EQ(storedRows("PEOPLE.KVD"), live);
  EXPECT_FALSE(r.countLost);
  EXPECT_EQ(r.unreadable, 0);
}
