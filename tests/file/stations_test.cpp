// Several stations on one data file are several processes. These tests start this very
// test program again as the other station (it runs only StationChild.Run, told its role
// through the environment) and talk to it over pipes.
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <cstdlib>
#include <string>
#include <thread>

#include "runtime/file/transaction.h"
#include "runtime/value/text.h"
#include "tests/file/damaged_file.h"

using namespace fixture;

namespace {

constexpr const char* kRole = "ZR_STATION_ROLE";
constexpr const char* kArg = "ZR_STATION_ARG";
constexpr const char* kToParent = "ZR_STATION_TO_PARENT";
constexpr const char* kFromParent = "ZR_STATION_FROM_PARENT";

// ---- The other station ----

int envInt(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::atoi(v) : -1;
}

void tellParent() {
  char c = 'R';
  ASSERT_EQ(write(envInt(kToParent), &c, 1), 1);
}

void waitForParent() {
  char c;
  ASSERT_EQ(read(envInt(kFromParent), &c, 1), 1);
}

// Writes `batches` transactions of ten records, one right after the other, as an import
// does. Each must begin within the program's own wait of two seconds: far longer than the
// other station holds the lock for one batch, but a station that never got its turn
// between the other's batches would wait out the other's whole run.
void writeBatches(rt::DataFile& f, const std::string& who, int batches) {
  for (int b = 0; b < batches; ++b) {
    ASSERT_TRUE(rt::beginTransaction(f, 2)) << who << " batch " << b << ": " << why();
    for (int i = 0; i < 10; ++i) {
      setPerson(f.rec, who + std::to_string(b * 10 + i), "Batch", 0);
      ASSERT_TRUE(f.add()) << why();
    }
    ASSERT_TRUE(rt::commitTransaction()) << why();
  }
}

// Adds `batches` times ten records, a batch alone and a batch in a transaction by turns,
// and deletes one of the pointers 1..kShared with each add: this station from the first
// up, the other from the last down, so that the two meet and try to delete the same ones.
constexpr int kShared = 300;
void addAndDelete(rt::DataFile& f, const std::string& who, bool upwards) {
  for (int b = 0; b < kShared / 10; ++b) {
    const bool alone = b % 2 == 0;
    if (!alone) {
      ASSERT_TRUE(rt::beginTransaction(f, 2)) << who << " batch " << b << ": " << why();
    }
    for (int i = 0; i < 10; ++i) {
      const int n = b * 10 + i;
      setPerson(f.rec, who + std::to_string(n), "Churn", 0);
      ASSERT_TRUE(f.add()) << why();
      if (!f.getByPointer(upwards ? n + 1 : kShared - n)) continue;  // the other deleted it
      if (!f.erase()) {
        ASSERT_EQ(rt::errorCode(), rt::kRecordNotAvailable) << why();
      }
    }
    if (!alone) {
      ASSERT_TRUE(rt::commitTransaction()) << why();
    }
  }
}

TEST(StationChild, Run) {
  const char* role = std::getenv(kRole);
  if (!role) GTEST_SKIP() << "runs only as the other station of the tests below";
  const std::string r = role;
  const int arg = envInt(kArg);
  rt::DataFile f(PEOPLE);
  if (r == "repair") {
    tellParent();  // the repair begins
    ASSERT_TRUE(f.build()) << why();
    ASSERT_TRUE(f.lastRepair().salvaged);
    tellParent();  // and is done
    return;
  }
  ASSERT_TRUE(f.open()) << why();
  if (r == "change") {
    ASSERT_TRUE(f.getByPointer(arg)) << why();
    f.rec.setString(PEO_CITY, "Theirs");
    ASSERT_TRUE(f.put()) << why();
  } else if (r == "adder") {
    for (int i = 0; i < arg; ++i) {
      setPerson(f.rec, "child" + std::to_string(i), "", 0);
      ASSERT_TRUE(f.add()) << why();
    }
  } else if (r == "batches") {
    tellParent();
    waitForParent();
    writeBatches(f, "child", arg);
  } else if (r == "churn") {
    tellParent();
    waitForParent();
    addAndDelete(f, "child", false);
  } else if (r == "reader") {
    tellParent();
    waitForParent();
    // Reads the whole file again and again until the parent has written its last batch.
    for (pollfd p{envInt(kFromParent), POLLIN, 0}; poll(&p, 1, 0) == 0;) {
      f.setKey(PEO_KEYNAME);
      while (f.next()) {
      }
      ASSERT_EQ(rt::errorCode(), rt::kRecordNotAvailable) << why();
    }
  } else if (r == "hold") {
    ASSERT_TRUE(rt::beginTransaction(f)) << why();
    setPerson(f.rec, "uncommitted", "", 0);
    ASSERT_TRUE(f.add());
    tellParent();
    waitForParent();
    ASSERT_TRUE(rt::rollbackTransaction());
  } else if (r == "crash") {
    ASSERT_TRUE(rt::beginTransaction(f)) << why();
    // Enough data to overflow the page cache, so the file itself is half written when
    // the station dies.
    for (int i = 0; i < 2500; ++i) {
      setPerson(f.rec, "lost" + std::to_string(i), "Nowhere", 1000 + i);
      f.rec.setBlob(PEO_PICTURE, std::string(5000, static_cast<char>('a' + i % 26)));
      ASSERT_TRUE(f.add()) << why();
    }
    ASSERT_TRUE(f.getByPointer(arg));
    f.rec.setString(PEO_NAME, "renamed");
    ASSERT_TRUE(f.put());
    ASSERT_TRUE(f.getByPointer(arg + 1));
    ASSERT_TRUE(f.erase());
    tellParent();
    for (;;) pause();  // killed here, in the middle of the transaction
  } else {
    FAIL() << "unknown role " << r;
  }
}

// ---- This station ----

class Station {
 public:
  Station(const char* role, int arg) {
    int up[2], down[2];
    if (pipe(up) != 0 || pipe(down) != 0) std::abort();
    pid_ = fork();
    if (pid_ == 0) {
      close(up[0]);
      close(down[1]);
      setenv(kRole, role, 1);
      setenv(kArg, std::to_string(arg).c_str(), 1);
      setenv(kToParent, std::to_string(up[1]).c_str(), 1);
      setenv(kFromParent, std::to_string(down[0]).c_str(), 1);
      execl("/proc/self/exe", "test_file", "--gtest_filter=StationChild.Run", "--gtest_brief=1",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(up[1]);
    close(down[0]);
    fromChild_ = up[0];
    toChild_ = down[1];
  }
  ~Station() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      finish();
    }
    close(fromChild_);
    close(toChild_);
  }

  // Waits (at most 60 s) for the child's signal that it stands where the test needs it.
  bool ready() {
    pollfd p{fromChild_, POLLIN, 0};
    char c;
    return poll(&p, 1, 60000) == 1 && read(fromChild_, &c, 1) == 1;
  }
  void go() {
    char c = 'G';
    if (write(toChild_, &c, 1) != 1) ADD_FAILURE() << "child gone";
  }
  void kill9() { kill(pid_, SIGKILL); }
  // The child's exit status (0 when its test passed); -1 when it was killed.
  int finish() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int fromChild_ = -1, toChild_ = -1;
};

class Stations : public InFolder {
 protected:
  void SetUp() override {
    InFolder::SetUp();
    ASSERT_TRUE(f.create());
    ASSERT_TRUE(f.open());
  }
  void TearDown() override {
    if (rt::transactionFile()) rt::rollbackTransaction();
    f.close();
    InFolder::TearDown();
  }
  int32_t add(const std::string& name, int number = 0) {
    setPerson(f.rec, name, "Mine", number);
    EXPECT_TRUE(f.add()) << why();
    return f.pointer();
  }
  rt::DataFile f{PEOPLE};
};

TEST_F(Stations, AChangeByAnotherStationAfterAWatchedReadGives89AndKeepsTheirs) {
  int32_t p = add("shared");
  f.watch();
  ASSERT_TRUE(f.getByPointer(p));
  {
    Station other("change", p);
    ASSERT_EQ(other.finish(), 0);
  }
  f.rec.setString(PEO_CITY, "Ours");
  EXPECT_FALSE(f.put());
  EXPECT_EQ(rt::errorCode(), 89);
  ASSERT_TRUE(f.getByPointer(p));
  EXPECT_EQ(rt::clip(f.rec.getString(PEO_CITY)), "Theirs");
}

TEST_F(Stations, AddsFromBothStationsAreAllThere) {
  constexpr int kEach = 150;
  Station other("adder", kEach);
  for (int i = 0; i < kEach; ++i) add("parent" + std::to_string(i));
  ASSERT_EQ(other.finish(), 0);
  EXPECT_EQ(f.records(), 2 * kEach);
  f.setKey(PEO_KEYNAME);
  int children = 0, parents = 0;
  while (f.next()) (nameOf(f.rec).rfind("child", 0) == 0 ? children : parents)++;
  EXPECT_EQ(children, kEach);
  EXPECT_EQ(parents, kEach);
}

// Two stations that write batch after batch both get their turns: neither waits out
// its two seconds and fails with 32, however long the other keeps writing.
TEST_F(Stations, StationsWritingBatchAfterBatchTakeTurns) {
  constexpr int kBatches = 100;
  Station other("batches", kBatches);
  ASSERT_TRUE(other.ready());
  other.go();
  writeBatches(f, "parent", kBatches);
  ASSERT_EQ(other.finish(), 0);
  EXPECT_EQ(f.records(), 2 * kBatches * 10);
}

// A station that reads while another writes batch after batch waits for each commit and
// then reads on; it never fails with 32.
TEST_F(Stations, AReaderGetsItsTurnBetweenAnotherStationsBatches) {
  writeBatches(f, "before", 10);
  Station other("reader", 0);
  ASSERT_TRUE(other.ready());
  other.go();
  writeBatches(f, "parent", 150);
  other.go();
  EXPECT_EQ(other.finish(), 0);
}

// The file's count of its records, which a repair relies on, stays exact while two
// stations add and delete at once, alone and in transactions, and delete the same records.
TEST_F(Stations, TheCountStaysExactWhileTwoStationsAddAndDelete) {
  for (int i = 1; i <= kShared; ++i) add("shared" + std::to_string(i));
  Station other("churn", 0);
  ASSERT_TRUE(other.ready());
  other.go();
  addAndDelete(f, "parent", true);
  ASSERT_EQ(other.finish(), 0);
  for (int i = 1; i <= kShared; ++i) EXPECT_FALSE(f.getByPointer(i)) << i;
  EXPECT_EQ(f.records(), 2 * kShared);
  EXPECT_EQ(storedCount("PEOPLE.KVD"), 2 * kShared);
}

TEST_F(Stations, ATransactionThatCannotBeginWithinTwoSecondsFailsWith32) {
  add("before");
  Station other("hold", 0);
  ASSERT_TRUE(other.ready());
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(rt::beginTransaction(f, 2));
  EXPECT_EQ(rt::errorCode(), 32);
  EXPECT_EQ(rt::transactionFile(), nullptr);
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(1900));
  EXPECT_LT(waited, std::chrono::seconds(10));
  // Writes outside a transaction wait as long and fail as cleanly.
  setPerson(f.rec, "blocked", "", 0);
  EXPECT_FALSE(f.add());
  EXPECT_EQ(rt::errorCode(), 32);
  // Reading goes on meanwhile and does not see the other's uncommitted record.
  EXPECT_EQ(f.records(), 1);
  other.go();
  ASSERT_EQ(other.finish(), 0);
  EXPECT_TRUE(rt::beginTransaction(f, 2)) << why();
  EXPECT_TRUE(rt::commitTransaction());
  EXPECT_EQ(f.records(), 1);
}

TEST_F(Stations, AStationKilledInATransactionLeavesTheFileAsItWas) {
  for (int i = 0; i < 100; ++i) add("kept" + std::to_string(i), i + 1);
  int32_t victim = 10;
  f.close();
  const auto sizeBefore = std::filesystem::file_size("PEOPLE.KVD");
  {
    Station other("crash", victim);
    ASSERT_TRUE(other.ready());
    other.kill9();
    EXPECT_EQ(other.finish(), -1);
  }
  EXPECT_GT(std::filesystem::file_size("PEOPLE.KVD"), sizeBefore) << "the crash came too early";
  EXPECT_TRUE(std::filesystem::exists("PEOPLE.KVD-journal"));
  ASSERT_TRUE(f.open()) << why();
  // The journal was copied aside with the file before it was played back.
  ASSERT_EQ(f.openFindings().journalCopies.size(), 2u);
  EXPECT_EQ(f.openFindings().journalCopies[0].rfind("PEOPLE.KVD.before-recovery-", 0), 0u);
  EXPECT_EQ(f.openFindings().journalCopies[1].rfind("PEOPLE.KVD-journal.before-recovery-", 0), 0u);
  EXPECT_EQ(f.records(), 100);
  ASSERT_TRUE(f.getByPointer(victim));
  EXPECT_EQ(nameOf(f.rec), "kept9");
  EXPECT_TRUE(f.getByPointer(victim + 1));
  for (const rt::Key* key : PEOPLE.keys) {
    SCOPED_TRACE(key->label);
    f.setKey(*key);
    int n = 0;
    while (f.next()) {
      EXPECT_EQ(nameOf(f.rec).rfind("kept", 0), 0u);
      ++n;
    }
    EXPECT_EQ(n, key == &PEO_KEYCODE ? 0 : 100);  // codes are all 0: optional key is empty
  }
  f.close();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open("PEOPLE.KVD", &db), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "ok");
  sqlite3_finalize(s);
  sqlite3_close(db);
  EXPECT_EQ(storedCount("PEOPLE.KVD"), 100);  // the count went back with the records
  ASSERT_TRUE(f.open());
  EXPECT_TRUE(f.openFindings().journalCopies.empty());  // no journal, no copies
}

class RepairAmongStations : public InFolder {};

// A repair needs the file to itself: while another station holds it, the repair waits,
// then gives up with 32 and leaves the file and the other station's lock as they were.
TEST_F(RepairAmongStations, AnotherStationsLockMakesTheRepairWaitAndSaySo) {
  makePeople(2000);
  damageMiddle("PEOPLE.KVD");
  const std::string before = bytesOf("PEOPLE.KVD");
  Station other("hold", 0);
  ASSERT_TRUE(other.ready());
  const auto start = std::chrono::steady_clock::now();
  rt::DataFile f(PEOPLE);
  EXPECT_FALSE(f.build());
  EXPECT_EQ(rt::errorCode(), 32) << why();
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1900));
  other.go();
  EXPECT_EQ(other.finish(), 0);  // its transaction ended as it chose
  EXPECT_TRUE(bytesOf("PEOPLE.KVD") == before);
  for (const auto& e : std::filesystem::directory_iterator("."))
    EXPECT_EQ(e.path().filename().string().find(".KVD."), std::string::npos) << e.path();
}

// A station killed at any moment of a repair leaves the old damaged file (its journal
// brings it back at the next open, which offers the repair again) or the complete fresh
// one, never a file half written.

TEST_F(RepairAmongStations, AStationKilledInItLeavesTheOldFileOrTheFreshOne) {
  makePeople(3000);
  damageMiddle("PEOPLE.KVD");
  {
    // The run that meets the damage notes it beside the file.
    rt::DataFile f(PEOPLE);
    ASSERT_TRUE(f.open());
    f.setFileOrder();
    while (f.next()) {
    }
    ASSERT_EQ(rt::errorCode(), 90);
  }
  ASSERT_TRUE(std::filesystem::exists("PEOPLE.KVD-damaged"));
  const std::string damaged = bytesOf("PEOPLE.KVD");
  const std::string note = bytesOf("PEOPLE.KVD-damaged");
  auto restore = [&] {
    for (const auto& e : std::filesystem::directory_iterator(".")) std::filesystem::remove(e.path());
    std::ofstream("PEOPLE.KVD", std::ios::binary) << damaged;
    std::ofstream("PEOPLE.KVD-damaged", std::ios::binary) << note;
  };

  // A repair left to finish: how long it takes (from its start to its end, as the
  // repairing station tells them, not counting the station's own start and exit) and
  // what it keeps.
  std::chrono::steady_clock::duration took{};
  {
    Station whole("repair", 0);
    ASSERT_TRUE(whole.ready());
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(whole.ready());
    took = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(whole.finish(), 0);
  }
  int64_t kept = 0;
  {
    rt::DataFile f(PEOPLE);
    ASSERT_TRUE(f.open()) << why();
    kept = f.records();
  }

  // Round i kills the repair at a random moment of the i-th tenth of its time.
  std::mt19937 random(7);
  int old = 0, fresh = 0;
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    restore();
    {
      Station repairing("repair", 0);
      ASSERT_TRUE(repairing.ready());
      const double at = (round + std::uniform_real_distribution<double>(0.0, 1.0)(random)) / 10;
      std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::microseconds>(took * at));
      repairing.kill9();
      repairing.finish();
    }
    rt::DataFile f(PEOPLE);
    if (f.open()) {
      ++fresh;
      EXPECT_EQ(f.records(), kept);
    } else {
      ++old;
      EXPECT_EQ(rt::errorCode(), 46) << why();
      EXPECT_NE(f.openFindings().damage, "");
      EXPECT_TRUE(bytesOf("PEOPLE.KVD") == damaged);
    }
  }
  std::printf("killed repairs: %d left the old file, %d the fresh one\n", old, fresh);
}

}  // namespace
