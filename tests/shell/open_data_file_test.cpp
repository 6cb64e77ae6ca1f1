// Opening data files: creation, repair, refusal and the use counters, with the warnings
// answered through the headless presenter.
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "program_fixture.h"
#include "runtime/file/file_error.h"
#include "runtime/file/transaction.h"
#include "tests/file/as_a_user.h"
#include "tests/file/damaged_file.h"
#include "shell/file_use.h"
#include "shell/open_data_file.h"
#include "shell/records/records.h"
#include "shell/tagging.h"

namespace {

using testing_shell::ProgramTest;
using namespace shell;

void sql(const std::string& path, const std::string& statement) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void makeFile(const rt::Layout& layout) {
  rt::DataFile f(layout);
  ASSERT_TRUE(f.create());
}

class OpenDataFileTest : public ProgramTest {};

TEST_F(OpenDataFileTest, CreatesAMissingFileAndOpensIt) {
  bool open = false;
  EXPECT_EQ(run([&] {
              useFile(rec::MAIL);
              open = dataFile(rec::MAIL).isOpen();
            }),
            0);
  EXPECT_TRUE(open);
  EXPECT_TRUE(std::filesystem::exists("MAIL.KVD"));
  EXPECT_TRUE(shown.empty());
}

// Every way a file cannot be used: the warning it shows, and the halt that follows.
struct Failing {
  const char* name;
  std::function<void()> prepare;
  const rt::Layout* layout;
  std::vector<testing_shell::Shown> boxes;  // an empty text is not compared
};

class Unusable : public OpenDataFileTest, public testing::WithParamInterface<Failing> {};

TEST_P(Unusable, ShowsItsWarningAndEndsTheProgram) {
  const Failing& f = GetParam();
  f.prepare();
  bool returned = false;
  EXPECT_EQ(run([&] {
              useFile(*f.layout);
              returned = true;
            }),
            0);
  EXPECT_FALSE(returned);
  ASSERT_EQ(shown.size(), f.boxes.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].caption, f.boxes[i].caption);
    if (!f.boxes[i].text.empty()) {
      EXPECT_EQ(shown[i].text, f.boxes[i].text);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Errors, Unusable,
    testing::Values(
        Failing{"MissingBrandingFile", [] {}, &rec::PLF,
                {{"File Creation Error",
                  "Error: (File Not Found (2)) creating PLF.  Press OK to end this application."},
                 {"Halt", "File Creation Error!"}}},
        Failing{"AnotherLayout",
                [] {
                  makeFile(rec::CONFIG);
                  std::filesystem::copy_file("CONFIG.KVD", "ZIP.KVD");
                },
                &rec::ZIP,
                {{"Invalid File",
                  "Error: (Invalid Record Declaration (47)) accessing ZIP.  Press OK to end this application."},
                 {"Halt", "Invalid File!"}}},
        Failing{"NotADataFile", [] { std::ofstream("WEB.KVD") << std::string(4096, 'x'); }, &rec::WEB,
                {{"File Access Error", ""}, {"Halt", "Disk Error"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that cannot be opened is reported with what is really wrong with it: SQLite's own
// text and code, or the system's errno, never a text that a rollback left behind. A file
// cut short is damaged, not foreign: it is offered the repair (answered No here).
TEST_F(OpenDataFileTest, EveryOpenFailureNamesItsRealCause) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
    const char* caption;
    const char* cause;
  };
  auto someNames = [] {
    rt::DataFile f(rec::MAIL);
    ASSERT_TRUE(f.create());
    ASSERT_TRUE(f.open());
    ASSERT_TRUE(rt::beginTransaction(f));
    for (int i = 0; i < 300; ++i) {
      f.rec.clear();
      f.rec.setString(rec::MAI_LASTNAME, "Name" + std::to_string(i));
      ASSERT_TRUE(f.add());
    }
    ASSERT_TRUE(rt::commitTransaction());
  };
  const Case cases[] = {
      {"a truncated file",
       [&] {
         someNames();
         std::filesystem::resize_file("MAIL.KVD", std::filesystem::file_size("MAIL.KVD") / 2);
       },
       "Invalid Key", "database disk image is malformed (11)"},
      {"random bytes",
       [] {
         std::string bytes(8192, 0);
         for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919 + 13) % 251);
         std::ofstream("MAIL.KVD", std::ios::binary) << bytes;
       },
       "File Access Error", "file is not a database (26)"},
      {"a database of another program",
       [] { sql("MAIL.KVD", "CREATE TABLE accounts(id INTEGER PRIMARY KEY, owner TEXT)"); },
       "Invalid File", "Invalid Record Declaration (47)"},
      {"a file that cannot be read",
       [&] {
         someNames();
         std::filesystem::permissions("MAIL.KVD", std::filesystem::perms::none);
       },
       "File Access Error", "Permission denied (13)"},
      {"a folder that cannot be read",
       [&] {
         someNames();
         std::filesystem::permissions(".", std::filesystem::perms::none);
       },
       "File Access Error", "Permission denied (13)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::create_directory(c.what);
    std::filesystem::current_path(c.what);
    c.prepare();
    shown.clear();
    {
      fixture::AsAUser user;
      run([] { useFile(rec::MAIL); }, {rt::button::No});
    }
    std::filesystem::permissions(".", std::filesystem::perms::owner_all);
    std::filesystem::current_path("..");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].caption, c.caption);
    EXPECT_NE(shown[0].text.find(c.cause), std::string::npos) << shown[0].text;
    EXPECT_EQ(shown[0].text.find("not an error"), std::string::npos) << shown[0].text;
  }
}

TEST_F(OpenDataFileTest, NotADataFileNamesTheFileAndItsError) {
  std::ofstream("WEB.KVD") << std::string(4096, 'x');
  run([] { useFile(rec::WEB); });
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0].text.rfind("File (WEB) could not be opened.  Error: ", 0), 0u) << shown[0].text;
}

// A creatable file whose creation fails: warning 4 with the creation's own error, not the
// "File Not Found" that led to it, and the program ends.
TEST_F(OpenDataFileTest, AFailedCreationShowsWarning4WithItsError) {
  std::filesystem::create_symlink("no-such-folder/MAIL.KVD", "MAIL.KVD");
  bool returned = false;
  run([&] {
    useFile(rec::MAIL);
    returned = true;
  });
  EXPECT_FALSE(returned);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].caption, "File Creation Error");
  EXPECT_EQ(shown[0].text.rfind("Error: (", 0), 0u) << shown[0].text;
  EXPECT_NE(shown[0].text.find(") creating MAIL.  Press OK to end this application."), std::string::npos)
      << shown[0].text;
  EXPECT_EQ(shown[0].text.find("File Not Found"), std::string::npos) << shown[0].text;
  EXPECT_EQ(shown[1].caption, "Halt");
  EXPECT_EQ(shown[1].text, "File Creation Error!");
}

TEST_F(OpenDataFileTest, DamagedKeysAnsweredYesAreRebuilt) {
  makeFile(rec::MAIL);
  sql("MAIL.KVD", "UPDATE meta SET value = '0' WHERE name = 'keys'");
  bool open = false;
  EXPECT_EQ(run(
                [&] {
                  useFile(rec::MAIL);
                  open = dataFile(rec::MAIL).isOpen();
                },
                {rt::button::Yes}),
            0);
  EXPECT_TRUE(open);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Invalid Key");
  EXPECT_EQ(shown[0].text, "MAIL key file is invalid.  Do you want to rebuild the key?");
  rt::DataFile again(rec::MAIL);
  EXPECT_TRUE(again.open());  // the keys are sound now
}

TEST_F(OpenDataFileTest, DamagedKeysAnsweredNoEndTheProgram) {
  makeFile(rec::MAIL);
  sql("MAIL.KVD", "UPDATE meta SET value = '0' WHERE name = 'keys'");
  bool returned = false;
  run(
      [&] {
        useFile(rec::MAIL);
        returned = true;
      },
      {rt::button::No});
  EXPECT_FALSE(returned);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].caption, "Halt");
  EXPECT_EQ(shown[1].text, "Invalid Key!");
}

// A names file of `n` names, added in one transaction.
void addNames(int from, int to) {
  rt::DataFile f(rec::MAIL);
  ASSERT_TRUE(f.create());
  ASSERT_TRUE(f.open());
  ASSERT_TRUE(rt::beginTransaction(f));
  for (int i = from; i <= to; ++i) {
    f.rec.clear();
    f.rec.setString(rec::MAI_LASTNAME, "Name" + std::to_string(1000 + i));
    f.rec.setString(rec::MAI_FIRSTNAME, "First" + std::to_string(i));
    ASSERT_TRUE(f.add());
  }
  ASSERT_TRUE(rt::commitTransaction());
}

// The names a file still holds, by pointer: each read on its own, straight from SQLite.
std::map<int, std::string> namesHeld(const std::string& path, int upTo) {
  std::map<int, std::string> held;
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  // A damaged file's header may count pages that are not there; read what is.
  sqlite3_exec(db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT rec FROM records WHERE id = ?1", -1, &s, nullptr);
  for (int id = 1; id <= upTo; ++id) {
    sqlite3_bind_int(s, 1, id);
    if (sqlite3_step(s) == SQLITE_ROW) {
      rt::Record r(rec::MAIL);
      std::memcpy(r.bytes(), sqlite3_column_blob(s, 0), std::min<size_t>(r.size(), sqlite3_column_bytes(s, 0)));
      held[id] = r.getText(rec::MAI_LASTNAME);
    }
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return held;
}

// A names file of 400 names with the journal of an older copy of it (of 200 names) beside
// it, as a folder restored from a backup while a station was writing may hold.
void leaveJournalOfAnOlderCopy() {
  addNames(1, 200);
  std::filesystem::copy_file("MAIL.KVD", "older.KVD");
  addNames(201, 400);
  // The older copy's transaction spills into its file and is left unfinished.
  sqlite3* older = nullptr;
  ASSERT_EQ(sqlite3_open("older.KVD", &older), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(older, "PRAGMA cache_size = 2; BEGIN; UPDATE records SET ver = ver + 1 WHERE id % 3 = 0",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  std::filesystem::copy_file("older.KVD-journal", "MAIL.KVD-journal");
  sqlite3_exec(older, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(older);
  std::filesystem::remove("older.KVD");
}

std::vector<std::string> filesStartingWith(const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator("."))
    if (e.path().filename().string().rfind(prefix, 0) == 0) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A journal that belongs to another copy of the file (an older one, from a backup) lies
// beside a sound file. The file and the journal are copied aside before the journal is
// played back; the played-back file fails its check, the warning says where the copies
// are, and the repair keeps every name the file still holds.
TEST_F(OpenDataFileTest, AJournalOfAnotherCopyIsCopiedAsideAndTheRepairKeepsWhatIsLeft) {
  leaveJournalOfAnOlderCopy();
  const std::string sound = readAll("MAIL.KVD");
  const std::string journal = readAll("MAIL.KVD-journal");

  bool open = false;
  rt::RepairReport r;
  run(
      [&] {
        useFile(rec::MAIL);
        open = dataFile(rec::MAIL).isOpen();
        r = dataFile(rec::MAIL).lastRepair();
      },
      {rt::button::Yes});
  EXPECT_TRUE(open);

  const auto fileCopies = filesStartingWith("MAIL.KVD.before-recovery-");
  const auto journalCopies = filesStartingWith("MAIL.KVD-journal.before-recovery-");
  ASSERT_EQ(fileCopies.size(), 1u);
  ASSERT_EQ(journalCopies.size(), 1u);
  EXPECT_EQ(readAll(fileCopies[0]), sound);
  EXPECT_EQ(readAll(journalCopies[0]), journal);

  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].caption, "Invalid Key");
  EXPECT_EQ(shown[0].text.rfind("MAIL key file is invalid.  Do you want to rebuild the key?  The file is damaged (", 0), 0u)
      << shown[0].text;
  EXPECT_NE(shown[0].text.find("copies were kept as " + fileCopies[0] + " and " + journalCopies[0] + "."),
            std::string::npos)
      << shown[0].text;

  const auto damaged = filesStartingWith("MAIL.KVD.damaged-");
  ASSERT_EQ(damaged.size(), 1u);
  const std::map<int, std::string> held = namesHeld(damaged[0], 400);
  const std::map<int, std::string> kept = namesHeld("MAIL.KVD", 400);
  EXPECT_EQ(kept, held);
  EXPECT_GT(kept.size(), 0u);
  EXPECT_LT(kept.size(), 400u);
  EXPECT_EQ(r.kept, static_cast<int64_t>(kept.size()));
  EXPECT_EQ(shown[1].caption, "File Repaired");
  EXPECT_EQ(shown[1].text, "MAIL has been repaired: " + std::to_string(r.kept) + " records were kept and " +
                               std::to_string(r.unreadable) + " could not be read.  The damaged file is kept as " +
                               damaged[0] + ".")
      << shown[1].text;
  EXPECT_GT(r.unreadable, 0);
}

// A journal that cannot be played back, or a journal's place taken by something that is
// no file, is said as it is: the system's reason, where it is, and that the file was left
// as it was. No repair is offered: nothing is damaged.
TEST_F(OpenDataFileTest, AJournalThatCannotBeUsedIsSaidAsItIs) {
  namespace fs = std::filesystem;
  const std::string here = fs::current_path().string();
  const auto inTheWay = [&](const std::string& what) {
    return what + ", MAIL.KVD-journal in " + here + ", stands where the journal of MAIL.KVD belongs: the file cannot "
           "be used while it is there.  MAIL.KVD itself was not changed; move or rename MAIL.KVD-journal and start again.";
  };
  const auto readOnly = [](const char* path) { fs::permissions(path, fs::perms::owner_read | fs::perms::owner_exec); };
  struct Case {
    const char* what;
    std::function<void()> prepare;
    bool readOnlyFolder;
    std::vector<testing_shell::Shown> boxes;
    bool playedBack = false;
  };
  const Case cases[] = {
      {"a journal beside files that cannot be written, in a folder that cannot be",
       [&] {
         leaveJournalOfAnOlderCopy();
         readOnly("MAIL.KVD");
         readOnly("MAIL.KVD-journal");
       },
       true,
       {{"File Access Error", "File (MAIL) could not be opened.  Error: Permission denied (13).  A journal left beside "
                              "MAIL.KVD was not played back: nothing in the file was changed."},
        {"Halt", "Disk Error"}}},
      // SQLite plays it back into the file, then cannot remove it.
      {"a journal in a folder that cannot be written", leaveJournalOfAnOlderCopy, true,
       {{"File Access Error", "File (MAIL) could not be opened.  Error: Permission denied (13).  A journal left beside "
                              "MAIL.KVD was played back without copies: Permission denied (13).  The journal could not "
                              "be removed afterwards: MAIL.KVD cannot be opened until MAIL.KVD-journal can be removed."},
        {"Halt", "Disk Error"}},
       true},
      {"a folder beside the file",
       [] {
         addNames(1, 50);
         fs::create_directory("MAIL.KVD-journal");
       },
       false,
       {{"File Access Error", "File (MAIL) could not be opened.  Error: Is a directory (21).  " + inTheWay("A folder")},
        {"Halt", "Disk Error"}}},
      {"a named pipe beside the file",
       [] {
         addNames(1, 50);
         ASSERT_EQ(mkfifo("MAIL.KVD-journal", 0600), 0);
       },
       false,
       {{"File Access Error", "File (MAIL) could not be opened.  Error: File exists (17).  " + inTheWay("A named pipe")},
        {"Halt", "Disk Error"}}},
      {"a folder where a missing file would be created", [] { fs::create_directory("MAIL.KVD-journal"); }, false,
       {{"File Creation Error",
         "Error: (Is a directory (21)) creating MAIL.  Press OK to end this application.  " + inTheWay("A folder")},
        {"Halt", "File Creation Error!"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : fs::directory_iterator(".")) {
      fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
      fs::remove_all(e.path());
    }
    c.prepare();
    const bool hadFile = fs::exists("MAIL.KVD");
    // A named pipe is not read: that would wait for a writer.
    const auto journalNow = [] { return fs::is_regular_file("MAIL.KVD-journal") ? readAll("MAIL.KVD-journal") : ""; };
    const std::string file = hadFile ? readAll("MAIL.KVD") : "", journal = journalNow();
    shown.clear();
    if (c.readOnlyFolder) fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);
    {
      fixture::AsAUser user;
      if (c.readOnlyFolder && std::ofstream("probe")) {
        fs::permissions(".", fs::perms::owner_all);
        std::cout << "[  SKIPPED ] " << c.what << ": the folder stays writable here (root keeps its override)\n";
        continue;
      }
      run([] { useFile(rec::MAIL); });
    }
    fs::permissions(".", fs::perms::owner_all);
    ASSERT_EQ(shown.size(), c.boxes.size()) << (shown.empty() ? "" : shown[0].text);
    for (size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i].caption, c.boxes[i].caption);
      EXPECT_EQ(shown[i].text, c.boxes[i].text);
    }
    // Nothing played back (unless said), created, copied or repaired.
    EXPECT_EQ(fs::exists("MAIL.KVD"), hadFile);
    if (hadFile) {
      EXPECT_EQ(readAll("MAIL.KVD") == file, !c.playedBack) << "the file changed, or was not played back";
    }
    EXPECT_TRUE(journalNow() == journal) << "the journal changed";
    EXPECT_TRUE(fs::exists(fs::symlink_status("MAIL.KVD-journal")));
    EXPECT_TRUE(filesStartingWith("MAIL.KVD.").empty());
    EXPECT_TRUE(filesStartingWith("MAIL.KVD-journal.").empty());
  }
}

// A names file of 20,000 names damaged four ways, each repaired through the program's
// own opening: cut to 60% of its length (a copy broken off halfway), 1,000 of its pages
// exchanged (every name still whole on its page, found damaged by a list that read it),
// its first page overwritten (the file's header and its list of tables gone), and the page
// with its count of names overwritten with a few of its names'. The repair's figures add
// up to the names the file held (or, without its count, say how many at least were lost),
// every name on a whole page is kept, and the file opens with them.
TEST_F(OpenDataFileTest, RepairsOfADamagedNamesFileKeepEveryWholeNameAndCountTheRest) {
  namespace fs = std::filesystem;
  constexpr int kNames = 20000;
  addNames(1, kNames);
  fs::rename("MAIL.KVD", "made.KVD");
  const int64_t pages = static_cast<int64_t>(fs::file_size("made.KVD") / 4096);
  enum Figures { kAllKept, kAddUp, kAtLeast };
  struct Case {
    const char* what;
    std::function<void()> damage;
    Figures figures;
  };
  const Case cases[] = {
      {"cut short", [&] { fs::resize_file("MAIL.KVD", static_cast<uintmax_t>(pages * 6 / 10 * 4096)); }, kAddUp},
      {"1,000 pages exchanged",
       [&] {
         std::mt19937 random(47);
         std::set<int64_t> used;
         while (used.size() < 1000) {
           const int64_t a = 2 + random() % (pages - 1), b = 2 + random() % (pages - 1);
           if (a == b || used.count(a) || used.count(b)) continue;
           used.insert({a, b});
           fixture::swapPages("MAIL.KVD", a, b);
         }
         // A list that reads the file meets the damage and notes it for the next opening.
         // (Its opening may find the damage already, in the ends of a key it samples.)
         rt::DataFile mail(rec::MAIL);
         if (!mail.open()) return;
         mail.setFileOrder();
         while (mail.next()) {
         }
         ASSERT_EQ(rt::errorCode(), 90) << rt::fileErrorText();
       },
       kAllKept},
      {"the first page overwritten", [] { fixture::scramblePages("MAIL.KVD", {1}); }, kAllKept},
      {"the count's page overwritten",
       [] {
         std::vector<int64_t> damaged{fixture::placesOf("made.KVD").meta};
         const auto leaves = fixture::recordLeaves("made.KVD");
         for (size_t i = 1; i <= 20; ++i) damaged.push_back(leaves[i * leaves.size() / 21].first);
         fixture::scramblePages("MAIL.KVD", damaged);
       },
       kAtLeast},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::copy_file("made.KVD", "MAIL.KVD", fs::copy_options::overwrite_existing);
    c.damage();
    shown.clear();
    bool open = false;
    run(
        [&] {
          useFile(rec::MAIL);
          open = dataFile(rec::MAIL).isOpen();
          releaseFile(rec::MAIL);
        },
        {rt::button::Yes});
    EXPECT_TRUE(open);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "Invalid Key");
    EXPECT_EQ(shown[1].caption, "File Repaired");
    // "MAIL has been repaired: 11,664 records were kept and 8,336 could not be read.  ..."
    const auto figureBefore = [&](const std::string& after) {
      const std::string& text = shown[1].text;
      const size_t end = text.find(after);
      if (end == std::string::npos) return -1;
      const size_t begin = text.rfind(' ', end - 1) + 1;
      std::string digits;
      for (char ch : text.substr(begin, end - begin))
        if (ch != ',') digits += ch;
      return std::stoi(digits);
    };
    const std::map<int, std::string> held = namesHeld("MAIL.KVD", kNames);
    for (const auto& [pointer, last] : held) ASSERT_EQ(last, "Name" + std::to_string(1000 + pointer));
    if (c.figures == kAllKept) {
      EXPECT_EQ(shown[1].text.rfind("MAIL has been repaired: 20,000 records were kept; no record was lost.  ", 0), 0u)
          << shown[1].text;
      EXPECT_EQ(held.size(), static_cast<size_t>(kNames));
    } else {
      const int kept = figureBefore(" records were kept and "), lost = figureBefore(" could not be read.");
      ASSERT_GE(kept, 0) << shown[1].text;
      ASSERT_GT(lost, 0) << shown[1].text;
      EXPECT_GT(kept, 0);
      EXPECT_EQ(static_cast<int>(held.size()), kept);
      if (c.figures == kAddUp) {
        EXPECT_EQ(kept + lost, kNames) << shown[1].text;
      } else {
        EXPECT_NE(shown[1].text.find(" records were kept and at least "), std::string::npos) << shown[1].text;
        EXPECT_LE(kept + lost, kNames) << shown[1].text;
      }
    }
    for (const auto& e : fs::directory_iterator("."))
      if (e.path().filename().string().rfind("MAIL.KVD.damaged-", 0) == 0) fs::remove(e.path());
  }
}

// A folder (or a file) that cannot be written: the creation names the real cause, and a tag
// that cannot be written is said while the program goes on. Run as root, the permission
// bits count only without root's override.
TEST_F(OpenDataFileTest, WhatCannotBeWrittenIsSaidWithItsCause) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::function<void()> body;
    std::vector<testing_shell::Shown> boxes;
  };
  const fs::perms readOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec;
  const Case cases[] = {
      {"a missing file in a read-only folder", [&] { fs::permissions(".", readOnlyFolder); },
       [] { useFile(rec::CONFIG); },
       {{"File Creation Error", "Error: (Permission denied (13)) creating CONFIG.  Press OK to end this application."},
        {"Halt", "File Creation Error!"}}},
      {"a tag in a read-only folder",
       [&] {
         makeFile(rec::TagFile_);
         fs::permissions(".", readOnlyFolder);
       },
       [] {
         EXPECT_FALSE(SetTag_(1, 7, "x"));
         EXPECT_FALSE(IsTagged(1, 7));
         rt::message("going on", "After");
       },
       {{"Tags Not Written", "Tags cannot be written to TagFile_.KVD.  Error: Permission denied (13)."},
        {"After", "going on"}}},
      {"a tag file that is read-only",
       [&] {
         rt::DataFile tags(rec::TagFile_);
         ASSERT_TRUE(tags.create());
         ASSERT_TRUE(tags.open());
         tags.rec.clear();
         tags.rec.setInt(rec::TF__TBL, 1);
         tags.rec.setInt(rec::TF__PTR, 9);
         ASSERT_TRUE(tags.add());
         tags.close();
         fs::permissions(std::string(rec::TagFileName), fs::perms::owner_read);
       },
       [] {
         EXPECT_FALSE(SetTag_(1, 7, "x"));
         ClearTagsWindow(1);
         EXPECT_TRUE(IsTagged(1, 9));
         rt::message("going on", "After");
       },
       {{"Tags Not Written", "Tags cannot be written to TagFile_.KVD.  Error: Permission denied (13)."},
        {"Tags Not Written", "Tags cannot be written to TagFile_.KVD.  Error: Permission denied (13)."},
        {"After", "going on"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_directory(c.what);
    fs::current_path(c.what);
    c.prepare();
    shown.clear();
    {
      fixture::AsAUser user;
      run(c.body);
    }
    fs::permissions(".", fs::perms::owner_all);
    fs::current_path("..");
    ASSERT_EQ(shown.size(), c.boxes.size());
    for (size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i].caption, c.boxes[i].caption);
      EXPECT_EQ(shown[i].text, c.boxes[i].text);
    }
  }
}

TEST_F(OpenDataFileTest, AFileLockedByAnotherStationIsTriedOnceMore) {
  makeFile(rec::CONFIG);
  // Another station holds the file longer than one open waits for it (its reads wait up to
  // four seconds in all), and lets go well within the ten seconds of "Recover=10".
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open("CONFIG.KVD", &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::thread release([other] {
    std::this_thread::sleep_for(std::chrono::seconds(6));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  });
  bool open = false;
  run([&] {
    useFile(rec::CONFIG);
    open = dataFile(rec::CONFIG).isOpen();
  });
  release.join();
  EXPECT_TRUE(open);
  EXPECT_TRUE(shown.empty());
}

TEST_F(OpenDataFileTest, TheTagFileOpensUnderItsOwnNameAndMode) {
  const OpenFlags f = openFlagsOf(rec::TagFile_);
  EXPECT_FALSE(f.shared);
  EXPECT_EQ(f.accessMode, rec::TagFileAccessMode);
  EXPECT_TRUE(f.createWhenMissing);
  EXPECT_FALSE(openFlagsOf(rec::PLF).createWhenMissing);
  run([] { useFile(rec::TagFile_); });
  EXPECT_TRUE(std::filesystem::exists(std::string(rec::TagFileName)));
}

// ---- Use counters ----

TEST_F(OpenDataFileTest, CountersOpenOnceAndCloseAtZero) {
  std::vector<int> counts;
  std::vector<bool> open;
  auto note = [&] {
    counts.push_back(useCount(rec::MAIL));
    open.push_back(dataFile(rec::MAIL).isOpen());
  };
  run([&] {
    ProcedureFiles hub{&rec::MAIL};
    hub.open();
    note();  // 1
    {
      ProcedureFiles form{&rec::MAIL, &rec::MAIL};  // listed twice: counted twice
      form.open();
      note();  // 3
      form.close();
      note();  // 1, still open for the hub
    }
    hub.close();
    note();  // 0, closed
  });
  EXPECT_EQ(counts, (std::vector<int>{1, 3, 1, 0}));
  EXPECT_EQ(open, (std::vector<bool>{true, true, true, false}));
}

TEST_F(OpenDataFileTest, EachThreadCountsItsOwnUses) {
  int otherCount = -1;
  bool otherSawOpen = true, mineOpenAtEnd = false;
  run([&] {
    useFile(rec::MAIL);
    rt::startThread([&] {
      otherCount = useCount(rec::MAIL);
      otherSawOpen = dataFile(rec::MAIL).isOpen();
      useFile(rec::MAIL);  // left open: the thread's end closes it
    });
    rt::yield();
    mineOpenAtEnd = dataFile(rec::MAIL).isOpen();
  });
  EXPECT_EQ(otherCount, 0);
  EXPECT_FALSE(otherSawOpen);
  EXPECT_TRUE(mineOpenAtEnd);
}

TEST_F(OpenDataFileTest, TheProgramsEndCommitsAndClosesWhatIsStillOpen) {
  run([&] {
    useFile(rec::MAIL);
    rt::DataFile* mail = &dataFile(rec::MAIL);
    mail->rec.clear();
    mail->rec.setString(rec::MAI_FIRSTNAME, "Ada");
    ASSERT_TRUE(rt::beginTransaction(*mail, 2));
    ASSERT_TRUE(mail->add());
  });
  rt::DataFile check(rec::MAIL);
  ASSERT_TRUE(check.open());
  EXPECT_EQ(check.records(), 1);  // the open transaction was committed, not lost
}

}  // namespace
