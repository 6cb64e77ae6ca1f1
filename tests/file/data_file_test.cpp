// Keyed files in one process: opening and its errors, key order, direct reads, positions,
// writes, change detection between threads, transactions, locks and bulk operations.
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "runtime/file/checked_files.h"
#include "runtime/file/key_codec.h"
#include "runtime/file/schema.h"
#include "runtime/file/sqlite_db.h"
#include "runtime/file/thread_files.h"
#include "runtime/file/transaction.h"
#include "runtime/value/text.h"
#include "tests/file/file_fixture.h"

using namespace fixture;

namespace {

// Drives rt::DataFile against real files on disk, each test starting from a newly created, empty
// and open file of people. Records go in through the buffer `f.rec`, and scans are drained into
// lists of names that are compared with the expected order. A failing call returns false and
// leaves its reason in rt::errorCode, which has to be read before another call on the layer
// replaces it. Other stations are played by a second instance, by another thread's own instance,
// or by raw SQL on a separate connection.
class DataFileTest : public InFolder {
 protected:
  void SetUp() override {
    InFolder::SetUp();
    ASSERT_TRUE(f.create()) << why();
    ASSERT_TRUE(f.open()) << why();
  }
  // The rollback comes before the close, because closing a file ends its transaction by keeping
  // what it wrote.
  void TearDown() override {
    if (rt::transactionFile()) rt::rollbackTransaction();
    f.close();
    InFolder::TearDown();
  }

  // Returns the new record's pointer. A failure is reported with EXPECT because ASSERT cannot be
  // used in a function that returns a value. Number 0 and code 0, the defaults, are blank values
  // that the optional keys leave out, so many such records can be added without a duplicate.
  int32_t add(std::string_view name, std::string_view city = "", int number = 0, int code = 0) {
    setPerson(f.rec, name, city, number, code);
    EXPECT_TRUE(f.add()) << why();
    return f.pointer();
  }

  // Every name that `read` delivers until it fails, and the code it failed with.
  std::vector<std::string> drain(const std::function<bool()>& read) {
    // A read that fails for another reason than the end of the records also stops the loop, so the
    // code is checked: a scan cut short by an error must not pass for a short file.
    std::vector<std::string> out;
    while (read()) out.push_back(nameOf(f.rec));
    EXPECT_EQ(rt::errorCode(), rt::kRecordNotAvailable);
    return out;
  }
  // Both walks start where the scan stands and leave it at its end. The caller sets the order or
  // position first, and again before a second walk.
  std::vector<std::string> forward() { return drain([&] { return f.next(); }); }
  std::vector<std::string> backward() { return drain([&] { return f.previous(); }); }

  // Runs SQL on the file behind the layer's back.
  void rawSql(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(f.diskName().c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
  }

  rt::DataFile f{PEOPLE};
};

using Names = std::vector<std::string>;

TEST_F(DataFileTest, ErrorTextsAreTheRuntimesOwn) {
  const std::pair<int, const char*> cases[] = {
      {2, "File Not Found"},
      {32, "File Is Already Locked"},
      {33, "Record Not Available"},
      {40, "Creates Duplicate Key"},
      {46, "Key File Must Be Rebuilt"},
      {47, "Invalid Record Declaration"},
      {48, "Unable To Log Transaction"},
      {52, "File Already Open"},
      {56, "LOGOUT Already Active"},
      {89, "Record Changed By Another Station"},
      {90, "File System Error"},
      {91, "LOGOUT Not Active"},
  };
  for (auto [code, text] : cases) {
    rt::setError(code);
    EXPECT_EQ(rt::errorCode(), code);
    EXPECT_EQ(rt::errorText(), text);
  }
  rt::clearError();
  EXPECT_EQ(rt::errorCode(), 0);
  EXPECT_EQ(rt::errorText(), "");
}

TEST_F(DataFileTest, NamesOnDiskAndInWarnings) {
  EXPECT_EQ(f.diskName(), "PEOPLE.KVD");
  EXPECT_EQ(f.name(), "PEOPLE");
  // The last member gives the disk name outright. It comes back unchanged from both calls, whereas
  // PEOPLE has the ending on disk only.
  static constexpr rt::Layout tagLike{"TAGS", "TAG", 45, kPeopleFields, kPeopleKeys, kPeopleMemos,
                                      kPeopleBlobs, true, "TagFile_.KVD"};
  rt::DataFile tags(tagLike);
  EXPECT_EQ(tags.diskName(), "TagFile_.KVD");
  EXPECT_EQ(tags.name(), "TagFile_.KVD");
}

TEST_F(DataFileTest, OpeningReportsWhatIsWrongWithTheFile) {
  add("Someone", "Paris", 1);
  f.close();
  struct Case {
    const char* what;
    std::function<void()> damage;
    const rt::Layout* layout;
    int code;
  };
  const std::string path = f.diskName();
  auto writeBytes = [&](const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  };
  std::string random(8192, '\0');
  // The filler is the same on every run: the first bytes are 13 and (7919 + 13) % 251 = 151.
  for (size_t i = 0; i < random.size(); ++i) random[i] = static_cast<char>((i * 7919 + 13) % 251);
  const Case cases[] = {
      {"a file of this layout", [] {}, &PEOPLE, 0},
      {"another layout", [] {}, &PEOPLE_OTHER, 47},
      {"random bytes", [&] { writeBytes(random); }, &PEOPLE, 90},
      // What a station finds when another has just created the file and not yet made
      // its tables: it is created again (below), never refused as another layout.
      {"an empty file", [&] { writeBytes(""); }, &PEOPLE, 2},
      {"a folder in its place",
       [&] {
         std::filesystem::remove(path);
         std::filesystem::create_directory(path);
       },
       &PEOPLE, 90},
      {"no file", [&] { std::filesystem::remove_all(path); }, &PEOPLE, 2},
  };
  // The cases share one path and run in order: each damages what the one before left there. The
  // empty file is created anew at the end of its round, the folder then takes that file's place,
  // and the last case removes the folder.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.damage();
    rt::DataFile g(*c.layout);
    EXPECT_EQ(g.open(), c.code == 0);
    EXPECT_EQ(rt::errorCode(), c.code) << why();
    // Code 90 covers many causes, so the layer must also give the underlying error's own code and
    // text.
    if (c.code == 90) {
      EXPECT_FALSE(rt::fileErrorCode().empty());
      EXPECT_FALSE(rt::fileErrorText().empty());
    }
    EXPECT_EQ(g.isOpen(), c.code == 0);
    // Not found is the one failure a program answers by creating the file, so creating must work
    // both over an empty file and where there is none.
    if (c.code == 2) {
      EXPECT_TRUE(g.create()) << why();
      ASSERT_TRUE(g.open()) << why();
      EXPECT_EQ(g.records(), 0);
      g.close();
    }
  }
}

TEST_F(DataFileTest, ATruncatedFileGivesAClearErrorNeverACrash) {
  for (int i = 0; i < 300; ++i) add("Name" + std::to_string(i), "City", i + 1);
  f.close();
  const auto full = std::filesystem::file_size(f.diskName());
  // The sizes go down because each cut is made to the file the previous round left, not to a fresh
  // copy.
  for (auto size : {full / 2, full / 4, uintmax_t{4096}, uintmax_t{100}}) {
    SCOPED_TRACE(size);
    std::filesystem::resize_file(f.diskName(), size);
    rt::DataFile g(PEOPLE);
    if (g.open()) {
      // What opens must fail cleanly on reading what is gone.
      g.setKey(PEO_KEYNAME);
      // The loop may deliver some records before it meets the missing pages. It must end, and with
      // an error code set.
      while (g.next()) {
      }
      EXPECT_NE(rt::errorCode(), 0);
    } else {
      // Which of the three codes comes depends on what the cut took away: the file may be
      // unreadable, its keys incomplete, or its layout no longer recognised.
      EXPECT_TRUE(rt::errorCode() == 90 || rt::errorCode() == 46 || rt::errorCode() == 47) << why();
    }
  }
}

TEST_F(DataFileTest, OpenTwiceIs52AndCreateKeepsAnExistingFile) {
  add("Kept");
  EXPECT_FALSE(f.open());
  EXPECT_EQ(rt::errorCode(), 52);
  EXPECT_FALSE(f.create());
  EXPECT_EQ(rt::errorCode(), 52);
  f.close();
  // With the file closed, creating over a file of the same layout succeeds without touching it:
  // the record added above is still counted.
  EXPECT_TRUE(f.create()) << why();
  ASSERT_TRUE(f.open());
  EXPECT_EQ(f.records(), 1);
  f.close();
  rt::DataFile other(PEOPLE_OTHER);
  // The other layout shares the disk name, so this call meets the existing file and must refuse it
  // instead of replacing it.
  EXPECT_FALSE(other.create());
  EXPECT_EQ(rt::errorCode(), 47);
}

TEST_F(DataFileTest, ReadOnlyOpenReadsButDoesNotWrite) {
  add("Ro");
  f.close();
  ASSERT_TRUE(f.open(rt::kReadOnlyDenyNone)) << why();
  f.setFileOrder();
  EXPECT_EQ(forward(), Names{"Ro"});
  f.rec.setString(PEO_NAME, "Changed");
  // The refusal comes from the write itself, as a file system error; the open and the reads before
  // it succeeded.
  EXPECT_FALSE(f.add());
  EXPECT_EQ(rt::errorCode(), 90);
}

TEST_F(DataFileTest, TextKeysIgnoreCaseThroughTheCodePageAndTrailingBlanks) {
  add("\xE9mile", "", 1);  // émile
  add("Zo\xEB", "", 2);    // Zoë
  add("adam", "", 3);
  add("ADAM  ", "", 4);
  add("Bob", "", 5);

  f.setKey(PEO_KEYNAME);
  // Capitals of the code page: É (0xC9) sorts after Z; duplicates keep pointer order.
  EXPECT_EQ(forward(), (Names{"adam", "ADAM", "Bob", "Zo\xEB", "\xE9mile"}));

  // The number tells which record must be found, and 0 marks a name that must not be: "Bobby"
  // starts like "Bob", but a direct read takes whole values only.
  const std::pair<const char*, int> lookups[] = {
      {"\xC9MILE", 1}, {"\xE9MILE   ", 1}, {"zO\xCB", 2}, {"Adam", 3}, {"bob ", 5}, {"Bobby", 0}};
  for (auto [name, number] : lookups) {
    SCOPED_TRACE(name);
    // The buffer is emptied first, so the number checked below can only come from the record that
    // was read.
    f.rec.clear();
    f.rec.setString(PEO_NAME, name);
    EXPECT_EQ(f.get(PEO_KEYNAME), number != 0);
    if (number) EXPECT_EQ(f.rec.getInt(PEO_NUMBER), number);
    else EXPECT_EQ(rt::errorCode(), 33);
  }
}

TEST_F(DataFileTest, DescendingComponentsAndNumbersOrderByValue) {
  add("a", "Rome", 5);
  add("b", "Oslo", -7);
  add("c", "Rome", 12);
  add("d", "Oslo", 300);
  add("e", "rome", -1);
  // "rome" counts as the same city as "Rome", so e with -1 closes that group after 12 and 5. In
  // Oslo, 300 comes before -7.
  f.setKey(PEO_KEYCITY);
  // City ascending, number descending within the city.
  EXPECT_EQ(forward(), (Names{"d", "b", "c", "a", "e"}));
  f.setKey(PEO_KEYNUMBER);
  EXPECT_EQ(forward(), (Names{"b", "e", "a", "c", "d"}));
  // Setting the key again takes the scan back to its start, from where reading backward begins at
  // the last record.
  f.setKey(PEO_KEYNUMBER);
  EXPECT_EQ(backward(), (Names{"d", "c", "a", "e", "b"}));
}

TEST_F(DataFileTest, DecimalComponentsOrderByValue) {
  const std::pair<const char*, const char*> amounts[] = {
      {"p", "12.5"}, {"q", "-3.25"}, {"r", "0.01"}, {"s", "-12.5"}, {"t", "99999.99"}};
  for (auto [name, amount] : amounts) {
    // Number 0 keeps the five records out of the unique number key, where equal numbers would
    // collide. Code 1 puts them all into the code key, and as the codes are equal the amount alone
    // decides the order.
    setPerson(f.rec, name, "", 0, 1);
    ASSERT_TRUE(f.rec.setDecimal(PEO_AMOUNT, rt::Decimal::read(amount)));
    ASSERT_TRUE(f.add()) << why();
  }
  f.setKey(PEO_KEYCODE);
  EXPECT_EQ(forward(), (Names{"s", "q", "r", "p", "t"}));
}

TEST_F(DataFileTest, OptionalKeysLeaveOutBlankRecordsAndUniqueKeysRefuseDuplicates) {
  int32_t zero = add("zero1", "", 0);
  add("zero2", "", 0);  // a unique optional key takes many zeros
  add("one", "", 1);
  // The buffer is filled by hand here, since the helper expects its add to succeed.
  setPerson(f.rec, "again", "", 1);
  EXPECT_FALSE(f.add());
  EXPECT_EQ(rt::errorCode(), 40);
  EXPECT_EQ(rt::duplicateKeyLabel(), "PEO:KEYNUMBER");
  f.setKey(PEO_KEYNUMBER);
  EXPECT_EQ(forward(), Names{"one"});
  // The two records with number 0 are missing from the key's scan but still count as records of
  // the file.
  EXPECT_EQ(f.records(), 3);
  // A blank key is not looked up at all.
  setPerson(f.rec, "", "", 0);
  EXPECT_FALSE(f.get(PEO_KEYNUMBER));
  EXPECT_EQ(rt::errorCode(), 33);

  // A put that would duplicate is refused the same way and changes nothing.
  ASSERT_TRUE(f.getByPointer(zero));
  EXPECT_FALSE(f.wouldDuplicate(PEO_KEYNUMBER)) << "blank: not in the key";
  f.rec.setInt(PEO_NUMBER, 1);
  // The test is made with the values in the buffer, before anything is written: number 1 already
  // belongs to "one".
  EXPECT_TRUE(f.wouldDuplicate(PEO_KEYNUMBER));
  EXPECT_FALSE(f.put());
  EXPECT_EQ(rt::errorCode(), 40);
  EXPECT_EQ(rt::duplicateKeyLabel(), "PEO:KEYNUMBER");
  // The refused put leaves 1 in the buffer, so only a fresh read shows that the file still holds
  // 0.
  ASSERT_TRUE(f.getByPointer(zero));
  EXPECT_EQ(f.rec.getInt(PEO_NUMBER), 0);
}

TEST_F(DataFileTest, SetToKeyValuesStartsAtTheFirstRecordNotBelow) {
  int32_t p1 = add("Baker", "", 1);
  int32_t p2 = add("baker", "", 2);
  add("Able", "", 3);
  add("Cole", "", 4);
  struct Case {
    const char* name;
    int32_t pointer;
    Names forward, backward;
  };
  // Pointer 0 starts ahead of every record with an equal key: from "Baker" forward gives both
  // bakers, backward only Able. With p2 the start is that record itself, which is then read first
  // in either direction. A name that is not in the file starts between its neighbours, so "Bz"
  // gives Cole forward and baker backward.
  const Case cases[] = {
      {"Baker", 0, {"Baker", "baker", "Cole"}, {"Able"}},
      {"BAKER", p2, {"baker", "Cole"}, {"baker", "Baker", "Able"}},
      {"Bak", 0, {"Baker", "baker", "Cole"}, {"Able"}},
      {"Bz", 0, {"Cole"}, {"baker", "Baker", "Able"}},
      {"Zed", 0, {}, {"Cole", "baker", "Baker", "Able"}},
      {"", 0, {"Able", "Baker", "baker", "Cole"}, {}},
  };
  (void)p1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.rec.clear();
    f.rec.setString(PEO_NAME, c.name);
    f.setKeyValues(PEO_KEYNAME, c.pointer);
    EXPECT_EQ(forward(), c.forward);
    f.rec.clear();
    f.rec.setString(PEO_NAME, c.name);
    // The forward walk has moved the scan and overwritten the buffer, so both are set again for
    // the backward one.
    f.setKeyValues(PEO_KEYNAME, c.pointer);
    EXPECT_EQ(backward(), c.backward);
  }
}

TEST_F(DataFileTest, FileOrderIsTheOrderOfAddingAndPreviousFromTheStartReadsTheLast) {
  add("c");
  add("a");
  add("b");
  f.setFileOrder();
  EXPECT_EQ(forward(), (Names{"c", "a", "b"}));
  f.setFileOrder();
  ASSERT_TRUE(f.previous());
  EXPECT_EQ(nameOf(f.rec), "b");
  // Past the end the scan stays put: 33 again, nothing read.
  f.setFileOrder();
  EXPECT_EQ(forward().size(), 3u);
  EXPECT_FALSE(f.next());
  EXPECT_EQ(rt::errorCode(), 33);
}

TEST_F(DataFileTest, PointersAreNeverReused) {
  std::vector<int32_t> ptrs;
  for (const char* n : {"a", "b", "c"}) ptrs.push_back(add(n));
  EXPECT_TRUE(ptrs[0] > 0 && ptrs[0] < ptrs[1] && ptrs[1] < ptrs[2]);
  ASSERT_TRUE(f.getByPointer(ptrs[2]));
  // The record with the highest pointer is the telling one to delete: counting on from the highest
  // pointer still in use would hand its number out again.
  ASSERT_TRUE(f.erase());
  EXPECT_EQ(f.pointer(), 0);
  int32_t next = add("d");
  EXPECT_GT(next, ptrs[2]);
  // Not after emptying the file, nor after closing and reopening it.
  ASSERT_TRUE(f.lock(1));
  ASSERT_TRUE(f.empty()) << why();
  f.unlock();
  EXPECT_EQ(f.records(), 0);
  f.close();
  ASSERT_TRUE(f.open());
  // The file is empty and newly opened, so the last pointer given out must be kept in the file,
  // not worked out from its records or held in memory.
  EXPECT_GT(add("e"), next);
  EXPECT_FALSE(f.getByPointer(ptrs[2]));
  EXPECT_EQ(rt::errorCode(), 33);
}

TEST_F(DataFileTest, RegetReadsExactlyThePositionedRecordOrFails) {
  add("Same", "", 1);
  int32_t mid = add("Same", "", 2);
  add("Same", "", 3);
  ASSERT_TRUE(f.getByPointer(mid));
  // Three records share this name, so the position has to carry more than the key's value to lead
  // back to the middle one.
  const std::string pos = f.position(PEO_KEYNAME);
  EXPECT_LE(pos.size(), 512u);
  f.rec.clear();
  ASSERT_TRUE(f.reget(pos));
  EXPECT_EQ(f.rec.getInt(PEO_NUMBER), 2);
  ASSERT_TRUE(f.erase());
  f.rec.clear();
  // The other two records have the same key value, yet neither may stand in for the deleted one.
  EXPECT_FALSE(f.reget(pos));
  EXPECT_EQ(rt::errorCode(), 33);
  const char* bad[] = {"", "garbage", "P1|0|abc|=x", "P1|99|1|=x"};
  for (const char* b : bad) {
    SCOPED_TRACE(b);
    // A reset accepts a position whose record is gone, but text that is no valid position must be
    // refused.
    EXPECT_FALSE(f.reset(PEO_KEYNAME, b));
    EXPECT_EQ(rt::errorCode(), 33);
  }
}

TEST_F(DataFileTest, ResetReturnsThePositionedRecordOrItsNeighbour) {
  add("a", "", 1);
  int32_t b1 = add("b", "", 2);
  add("b", "", 3);
  add("c", "", 4);
  ASSERT_TRUE(f.getByPointer(b1));
  const std::string pos = f.position(PEO_KEYNAME);
  // A reset stops at the record without reading it: the next read in either direction delivers
  // that record first, so b1 appears in the forward and the backward list.
  ASSERT_TRUE(f.reset(PEO_KEYNAME, pos));
  EXPECT_EQ(forward(), (Names{"b", "b", "c"}));
  ASSERT_TRUE(f.reset(PEO_KEYNAME, pos));
  EXPECT_EQ(backward(), (Names{"b", "a"}));
  ASSERT_TRUE(f.getByPointer(b1));
  ASSERT_TRUE(f.erase());
  // With its record deleted, the position still marks the gap: next gives the second b, number 3,
  // and previous gives a, number 1.
  ASSERT_TRUE(f.reset(PEO_KEYNAME, pos));
  ASSERT_TRUE(f.next());
  EXPECT_EQ(f.rec.getInt(PEO_NUMBER), 3);
  ASSERT_TRUE(f.reset(PEO_KEYNAME, pos));
  ASSERT_TRUE(f.previous());
  EXPECT_EQ(f.rec.getInt(PEO_NUMBER), 1);
  // File order positions work alike.
  ASSERT_TRUE(f.getByPointer(b1 + 1));
  // Without a key the position is one in file order. It is taken at the second b, whose pointer
  // follows b1 directly, so the walk below gives b and c.
  const std::string filePos = f.position();
  ASSERT_TRUE(f.reset(filePos));
  EXPECT_EQ(forward(), (Names{"b", "c"}));
}

TEST_F(DataFileTest, AScanGoesOnFromTheRecordItReadWhenItsKeyChangesOrItIsDeleted) {
  for (const char* n : {"a", "b", "c", "d", "e"}) add(n);
  f.setKey(PEO_KEYNAME);
  Names seen;
  // The scan goes on from the key value it read, not from where the record is now. After "b"
  // becomes "zz" it still reads "c", and meets the same record again at the end. "d" becomes "0",
  // a place already passed, so it is not met twice.
  while (f.next()) {
    std::string n = nameOf(f.rec);
    seen.push_back(n);
    if (n == "b") {
      f.rec.setString(PEO_NAME, "zz");  // moves behind the scan
      ASSERT_TRUE(f.put());
    } else if (n == "c") {
      ASSERT_TRUE(f.erase());
    } else if (n == "d") {
      f.rec.setString(PEO_NAME, "0");  // moves before the scan
      ASSERT_TRUE(f.put());
    }
  }
  EXPECT_EQ(seen, (Names{"a", "b", "c", "d", "e", "zz"}));
  f.setKey(PEO_KEYNAME);
  EXPECT_EQ(forward(), (Names{"0", "a", "e", "zz"}));
}

TEST_F(DataFileTest, MemosAndBlobsTravelWithTheRecord) {
  // The length is given because the bytes contain zeros: built from the literal alone, the string
  // would end before its first byte.
  std::string blob("\x00\x01\xff binary\x00", 11);
  setPerson(f.rec, "m", "", 1);
  f.rec.setMemo(PEO_NOTES, "Line one\r\nLine two \xA3");
  f.rec.setBlob(PEO_PICTURE, blob);
  ASSERT_TRUE(f.add());
  int32_t p = f.pointer();
  f.rec.clear();
  ASSERT_TRUE(f.getByPointer(p));
  EXPECT_EQ(f.rec.memo(PEO_NOTES), "Line one\r\nLine two \xA3");
  EXPECT_EQ(f.rec.blob(PEO_PICTURE), blob);
  // Only the picture is changed. The put must store it as empty and still keep the memo that was
  // read with the record.
  f.rec.setBlob(PEO_PICTURE, "");
  ASSERT_TRUE(f.put());
  ASSERT_TRUE(f.getByPointer(p));
  EXPECT_EQ(f.rec.blob(PEO_PICTURE), "");
  EXPECT_EQ(f.rec.memo(PEO_NOTES), "Line one\r\nLine two \xA3");
}

// A reader that knows where its key range ends says so of the first row past it: what is
// read ahead stops there, and a read after it goes on with the rows beyond.
TEST_F(DataFileTest, AReadAheadEndsAtTheRowItsTestCallsTheLast) {
  for (const char* n : {"a", "b", "c", "d", "e", "f", "g"}) add(n);
  const auto rows = [] { return rt::rowsReadFrom(PEOPLE.label); };
  // The verdict names the row as the last one wanted, but does not hide it: "d" is the first name
  // above "c", and the scan still delivers it.
  const rt::RowTest throughC = [](const rt::Record& r) { return rt::Verdict{.last = nameOf(r) > "c"}; };
  f.readAhead(32);
  f.setKey(PEO_KEYNAME);
  const int64_t before = rows();
  Names seen;
  while (f.next(throughC)) {
    seen.push_back(nameOf(f.rec));
    if (seen.back() > "c") break;
  }
  EXPECT_EQ(seen, (Names{"a", "b", "c", "d"}));
  // Up to 32 rows could have been read ahead, but the count stops at a, b, c and d.
  EXPECT_EQ(rows() - before, 4);
  // Each later name is above "c" too, so the test calls every one of them the last. The reads must
  // go on all the same until the file ends.
  EXPECT_EQ(drain([&] { return f.next(throughC); }), (Names{"e", "f", "g"}));
  f.readAhead(0);
}

// A read row's storage passes from record to record: a stored image shorter than the
// record (written before fields were added) must read with the rest zero, never with what
// an earlier record left there, however the rows are read.
TEST_F(DataFileTest, AShortStoredImageReadsZeroBeyondItsEnd) {
  for (int i = 1; i <= 5; ++i) add("n" + std::to_string(i), "city" + std::to_string(i), i, i);
  // The third record's image ends inside the city.
  rawSql("UPDATE records SET rec = substr(rec, 1, 22) WHERE id = 3");
  // Checks the record just read. Of "city3" only "ci" lies within the 22 bytes kept, so every byte
  // from 22 on must be zero. The neighbours are compared with their full padded city, to show that
  // the short row does not spoil them either.
  const auto check = [&] {
    const std::string name = nameOf(f.rec);
    if (name != "n3") {
      EXPECT_EQ(f.rec.getString(PEO_CITY), rt::padTo("city" + name.substr(1), PEO_CITY.size)) << name;
      return;
    }
    EXPECT_EQ(f.rec.getString(PEO_CITY).substr(0, 2), "ci");
    for (size_t b = 22; b < f.rec.size(); ++b) EXPECT_EQ(f.rec.bytes()[b], 0) << "byte " << b;
  };
  // Eight walks cover both ways of fetching, both orders and both directions. The direction
  // matters because the row read just before n3 is n2 one way and n4 the other, and either could
  // leave its bytes behind.
  for (const size_t ahead : {size_t{0}, size_t{32}}) {
    SCOPED_TRACE(ahead ? "read ahead" : "row by row");
    f.readAhead(ahead);
    for (const bool keyed : {false, true}) {
      for (const int dir : {+1, -1}) {
        if (keyed) f.setKey(PEO_KEYNAME);
        else f.setFileOrder();
        int read = 0;
        while (dir > 0 ? f.next() : f.previous()) {
          check();
          ++read;
        }
        EXPECT_EQ(read, 5);
      }
    }
  }
}

TEST_F(DataFileTest, CountsAndCommands) {
  EXPECT_EQ(f.records(), 0);
  for (int i = 0; i < 7; ++i) add("n", "", i + 1);
  EXPECT_EQ(f.records(), 7);
  // The size counts record images of 45 bytes each, 315 for seven, and not the length of the file
  // on disk.
  EXPECT_EQ(f.bytes(), 7 * 45);
  for (const char* cmd : {"QUICKSCAN=on", "QUICKSCAN=off", "quickscan=ON", "Recover=1"}) {
    SCOPED_TRACE(cmd);
    f.send(cmd);
    EXPECT_EQ(rt::errorCode(), 0);
  }
  EXPECT_EQ(f.send("Recover=1"), "1");
}

// The count is kept between calls while nothing is written: each kind of change, this
// instance's own or another connection's, makes it count again.
TEST_F(DataFileTest, TheRecordCountFollowsEveryChange) {
  for (int i = 1; i <= 3; ++i) add("n" + std::to_string(i));
  EXPECT_EQ(f.records(), 3);
  // The repeated call lets the kept count answer, so the delete through another connection that
  // follows meets a count that is already out of date.
  EXPECT_EQ(f.records(), 3);
  rawSql("DELETE FROM records WHERE id = 1");
  EXPECT_EQ(f.records(), 2);
  add("n4");
  EXPECT_EQ(f.records(), 3);
  ASSERT_TRUE(rt::beginTransaction(f));
  add("n5");
  // Inside the transaction the instance counts its own uncommitted record. The rollback must then
  // drop that count as well as the record.
  EXPECT_EQ(f.records(), 4);
  ASSERT_TRUE(rt::rollbackTransaction());
  EXPECT_EQ(f.records(), 3);
  ASSERT_TRUE(f.getByPointer(2));
  ASSERT_TRUE(f.erase());
  EXPECT_EQ(f.records(), 2);
  ASSERT_TRUE(f.empty());
  EXPECT_EQ(f.records(), 0);
}

TEST_F(DataFileTest, OperationsWithoutACurrentRecordOrOpenFileFailCleanly) {
  // Nothing has been read or added yet, so put and erase have no current record to work on.
  const std::pair<const char*, std::function<bool()>> ops[] = {
      {"put", [&] { return f.put(); }},
      {"erase", [&] { return f.erase(); }},
      {"pointer 0", [&] { return f.getByPointer(0); }},
      {"pointer -1", [&] { return f.getByPointer(-1); }},
  };
  for (const auto& [what, op] : ops) {
    SCOPED_TRACE(what);
    EXPECT_FALSE(op());
    EXPECT_EQ(rt::errorCode(), 33);
  }
  f.close();
  EXPECT_FALSE(f.next());
  EXPECT_FALSE(f.add());
  EXPECT_NE(rt::errorCode(), 0);
}

TEST_F(DataFileTest, WatchDetectsAnotherThreadsWriteAndLeavesItsVersion) {
  int32_t p = add("Original", "", 1);
  // The watch is set before the read: the put later compares the record in the file with the
  // version that read found.
  f.watch();
  ASSERT_TRUE(f.getByPointer(p));
  // The thread is joined before this station's put, so the other write has surely been made by
  // then.
  std::thread([p] {
    rt::DataFile& mine = rt::threadFile(PEOPLE);
    ASSERT_TRUE(mine.open()) << why();
    ASSERT_TRUE(mine.getByPointer(p));
    mine.rec.setString(PEO_CITY, "TheirCity");
    ASSERT_TRUE(mine.put()) << why();
  }).join();  // the thread's end closes its file
  f.rec.setString(PEO_CITY, "MyCity");
  EXPECT_FALSE(f.put());
  EXPECT_EQ(rt::errorCode(), 89);
  // Watch again and re-read: the other version, and now this station may write.
  f.watch();
  ASSERT_TRUE(f.getByPointer(p));
  EXPECT_EQ(rt::trim(f.rec.getString(PEO_CITY)), "TheirCity");
  f.rec.setString(PEO_CITY, "MyCity");
  EXPECT_TRUE(f.put()) << why();
  // No new watch or read comes between the two puts, so the first one must take over the version
  // it wrote itself.
  f.rec.setString(PEO_CITY, "MyCity2");
  EXPECT_TRUE(f.put()) << "a station's own writes do not count as changes";
  // A record deleted meanwhile is not there to write.
  f.watch();
  ASSERT_TRUE(f.getByPointer(p));
  std::thread([p] {
    rt::DataFile& mine = rt::threadFile(PEOPLE);
    ASSERT_TRUE(mine.open());
    ASSERT_TRUE(mine.getByPointer(p));
    ASSERT_TRUE(mine.erase());
  }).join();
  // The watch is still set, but a record that is gone gives 33 and not 89: there is no other
  // version to read again.
  EXPECT_FALSE(f.put());
  EXPECT_EQ(rt::errorCode(), 33);
}

TEST_F(DataFileTest, WithoutWatchTheLastWriteWins) {
  int32_t p = add("Original");
  ASSERT_TRUE(f.getByPointer(p));
  std::thread([p] {
    rt::DataFile& mine = rt::threadFile(PEOPLE);
    ASSERT_TRUE(mine.open());
    ASSERT_TRUE(mine.getByPointer(p));
    mine.rec.setString(PEO_CITY, "Theirs");
    ASSERT_TRUE(mine.put());
  }).join();
  f.rec.setString(PEO_CITY, "Mine");
  // The other thread's city is overwritten without an error, because no watch asked for the
  // comparison.
  EXPECT_TRUE(f.put());
}

// A rewrite writes the entries of the keys whose values changed and no others; every key
// still finds the record, here and at another station, and the file's keys agree with
// its records. A key another station changed since this one read the record is set back
// with the rest of the record, as a rewrite of every key would.
TEST_F(DataFileTest, APutRewritesOnlyTheKeysWhoseValuesChanged) {
  const int32_t p = add("Ann", "Paris", 7);
  add("Other", "Rome", 8);
  struct Case {
    const char* what;
    std::function<void(rt::Record&)> change;
    // How many key entries the put may write, measured by the running counter of the file's label.
    int64_t keysWritten;
  };
  const Case cases[] = {
      {"nothing", [](rt::Record&) {}, 0},
      {"the memo alone", [](rt::Record& r) { r.setMemo(PEO_NOTES, "a note"); }, 0},
      {"only the case of the name, which no key tells apart", [](rt::Record& r) { r.setString(PEO_NAME, "ANN"); }, 0},
      {"the city", [](rt::Record& r) { r.setString(PEO_CITY, "Lyon"); }, 1},
      {"the number, in two keys", [](rt::Record& r) { r.setInt(PEO_NUMBER, 9); }, 2},
      {"the code, an optional key that was blank", [](rt::Record& r) { r.setInt(PEO_CODE, 5); }, 1},
      {"the code back to blank", [](rt::Record& r) { r.setInt(PEO_CODE, 0); }, 1},
      {"name and city", [](rt::Record& r) { r.setString(PEO_NAME, "Bea"); r.setString(PEO_CITY, "Nice"); }, 2},
  };
  rt::DataFile other(PEOPLE);
  ASSERT_TRUE(other.open()) << why();
  // The cases are cumulative: each changes the record as the one before left it, so the code goes
  // from 0 to 5 and back. The number 9 counts twice because it is in the number key and also
  // orders records within a city.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(f.getByPointer(p));
    c.change(f.rec);
    // The image is copied before the put, because the reads below overwrite both stations'
    // buffers.
    const std::string image(reinterpret_cast<const char*>(f.rec.bytes()), f.rec.size());
    const int64_t before = rt::keysWrittenTo(PEOPLE.label);
    ASSERT_TRUE(f.put()) << why();
    EXPECT_EQ(rt::keysWrittenTo(PEOPLE.label) - before, c.keysWritten);
    for (rt::DataFile* station : {&f, &other}) {
      for (const rt::Key* key : PEOPLE.keys) {
        SCOPED_TRACE(key->label);
        // A key that leaves blank records out has no entry for this image, so looking it up there
        // would fail rightly.
        if (rt::keys::leavesOut(*key, reinterpret_cast<const unsigned char*>(image.data()))) continue;
        // The whole image is copied in, which gives every key its components without naming them.
        // The read then replaces it with the stored record.
        std::memcpy(station->rec.bytes(), image.data(), image.size());
        ASSERT_TRUE(station->get(*key)) << why();
        EXPECT_EQ(station->pointer(), p);
      }
    }
  }
  // Another station renames the record after this one read it; this one's rewrite of the
  // city alone puts its own name back, and the other name finds nothing.
  ASSERT_TRUE(f.getByPointer(p));
  ASSERT_TRUE(other.getByPointer(p));
  other.rec.setString(PEO_NAME, "Theirs");
  ASSERT_TRUE(other.put()) << why();
  f.rec.setString(PEO_CITY, "Mine");
  // `f` changed only the city since its read, but the file's name key now stands under "Theirs".
  // The keys to rewrite must therefore be found against what the file holds, not against what `f`
  // read.
  ASSERT_TRUE(f.put()) << why();
  f.rec.clear();
  f.rec.setString(PEO_NAME, "Bea");
  ASSERT_TRUE(f.get(PEO_KEYNAME)) << why();
  EXPECT_EQ(rt::trim(f.rec.getString(PEO_CITY)), "Mine");
  f.rec.setString(PEO_NAME, "Theirs");
  EXPECT_FALSE(f.get(PEO_KEYNAME));
  other.close();
  f.close();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(f.diskName().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* check = nullptr;
  // SQLite's own check compares the indexes with the table and answers a single row "ok" when they
  // agree. It would show a stale entry that the lookups above did not happen to ask for.
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
  sqlite3_finalize(check);
  sqlite3_close(db);
}

TEST_F(DataFileTest, TransactionsCommitRollBackAndRefuseMisuse) {
  EXPECT_FALSE(rt::commitTransaction());
  EXPECT_EQ(rt::errorCode(), 91);
  EXPECT_FALSE(rt::rollbackTransaction());
  EXPECT_EQ(rt::errorCode(), 91);

  ASSERT_TRUE(rt::beginTransaction(f)) << why();
  // The refused second begin below must leave this transaction running, as the add and the
  // rollback after it rely on it.
  EXPECT_EQ(rt::transactionFile(), &f);
  EXPECT_FALSE(rt::beginTransaction(f));
  EXPECT_EQ(rt::errorCode(), 56);
  add("rolled back");
  ASSERT_TRUE(rt::rollbackTransaction());
  EXPECT_EQ(f.records(), 0);

  ASSERT_TRUE(rt::beginTransaction(f));
  add("kept");
  ASSERT_TRUE(rt::commitTransaction());
  EXPECT_EQ(rt::transactionFile(), nullptr);
  EXPECT_EQ(f.records(), 1);

  // Closing the file ends its transaction, keeping what it wrote.
  ASSERT_TRUE(rt::beginTransaction(f));
  add("kept too");
  f.close();
  EXPECT_EQ(rt::transactionFile(), nullptr);
  ASSERT_TRUE(f.open());
  EXPECT_EQ(f.records(), 2);

  rt::DataFile closed(PEOPLE_OTHER);
  EXPECT_FALSE(rt::beginTransaction(closed));
  EXPECT_EQ(rt::errorCode(), 48);
}

TEST_F(DataFileTest, AnotherThreadsTransactionMakesBeginWaitThenFailWith32) {
  // The two threads take turns by this number: 1 says the other thread holds its transaction, 2
  // tells it to let go.
  std::atomic<int> stage{0};
  std::thread other([&] {
    rt::DataFile& mine = rt::threadFile(PEOPLE);
    ASSERT_TRUE(mine.open());
    ASSERT_TRUE(rt::beginTransaction(mine));
    stage = 1;
    while (stage != 2) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    rt::rollbackTransaction();
  });
  while (stage != 1) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(rt::beginTransaction(f, 1));
  EXPECT_EQ(rt::errorCode(), 32);
  // The wait asked for is one second; the check allows 100 milliseconds less, for the tolerance of
  // the clocks.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
  // A wait of 0 tries once and fails at once, with the same code.
  EXPECT_FALSE(f.lock(0));
  EXPECT_EQ(rt::errorCode(), 32);
  stage = 2;
  other.join();
  // The same call succeeds once the holder has rolled back and its thread has ended, so the failed
  // attempts left nothing behind that blocks this station.
  EXPECT_TRUE(rt::beginTransaction(f, 1)) << why();
  EXPECT_TRUE(rt::commitTransaction());
}

TEST_F(DataFileTest, StreamModeWritesAtFlushAndLockHoldsOtherWritersOff) {
  ASSERT_TRUE(f.stream());
  for (int i = 0; i < 20; ++i) add("s", "", i + 1);
  rt::DataFile second(PEOPLE);  // a second instance behaves as another station would
  ASSERT_TRUE(second.open());
  // The twenty records are still held back by the stream, so another instance sees none of them
  // before the flush.
  EXPECT_EQ(second.records(), 0);
  ASSERT_TRUE(f.flush());
  EXPECT_EQ(second.records(), 20);

  ASSERT_TRUE(f.lock(1));
  setPerson(second.rec, "blocked", "", 99);
  EXPECT_FALSE(second.lock(0));
  EXPECT_EQ(rt::errorCode(), 32);
  // The lock keeps out other instances only: its holder can still stream, empty the file and
  // flush.
  ASSERT_TRUE(f.stream());
  ASSERT_TRUE(f.empty());
  ASSERT_TRUE(f.flush());
  f.unlock();
  EXPECT_EQ(second.records(), 0);
  // The buffer still holds the record filled in while the lock was on, and the add that had to
  // wait now goes through.
  EXPECT_TRUE(second.add()) << why();
}

TEST_F(DataFileTest, MissingOrDamagedKeysGive46AndBuildRepairsThem) {
  for (int i = 0; i < 50; ++i) add("n" + std::to_string(i), "c", i + 1);
  f.close();
  const std::pair<const char*, std::string> damages[] = {
      {"an index dropped", "DROP INDEX key1"},
      {"a unique index made plain", "DROP INDEX key2; CREATE INDEX key2 ON records(k2)"},
      {"a stored key that disagrees with its record",
       "UPDATE records SET k0 = x'00' WHERE id = (SELECT min(id) FROM records)"},
      {"keys written in an older form", "UPDATE meta SET value = '0' WHERE name = 'keys'"},
  };
  // Every round starts from the file the previous build repaired, so the damages do not add up.
  for (const auto& [what, sql] : damages) {
    SCOPED_TRACE(what);
    rawSql(sql);
    // A stored key changed behind the layer's back leaves the schema as it was: the open
    // stands for the first of a run, which checks the keys.
    rt::files::forgetAllChecked();
    EXPECT_FALSE(f.open());
    EXPECT_EQ(rt::errorCode(), 46) << why();
    // The build works on the closed file; the open that refused it with 46 left it closed.
    EXPECT_TRUE(f.build()) << why();
    ASSERT_TRUE(f.open()) << why();
    f.setKey(PEO_KEYNAME);
    EXPECT_EQ(forward().size(), 50u);
    f.rec.clear();
    // The records were numbered from 1, so number 7 belongs to "n6". Finding it shows that the
    // unique key works again, not only the name order read above.
    f.rec.setInt(PEO_NUMBER, 7);
    EXPECT_TRUE(f.get(PEO_KEYNUMBER));
    EXPECT_EQ(nameOf(f.rec), "n6");
    f.close();
  }
  // A build that meets duplicates in a unique key names it and changes nothing.
  rawSql("DROP INDEX key2; UPDATE records SET rec = (SELECT rec FROM records WHERE id = 1) WHERE id = 2");
  // Record 2 now has record 1's image, so both carry number 1. The plain SQL could do this because
  // it changed the record without its stored keys; the build derives the keys from the records and
  // meets the duplicate.
  EXPECT_FALSE(f.build());
  EXPECT_EQ(rt::errorCode(), 40);
  EXPECT_EQ(rt::duplicateKeyLabel(), "PEO:KEYNUMBER");
}

TEST_F(DataFileTest, AFileIsCheckedOnceUntilItsSchemaChangesItIsReplacedOrDamageIsNoted) {
  for (int i = 0; i < 30; ++i) add("n" + std::to_string(i), "c", i + 1);
  f.close();
  rt::files::forgetAllChecked();  // as at the start of a run
  // Both counters only run on, so every check below compares the difference since a noted value.
  int64_t checks = rt::files::schemaChecks();
  // What a list does: opens the file, reads its first page, closes it.
  const auto openAndReadAPage = [&] {
    ASSERT_TRUE(f.open()) << why();
    f.setKey(PEO_KEYNAME);
    // Twenty of the thirty records are read, so the page never meets the end of the file.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(f.next()) << why();
    f.close();
  };
  openAndReadAPage();
  EXPECT_EQ(rt::files::schemaChecks() - checks, 1) << "the first opening in a run";
  checks = rt::files::schemaChecks();
  const int64_t compiled = rt::sql::statementsCompiled();
  openAndReadAPage();
  EXPECT_EQ(rt::files::schemaChecks() - checks, 0) << "the second opening checks nothing";
  EXPECT_EQ(rt::sql::statementsCompiled() - compiled, 0) << "and compiles nothing";
  // Another station's write is no reason to check again; a changed schema, a file put in
  // this one's place, and a damage note are.
  rawSql("UPDATE records SET ver = ver + 1");
  openAndReadAPage();
  // `checks` was noted before the second opening, so the difference covers that one and this one.
  EXPECT_EQ(rt::files::schemaChecks() - checks, 0);
  const std::string file = f.diskName();
  const std::pair<const char*, std::function<void()>> reasons[] = {
      {"keys rebuilt", [&] { rawSql("DROP INDEX key1; " + rt::schema::indexSql(PEOPLE, 1)); }},
      {"another file in its place",
       [&] {
         // The copy has the same contents and the same schema, so only its being a different file
         // can tell the two apart.
         std::filesystem::copy_file(file, file + ".new");
         std::filesystem::rename(file + ".new", file);
       }},
      {"a station's damage note", [&] { std::ofstream(folder() / (file + "-damaged")) << "11\nmalformed\n"; }},
  };
  for (const auto& [what, change] : reasons) {
    SCOPED_TRACE(what);
    change();
    checks = rt::files::schemaChecks();
    openAndReadAPage();
    EXPECT_EQ(rt::files::schemaChecks() - checks, 1);
    openAndReadAPage();
    // The difference is still 1 after two openings: the first one checked, and the second relied
    // on it. A reason such as the damage note must not force a check at every opening.
    EXPECT_EQ(rt::files::schemaChecks() - checks, 1);
  }
  // A stored key that disagrees with its record is found when the file is checked again.
  rawSql("DROP INDEX key0; " + rt::schema::indexSql(PEOPLE, 0) +
         "; UPDATE records SET k0 = x'00' WHERE id = (SELECT min(id) FROM records)");
  // Rebuilding the index is what makes this opening check again. The changed key alone would leave
  // the schema as it was, and the file would open on the strength of the earlier check.
  EXPECT_FALSE(f.open());
  EXPECT_EQ(rt::errorCode(), 46) << why();
}

TEST_F(DataFileTest, EveryThreadHasItsOwnInstanceAndBuffer) {
  rt::DataFile& a = rt::threadFile(PEOPLE);
  EXPECT_EQ(&a, &rt::threadFile(PEOPLE));
  a.rec.setString(PEO_NAME, "kept across close");
  ASSERT_TRUE(a.open());
  a.close();
  // The buffer belongs to the instance and not to the open file, so closing leaves its contents in
  // place.
  EXPECT_EQ(nameOf(a.rec), "kept across close");
  rt::DataFile* other = nullptr;
  std::thread([&] {
    other = &rt::threadFile(PEOPLE);
    EXPECT_EQ(nameOf(other->rec), "");
  }).join();
  // Only the addresses are compared, since the thread that owned the other instance has ended.
  EXPECT_NE(other, &a);
}

}  // namespace
