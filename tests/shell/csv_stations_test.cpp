// Two stations, two real processes, importing and exporting names on one folder at once:
// neither stops the other, and nothing is lost. (The full-size figures, 50,000 names a
// station, come from bench_csv.)
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "runtime/file/data_file.h"
#include "shell/records/mail.h"
#include "tests/shell/other_station.h"
#include "tests/shell/program_fixture.h"

namespace {

using testing_shell::OtherStation;

constexpr int kNames = 1500;

// One quoted name a line: "Name A 00001", ...
void writeNames(const std::string& path, const std::string& station, int count) {
  std::ofstream out(path, std::ios::binary);
  char line[64];
  for (int i = 1; i <= count; ++i) {
    std::snprintf(line, sizeof line, "\"Name %s %05d\"\r\n", station.c_str(), i);
    out << line;
  }
}

std::multiset<std::string> storedNames() {
  rt::DataFile f(rec::MAIL);
  EXPECT_TRUE(f.open());
  std::multiset<std::string> names;
  f.setFileOrder();
  while (f.next()) names.insert(f.rec.getText(rec::MAI_FIRSTNAME));
  return names;
}

class CsvStations : public testing_shell::ProgramTest {};

TEST_F(CsvStations, TwoImportsAtOnceAddEveryName) {
  writeNames("a.csv", "A", kNames);
  writeNames("b.csv", "B", kNames);
  for (int round = 1; round <= 5; ++round) {
    std::filesystem::remove("MAIL.KVD");
    ASSERT_TRUE(rt::DataFile(rec::MAIL).create());
    OtherStation a("import", rec::MAIL, 0, "", "a.csv"), b("import", rec::MAIL, 0, "", "b.csv");
    ASSERT_TRUE(a.ready() && b.ready());
    a.go();
    b.go();
    EXPECT_EQ(a.finish(), 0) << "round " << round;
    EXPECT_EQ(b.finish(), 0) << "round " << round;
    const auto names = storedNames();
    EXPECT_EQ(names.size(), 2u * kNames) << "round " << round;
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "round " << round;
  }
}

// The export sees the file as one of the import's commits left it: every name once, the
// names already there before the import first, and of the import's names a beginning.
TEST_F(CsvStations, ExportDuringAnImportWritesAConsistentFile) {
  writeNames("a.csv", "A", kNames);
  writeNames("b.csv", "B", kNames);
  ASSERT_TRUE(rt::DataFile(rec::MAIL).create());
  {
    OtherStation first("import", rec::MAIL, 0, "", "a.csv");
    ASSERT_TRUE(first.ready());
    first.go();
    ASSERT_EQ(first.finish(), 0);
  }
  OtherStation importing("import", rec::MAIL, 0, "", "b.csv"), exporting("export", rec::MAIL, 0, "", "out.csv");
  ASSERT_TRUE(importing.ready() && exporting.ready());
  importing.go();
  exporting.go();
  EXPECT_EQ(exporting.finish(), 0);
  EXPECT_EQ(importing.finish(), 0);
  EXPECT_EQ(storedNames().size(), 2u * kNames);

  std::ifstream in("out.csv", std::ios::binary);
  std::string line;
  std::getline(in, line);
  ASSERT_TRUE(line.starts_with("\xEF\xBB\xBF"));
  line.erase(0, 3);
  int a = 0, b = 0;
  do {
    char station = 0;
    int number = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "\"Name %c %d\"", &station, &number), 2) << line;
    if (station == 'A') {
      EXPECT_EQ(number, ++a) << line;
    } else {
      EXPECT_EQ(number, ++b) << line;
    }
    if (station == 'B') {
      EXPECT_EQ(a, kNames) << line;
    }
  } while (std::getline(in, line));
  EXPECT_EQ(a, kNames);
  EXPECT_LE(b, kNames);
}

}  // namespace
