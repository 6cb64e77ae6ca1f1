// The copies kept beside a data file (before a journal's playback, by a repair) are named to
// the user once, with their sizes, when the file opens sound; the user removes them, keeps
// only the newest of each kind, or keeps them all.
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "program_fixture.h"
#include "runtime/file/transaction.h"
#include "shell/file_use.h"
#include "shell/records/records.h"

namespace {

namespace fs = std::filesystem;
using testing_shell::ProgramTest;

class KeptCopies : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    rt::DataFile f(rec::MAIL);
    ASSERT_TRUE(f.create());
  }
  // A file of `bytes` bytes, last written `daysAgo` days ago.
  static void leave(const std::string& name, size_t bytes, int daysAgo = 1) {
    std::ofstream(name, std::ios::binary) << std::string(bytes, 'k');
    fs::last_write_time(name, fs::file_time_type::clock::now() - std::chrono::hours(24 * daysAgo));
  }
  std::vector<std::string> copiesLeft() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator("."))
      if (e.path().filename().string().rfind("MAIL.KVD", 0) == 0 && e.path().filename() != "MAIL.KVD")
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  void openMail(std::deque<int> answers) {
    shown.clear();
    EXPECT_EQ(run([] { shell::useFile(rec::MAIL); }, std::move(answers)), 0);
  }
};

TEST_F(KeptCopies, AreNamedWithTheirSizesOnceAndRemovedOnYes) {
  leave("MAIL.KVD.before-recovery-20261201-0900", 3 * 1024 * 1024);
  leave("MAIL.KVD-journal.before-recovery-20261201-0900", 700);
  leave("MAIL.KVD.damaged-20261202-1000", 1536);
  leave("MAIL.KVD.repairing", 5000);
  leave("CHECKS.KVD.damaged-20261202-1000", 100);  // another file's: not this one's to offer

  openMail({rt::button::Yes});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Kept Copies");
  EXPECT_EQ(shown[0].text,
            "MAIL.KVD opens sound.  Copies of it kept when a journal was played back or a repair was made lie "
            "beside it: MAIL.KVD.before-recovery-20261201-0900 (3 MB), MAIL.KVD-journal.before-recovery-20261201-0900 "
            "(700 bytes), MAIL.KVD.damaged-20261202-1000 (2 KB) and MAIL.KVD.repairing (5 KB).  Do you want to "
            "remove them?");
  EXPECT_TRUE(copiesLeft().empty());
  EXPECT_TRUE(fs::exists("CHECKS.KVD.damaged-20261202-1000"));
  EXPECT_TRUE(fs::exists("MAIL.KVD"));

  openMail({});
  EXPECT_TRUE(shown.empty());
}

// Never more than one set per file without asking: No keeps the newest of each kind, a
// later start asks nothing about what was offered, and a new copy is offered again.
TEST_F(KeptCopies, NoKeepsTheNewestOfEachKindAndOnlyNewCopiesAreAskedAbout) {
  leave("MAIL.KVD.before-recovery-20261201-0900", 10, 3);
  leave("MAIL.KVD.before-recovery-20261203-0900", 10, 1);
  leave("MAIL.KVD.damaged-20261201-1000", 10, 3);
  leave("MAIL.KVD.damaged-20261201-1000-2", 10, 2);

  openMail({rt::button::No});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].text.find("  Yes removes them all, No keeps only the newest of each kind, Cancel keeps them all."),
            std::string::npos)
      << shown[0].text;
  EXPECT_EQ(copiesLeft(), (std::vector<std::string>{"MAIL.KVD-kept", "MAIL.KVD.before-recovery-20261203-0900",
                                                    "MAIL.KVD.damaged-20261201-1000-2"}));
  openMail({});
  EXPECT_TRUE(shown.empty());

  leave("MAIL.KVD.damaged-20261204-1000", 10, 0);
  openMail({rt::button::Cancel});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].text.find("MAIL.KVD.before-recovery-20261203-0900 (10 bytes), MAIL.KVD.damaged-20261204-1000 "
                               "(10 bytes) and MAIL.KVD.damaged-20261201-1000-2 (10 bytes)."),
            std::string::npos)
      << shown[0].text;
  EXPECT_EQ(copiesLeft().size(), 4u);  // Cancel keeps them all, and the note
  openMail({});
  EXPECT_TRUE(shown.empty());
}

// A station killed in the middle of a transaction leaves the file's own journal: the next
// open plays it back into a sound file, and names the copies kept before at once.
TEST_F(KeptCopies, ThoseOfAJournalJustPlayedBackAreNamedAtOnce) {
  {
    rt::DataFile f(rec::MAIL);
    ASSERT_TRUE(f.open());
    ASSERT_TRUE(rt::beginTransaction(f));
    for (int i = 0; i < 300; ++i) {
      f.rec.clear();
      f.rec.setString(rec::MAI_LASTNAME, "Name" + std::to_string(i));
      ASSERT_TRUE(f.add());
    }
    ASSERT_TRUE(rt::commitTransaction());
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open("MAIL.KVD", &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA cache_size = 2; BEGIN; UPDATE records SET ver = ver + 1", nullptr, nullptr, nullptr),
            SQLITE_OK);
  fs::copy_file("MAIL.KVD", "killed.KVD");
  fs::copy_file("MAIL.KVD-journal", "killed.KVD-journal");
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  fs::rename("killed.KVD", "MAIL.KVD");
  fs::rename("killed.KVD-journal", "MAIL.KVD-journal");

  int64_t records = 0;
  shown.clear();
  EXPECT_EQ(run(
                [&] {
                  shell::useFile(rec::MAIL);
                  records = shell::dataFile(rec::MAIL).records();
                },
                {rt::button::No}),
            0);
  EXPECT_EQ(records, 300);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Kept Copies");
  EXPECT_NE(shown[0].text.find(": MAIL.KVD.before-recovery-"), std::string::npos) << shown[0].text;
  EXPECT_NE(shown[0].text.find(" and MAIL.KVD-journal.before-recovery-"), std::string::npos) << shown[0].text;
  EXPECT_EQ(copiesLeft().size(), 3u);  // both copies and the note
}

}  // namespace
