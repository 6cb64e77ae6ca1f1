/*
 * Runs both ends of a test that needs two processes on one data file. The constructor starts the
 * same binary again with a filter that picks the test OtherStation.Run, which learns its role,
 * file and arguments from environment variables. Two pipes join the ends: a byte up says that the
 * child has taken its place, a byte down lets it go on. For a role that waits, a test calls
 * ready(), then go() or goOnceWaitedFor(), then finish(); "change" and "delete" leave the pipes
 * alone and need only finish().
 */
#include "tests/shell/other_station.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <vector>

#include <chrono>
#include <sstream>
#include <thread>

#include "runtime/file/data_file.h"
#include "runtime/file/file_error.h"
#include "runtime/file/lock_turns.h"
#include "runtime/file/transaction.h"
#include "runtime/headless/headless_presenter.h"
#include "runtime/value/record.h"
#include "runtime/window/program.h"
#include "shell/csv_file.h"
#include "shell/export_run.h"
#include "shell/file_use.h"
#include "shell/import_run.h"
#include "shell/records/records.h"

extern char** environ;

namespace testing_shell {
namespace {

constexpr const char* kRole = "ZR_OTHER_ROLE";
constexpr const char* kFile = "ZR_OTHER_FILE";
constexpr const char* kPointer = "ZR_OTHER_POINTER";
constexpr const char* kField = "ZR_OTHER_FIELD";
constexpr const char* kValue = "ZR_OTHER_VALUE";
constexpr const char* kUp = "ZR_OTHER_UP";
constexpr const char* kDown = "ZR_OTHER_DOWN";

// An unset variable reads as empty, since a string must not be built from null; an empty role is
// how the test below knows that it was not started as a station.
std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Local to the function, so the map is built on first use: addStationRole() may be called by
// static initialisers of other sources, whose order is not fixed.
std::map<std::string, StationRole>& roles() {
  static std::map<std::string, StationRole> all;
  return all;
}

std::string why() { return std::to_string(rt::errorCode()) + " " + rt::errorText(); }

// The names import of `csv` or the names export into it, as the program runs them, on
// the real clock. What went wrong: the messages shown, and lines not added.
std::string importOrExport(const std::string& role, const std::string& csv) {
  std::string wrong;
  std::ostringstream transcript;
  rt::HeadlessPresenter presenter(transcript);
  rt::Program program(presenter, rt::Program::Options{false});
  program.start([&] {
    shell::useFile(rec::MAIL);
    if (role == "import") {
      shell::ImportRequest r;
      r.table = &shell::mailImport();
      r.columns = {{"@s15", {"MAI:FirstName"}}};
      r.fileSize = shell::OpenCsvFile(csv);
      // Counted ahead of the import, to be compared with what it says it added.
      int64_t lines = 0;
      while (shell::NextCsvLine() > 0) ++lines;
      const shell::ImportOutcome outcome = shell::runImport(r);
      if (outcome.added != lines) wrong += std::to_string(outcome.added) + " of " + std::to_string(lines) + " added. ";
      shell::CloseCsvInput();
    } else {
      shell::ExportRequest r;
      r.table = &shell::mailExport();
      r.columns = {{"MAI:FirstName", "@s15"}};
      r.fileName = csv;
      shell::runExport(r);
    }
    shell::releaseFile(rec::MAIL);
  });
  // Resting with nothing to answer: a batch window's last hundredth, or stuck for good.
  int quiet = 0;
  while (program.waitIdle(std::chrono::seconds(300)) && !program.ended()) {
    const auto pending = presenter.pending();
    if (pending.empty()) {
      // Gives up on the 101st rest in a row, after about a second of 10 ms sleeps; a message sets
      // the count back to 0.
      if (++quiet > 100) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    quiet = 0;
    for (const auto& p : pending) {
      // Answering Ok lets the run go on to its end, while the text kept here still makes the
      // result differ from the empty string that means success.
      wrong += p.message.caption + ": " + p.message.text + ". ";
      program.answer(p.id(), rt::DialogAnswer{rt::button::Ok, std::nullopt});
      presenter.answered(p.id(), "Ok");
    }
  }
  program.stop();
  // The program's procedure uses this function's locals by reference, so it must have ended before
  // they go.
  program.wait();
  return wrong;
}

}  // namespace

bool addStationRole(const std::string& role, StationRole run) {
  // A name registered twice keeps the later function. The result is there so that a
  // namespace-scope variable can be initialised by the call.
  roles()[role] = std::move(run);
  return true;
}

// ---- The other station ----

TEST(OtherStation, Run) {
  if (env(kRole).empty()) GTEST_SKIP() << "runs only as the other station of the shell tests";
  const std::string role = env(kRole);
  const rt::Layout* layout = rec::findLayout(env(kFile));
  ASSERT_NE(layout, nullptr);
  rt::DataFile f(*layout);
  ASSERT_TRUE(f.open()) << why();
  // Tells the parent that the station stands, then blocks until go(). The read also ends, and
  // fails the check, when the parent's end of the pipe is closed. A failed ASSERT leaves only this
  // lambda, so the role still goes on to its rollback or commit.
  const auto standThenWait = [] {
    char c = 'R';
    ASSERT_EQ(write(std::atoi(env(kUp).c_str()), &c, 1), 1);
    ASSERT_EQ(read(std::atoi(env(kDown).c_str()), &c, 1), 1);
  };
  if (role == "hold") {
    ASSERT_TRUE(rt::beginTransaction(f, 0)) << why();
    standThenWait();
    ASSERT_TRUE(rt::rollbackTransaction());
    return;
  }
  if (role == "add") {
    // A record added but not yet committed: others read past it and wait to write.
    ASSERT_TRUE(rt::beginTransaction(f, 0)) << why();
    const rt::Field* field = rt::findField(*layout, env(kField));
    ASSERT_NE(field, nullptr);
    f.rec.clear();
    ASSERT_TRUE(f.rec.setText(*field, env(kValue)));
    ASSERT_TRUE(f.add()) << why();
    standThenWait();
    ASSERT_TRUE(rt::commitTransaction()) << why();
    return;
  }
  // Looked up after "hold" and "add" but before the other built-in roles, so a registered "read"
  // or "change" would replace the one below.
  if (auto own = roles().find(role); own != roles().end()) {
    f.close();
    standThenWait();  // the stations start together
    own->second(env(kField), env(kValue));
    return;
  }
  if (role == "import" || role == "export") {
    f.close();
    standThenWait();  // the stations start together
    EXPECT_EQ(importOrExport(role, env(kValue)), "");
    return;
  }
  if (role == "read") {
    // A reader that stays in the middle of its read, as a slow station on a shared drive
    // may: others can begin their writes but not complete them.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(f.diskName().c_str(), &db), SQLITE_OK);
    // A plain BEGIN takes no lock in SQLite; it is the SELECT that takes the read lock, which then
    // lasts until the COMMIT.
    ASSERT_EQ(sqlite3_exec(db, "BEGIN; SELECT count(*) FROM records;", nullptr, nullptr, nullptr), SQLITE_OK);
    standThenWait();
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return;
  }
  // The roles from here on work on an existing record and act at once, without waiting for go().
  ASSERT_TRUE(f.getByPointer(std::atoi(env(kPointer).c_str()))) << why();
  if (role == "change") {
    const rt::Field* field = rt::findField(*layout, env(kField));
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(f.rec.setText(*field, env(kValue)));
    ASSERT_TRUE(f.put()) << why();
  } else if (role == "delete") {
    ASSERT_TRUE(f.erase()) << why();
  } else {
    FAIL() << "unknown role " << role;
  }
}

// ---- This station ----

OtherStation::OtherStation(const std::string& role, const rt::Layout& file, int pointer, const std::string& field,
                           const std::string& value)
    : diskName_(rt::DataFile(file).diskName()) {
  // In each pair index 0 is read and 1 is written. The child gets up[1] and down[0] as numbers in
  // its environment; pipe() does not mark them close-on-exec, so they stay open across execve.
  int up[2], down[2];
  if (pipe(up) != 0 || pipe(down) != 0) std::abort();
  // Everything the child needs is made before the fork: the test program has threads.
  std::vector<std::string> vars;
  for (char** e = environ; *e; ++e) vars.emplace_back(*e);
  vars.push_back(std::string(kRole) + "=" + role);
  vars.push_back(std::string(kFile) + "=" + std::string(file.label));
  vars.push_back(std::string(kPointer) + "=" + std::to_string(pointer));
  vars.push_back(std::string(kField) + "=" + field);
  vars.push_back(std::string(kValue) + "=" + value);
  vars.push_back(std::string(kUp) + "=" + std::to_string(up[1]));
  vars.push_back(std::string(kDown) + "=" + std::to_string(down[0]));
  std::vector<char*> envp;
  // These point into the strings of vars, so they are taken only after the last push_back, which
  // could have moved the strings.
  for (std::string& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  char exe[] = "/proc/self/exe", name[] = "test_shell", filter[] = "--gtest_filter=OtherStation.Run",
       brief[] = "--gtest_brief=1";
  char* argv[] = {name, filter, brief, nullptr};
  pid_ = fork();
  if (pid_ == 0) {
    close(up[0]);
    close(down[1]);
    execve(exe, argv, envp.data());
    // Reached only when execve failed; finish() then returns 127. _exit skips the exit handlers
    // and buffers copied from the parent.
    _exit(127);
  }
  // With the parent's copy of the write end closed, a child that dies early ends the pipe, and
  // ready() returns false at once instead of after its 60 s.
  close(up[1]);
  close(down[0]);
  fromChild_ = up[0];
  toChild_ = down[1];
}

// A station not yet finished, perhaps still waiting for go(), is killed and then reaped. After
// finish() pid_ is -1 and only the pipes are left to close.
OtherStation::~OtherStation() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    finish();
  }
  close(fromChild_);
  close(toChild_);
}

bool OtherStation::ready() {
  pollfd p{fromChild_, POLLIN, 0};
  char c;
  return poll(&p, 1, 60000) == 1 && read(fromChild_, &c, 1) == 1;
}

void OtherStation::go() {
  char c = 'G';
  if (write(toChild_, &c, 1) != 1) ADD_FAILURE() << "the other station is gone";
}

void untilAStationWaits(const std::string& diskName) {
  rt::sql::LockTurns turns;
  // On reaching the deadline it returns without reporting anything, so a return alone does not
  // prove that a station waits.
  turns.setFile(diskName);
  // Only a fault, a write that never waits, takes the two minutes.
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!turns.othersWait() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void OtherStation::goOnceWaitedFor() {
  untilAStationWaits(diskName_);
  go();
}

// Blocks until the child exits, so a role that waits must have been told to go first. A child
// ended by a signal gives -1.
int OtherStation::finish() {
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testing_shell
