// A file's change mark: what lists compare to know whether anybody changed the file since
// they last read it, step after step, with reads, this instance's own writes and other
// connections' commits and rollbacks in between.
#include <sqlite3.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/file/thread_files.h"
#include "runtime/file/transaction.h"
#include "tests/file/file_fixture.h"

using namespace fixture;

namespace {

// Runs a table of steps against one open file and compares the change mark taken before each step
// with the one taken after it. The fixture gives the file one record, Ann with number 1. Commits
// made outside the instance `f`, whether by raw SQL or by another thread's instance, must move
// `others`; writes through `f` must move `own`; `connection` must stay as it was. The steps build
// on each other: each is judged against the mark its predecessor left.
class ChangeMarkTest : public InFolder {
 protected:
  void SetUp() override {
    InFolder::SetUp();
    ASSERT_TRUE(f.create()) << why();
    ASSERT_TRUE(f.open()) << why();
    setPerson(f.rec, "Ann", "", 1);
    ASSERT_TRUE(f.add()) << why();
  }
  // A step that fails between begin and commit leaves its transaction open, so it is rolled back
  // before the file closes.
  void TearDown() override {
    if (rt::transactionFile()) rt::rollbackTransaction();
    f.close();
    InFolder::TearDown();
  }

  // SQL on the file through a connection of its own, as another station writes.
  void otherConnection(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(f.diskName().c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }

  rt::DataFile f{PEOPLE};
};

struct Step {
  const char* what;
  std::function<void()> run;
  // Whether each half of the mark must differ after the step; false demands that it stays equal.
  bool othersMove, ownMoves;
};

TEST_F(ChangeMarkTest, MovesWithEveryCommitOfOthersAndEveryOwnWriteOnly) {
  const auto read = [this] { ASSERT_TRUE(f.getByPointer(1)) << why(); };
  const auto ownWrite = [this] {
    ASSERT_TRUE(f.getByPointer(1));
    f.rec.setInt(PEO_NUMBER, f.rec.getInt(PEO_NUMBER) + 1);
    ASSERT_TRUE(f.put()) << why();
  };
  const auto otherCommit = [this] { otherConnection("UPDATE records SET ver = ver + 1"); };
  const auto otherThread = [] {
    std::thread([] {
      rt::DataFile& mine = rt::threadFile(PEOPLE);
      ASSERT_TRUE(mine.open()) << why();
      // The number 100 keeps clear of Ann's, which the two own writes raise from 1 to 3.
      setPerson(mine.rec, "Bob", "", 100);
      ASSERT_TRUE(mine.add()) << why();
    }).join();
  };
  const std::vector<Step> steps = {
      {"a read", read, false, false},
      {"another connection's commit", otherCommit, true, false},
      {"nothing at all", [] {}, false, false},
      {"a second commit of another connection", otherCommit, true, false},
      {"a third one right after", otherCommit, true, false},
      {"this instance's write", ownWrite, false, true},
      {"a read after it", read, false, false},
      {"another connection's rolled back write",
       [this] { otherConnection("BEGIN; UPDATE records SET ver = ver + 1; ROLLBACK"); }, false, false},
      {"another thread's write", otherThread, true, false},
      {"this instance's write in a transaction",
       [&] {
         // The write moves `own` before anything is committed, so the commit in the next step has
         // nothing left to move.
         ASSERT_TRUE(rt::beginTransaction(f, 2)) << why();
         ownWrite();
       },
       false, true},
      {"its commit", [] { ASSERT_TRUE(rt::commitTransaction()) << why(); }, false, false},
  };
  rt::ChangeMark before = f.changeMark();
  ASSERT_GE(before.others, 0);
  for (const Step& s : steps) {
    s.run();
    const rt::ChangeMark after = f.changeMark();
    EXPECT_EQ(after.others != before.others, s.othersMove) << s.what;
    EXPECT_EQ(after.own != before.own, s.ownMoves) << s.what;
    EXPECT_EQ(after.connection, before.connection) << s.what;
    // Taking a mark must not change it, or a list would see changes nobody made.
    EXPECT_TRUE(after == f.changeMark()) << s.what << ": asked again at once";
    before = after;
  }
}

}  // namespace
