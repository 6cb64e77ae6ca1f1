// The exports and imports of names and check records, driven as the user drives them:
// fields chosen and ordered, pictures changed, files picked, records written and added.
#include <array>
#include <cctype>
#include <map>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "csv_fixture.h"
#include "runtime/headless/scenario.h"
#include "runtime/value/date.h"
#include "runtime/window/program.h"
#include "shell/file_use.h"
#include "shell/import_export.h"
#include "shell/progress_window.h"
#include "shell/records/checks.h"
#include "shell/records/mail.h"
#include "shell/records/tagfile.h"
#include "shell/tagging.h"

namespace {

const rt::DayNumber kEve = rt::makeDate(12, 31, 1999);
const rt::DayNumber kSpring = rt::makeDate(4, 2, 2024);

using testing_shell::kMark;
using testing_shell::readFile;
using testing_shell::writeFile;

using Fill = std::function<void(rt::Record&)>;

// Adds one record per fill to a fresh file; the records' pointers.
std::vector<int32_t> addRecords(const rt::Layout& layout, const std::vector<Fill>& fills) {
  rt::DataFile f(layout);
  EXPECT_TRUE(f.create() && f.open());
  std::vector<int32_t> pointers;
  for (const Fill& fill : fills) {
    f.rec.clear();
    fill(f.rec);
    EXPECT_TRUE(f.add());
    pointers.push_back(f.pointer());
  }
  return pointers;
}

// Every record of the file in file order.
std::vector<rt::Record> records(const rt::Layout& layout) {
  rt::DataFile f(layout);
  EXPECT_TRUE(f.open());
  std::vector<rt::Record> out;
  f.setFileOrder();
  while (f.next()) out.push_back(f.rec);
  return out;
}

// Scenario lines that assign file fields (by row) to targets (by name).
std::string assign(std::vector<std::pair<int, std::string>> pairs) {
  std::string lines;
  for (const auto& [row, target] : pairs)
    lines += "choose row \"" + target + "\" in ?Targets\nchoose row " + std::to_string(row) +
             " in ?ImportFields\npress \"Assign\"\n";
  return lines;
}

// Scenario lines that give the import field in `row` a picture.
std::string picture(int row, const std::string& picture) {
  return "choose row " + std::to_string(row) + " in ?ImportFields\npress \"Picture\"\ntype \"" + picture +
         "\" into \"Picture:\"\npress \"OK\"\n";
}

class ImportExportTest : public testing_shell::ClockedProgramTest {
 protected:

  // Plays the scenario against `main` as the program; it must pass and the program end.
  // The transcript.
  std::string play(const std::string& lines, std::function<void()> main) {
    std::ostringstream transcript;
    const int rc = rt::runScenario(rt::parseScenario(lines, "test"), std::move(main), transcript);
    EXPECT_EQ(rc, 0) << transcript.str();
    return transcript.str();
  }

  static void names() {
    addRecords(rec::MAIL, {[](rt::Record& r) {
                             r.setString(rec::MAI_FIRSTNAME, "Ann");
                             r.setString(rec::MAI_LASTNAME, "Lee");
                             r.setInt(rec::MAI_DATE, kEve);
                             r.setDecimal(rec::MAI_AMOUNT, rt::Decimal::read("12.50"));
                             r.setMemo(rec::MAI_NOTES3, "Called.\r\nCall back");
                           },
                           [](rt::Record& r) { r.setString(rec::MAI_FIRSTNAME, "Bo"); }});
  }
};

// FirstName, Amount, LastName, Date and the first memo, marked with Ctrl and added at once.
constexpr const char* kChooseNames = R"S(
choose row 1 in ?AllFields
choose row 20 in ?AllFields with Ctrl
choose row 30 in ?AllFields with Ctrl
choose row 50 in ?AllFields with Ctrl
choose row 5 in ?AllFields with Ctrl
expect ?AllFields marked 1 5 20 30 50
press "Add ->"
expect ?ExportFields rows 5
)S";

const std::string kNamesFile =
    kMark +
    "\"MAI:FirstName\",\"MAI:Amount\",\"MAI:LastName\",\"MAI:Date\",\"MAI:Notes3\"\r\n"
    "\"Ann\",12.5,\"Lee\",\"12/31/99\",\"Called.\r\nCall back\"\r\n"
    "\"Bo\",0,\"\",\"\",\"\"\r\n";

TEST_F(ImportExportTest, ExportWritesTheChosenFieldsUnderAHeader) {
  names();
  play(std::string(kChooseNames) + R"S(
press "Include header record with field names"
press "OK"
answer file "names.csv"
wait 1s
)S",
       shell::VORNA041);
  EXPECT_EQ(readFile("names.csv"), kNamesFile);
}

// The file above comes back into an empty names file: texts and numbers as they were,
// the date through "@d1", the memo with its line break.
TEST_F(ImportExportTest, NamesComeBackThroughTheImport) {
  writeFile("names.csv", kNamesFile);
  rt::DataFile(rec::MAIL).create();
  play(R"S(
answer file "names.csv"
expect active "Assign fields for Import..."
expect ?ImportFields rows 5
expect ?ImportFields row 2 shows "Numeric"
expect ?ImportFields row 4 shows "Alpha-num"
)S" + assign({{1, "MAI:FirstName"}, {2, "MAI:Amount"}, {3, "MAI:LastName"}, {4, "MAI:Date"}, {5, "MAI:Notes3"}}) +
           picture(4, "@d1") + R"S(
expect ?ImportFields row 4 shows "@d1"
expect ?Targets row 1 shows "Field_1"
press "Strip header record (field names)"
press "OK"
wait 1s
)S",
       shell::VORNA042);
  const auto got = records(rec::MAIL);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].getText(rec::MAI_FIRSTNAME), "Ann");
  EXPECT_EQ(got[0].getDecimal(rec::MAI_AMOUNT), rt::Decimal::read("12.5"));
  EXPECT_EQ(got[0].getText(rec::MAI_LASTNAME), "Lee");
  EXPECT_EQ(got[0].getInt(rec::MAI_DATE), kEve);
  EXPECT_EQ(got[0].memo(rec::MAI_NOTES3), "Called.\r\nCall back");
  EXPECT_EQ(got[1].getText(rec::MAI_FIRSTNAME), "Bo");
  EXPECT_EQ(got[1].getInt(rec::MAI_DATE), 0);
}

TEST_F(ImportExportTest, CheckRecordsMakeTheRoundTrip) {
  std::vector<Fill> checks = {[](rt::Record& r) {
                                r.setDecimal(rec::CHE_CHECKID, rt::Decimal(7));
                                r.setDecimal(rec::CHE_AMOUNT, rt::Decimal::read("1234.50"));
                                r.setInt(rec::CHE_CHECKDATE, kSpring);
                                r.setString(rec::CHE_DONE, "Y");
                                r.setString(rec::CHE_PAYTO, "Acme, Inc.");
                              },
                              [](rt::Record& r) {
                                r.setDecimal(rec::CHE_CHECKID, rt::Decimal(9));
                                r.setDecimal(rec::CHE_AMOUNT, rt::Decimal::read("-3.25"));
                              }};
  addRecords(rec::CHECKS, checks);
  // CheckID and Amount by a Shift range, then CheckDate, Done and PayTo with Ctrl.
  play(R"S(
choose row 2 in ?AllFields
choose row 3 in ?AllFields with Shift
choose row 18 in ?AllFields with Ctrl
choose row 22 in ?AllFields with Ctrl
choose row 23 in ?AllFields with Ctrl
press "Add ->"
press "OK"
answer file "checks.csv"
wait 1s
)S",
       shell::VORNA044);
  EXPECT_EQ(readFile("checks.csv"), kMark + "7,1234.5,\"04/02/24\",\"Y\",\"Acme, Inc.\"\r\n9,-3.25,\"\",\"\",\"\"\r\n");

  std::filesystem::remove("CHECKS.KVD");
  play(R"S(
answer file "checks.csv"
)S" + assign({{1, "CHE:CheckID"}, {2, "CHE:Amount"}, {3, "CHE:CheckDate"}, {4, "CHE:Done"}, {5, "CHE:PayTo"}}) +
           picture(3, "@D1") + R"S(
press "OK"
wait 1s
)S",
       shell::VORNA043);
  const auto got = records(rec::CHECKS);
  ASSERT_EQ(got.size(), 2u);
  rt::Record want(rec::CHECKS);
  for (size_t i = 0; i < got.size(); ++i) {
    want.clear();
    checks[i](want);
    EXPECT_TRUE(got[i].sameAs(want)) << "check " << i;
  }
}

TEST_F(ImportExportTest, OnlyTaggedNamesAreExportedWhenTheListHasTags) {
  const auto pointers = addRecords(rec::MAIL, {[](rt::Record& r) { r.setString(rec::MAI_FIRSTNAME, "Ann"); },
                                               [](rt::Record& r) { r.setString(rec::MAI_FIRSTNAME, "Bo"); },
                                               [](rt::Record& r) { r.setString(rec::MAI_FIRSTNAME, "Cy"); }});
  play(R"S(
choose row 1 in ?AllFields
press "Add ->"
press "OK"
answer file "tagged.csv"
wait 1s
)S",
       [&] {
         shell::SetTag_(rec::NamesTagTable, pointers[1], "");
         shell::VORNA041();
       });
  EXPECT_EQ(readFile("tagged.csv"), kMark + "\"Bo\"\r\n");
}

// The picture decides the kind: a number bare, a text quoted; the width takes no effect.
// A picture without "@" is refused, and cancelling keeps the picture the field had.
TEST_F(ImportExportTest, PicturesDecideHowFieldsAreWritten) {
  addRecords(rec::MAIL, {[](rt::Record& r) {
               r.setString(rec::MAI_FIRSTNAME, "Ann Lee");
               r.setInt(rec::MAI_DATE, kEve);
               r.setInt(rec::MAI_ACCESSDATE, kEve);
             }});
  const std::string day = std::to_string(kEve);
  play(R"S(
choose row 1 in ?AllFields
choose row 30 in ?AllFields with Ctrl
choose row 31 in ?AllFields with Ctrl
press "Add ->"
choose row 1 in ?ExportFields
expect ?KindText shows "Alpha-numeric"
press "Picture"
expect active "Enter Picture..."
type "@n4" into "Picture:"
press "OK"
expect ?KindText shows "Numeric"
choose row 2 in ?ExportFields
press "Picture"
type "@s8" into "Picture:"
press "OK"
choose row 3 in ?ExportFields
press "Picture"
type "d1" into "Picture:"
expect message "Invalid Picture!" "Pictures must begin with \"@\""
answer Ok
press "Cancel"
expect ?KindText shows "@d1"
press "Picture"
type "@n4" into "Picture:"
press "OK"
press "OK"
answer file "pictures.csv"
wait 1s
)S",
       shell::VORNA041);
  EXPECT_EQ(readFile("pictures.csv"), kMark + "Ann Lee,\"" + day + "\"," + day + "\r\n");
}

TEST_F(ImportExportTest, AddingTwiceKeepsOneEntryAndRemovingKeepsTheHighlight) {
  play(R"S(
press "Add ->"
expect ?ExportFields rows 0
key End on ?AllFields
expect ?AllFields selected 85
expect ?AllFields thumb 100
drag ?AllFields to 50
expect ?AllFields selected 43
key Home on ?AllFields
expect ?AllFields thumb 0
key Down on ?AllFields
key Space on ?AllFields
expect ?AllFields marked 2
key Shift+Down on ?AllFields
expect ?AllFields marked 2 3
choose row 1 in ?AllFields
press "Add ->"
press "Add ->"
expect ?ExportFields rows 1
choose row 2 in ?AllFields
choose row 4 in ?AllFields with Shift
press "Add ->"
expect ?ExportFields rows 4
expect ?ExportFields marked 1 2 3 4
choose row 1 in ?ExportFields
choose row 2 in ?ExportFields with Ctrl
key Down on ?ExportFields
expect ?ExportFields selected 3
press "Remove"
expect ?ExportFields rows 2
expect ?ExportFields selected 1
expect ?ExportFields row 1 shows "MAI:Sponsorid"
press "Shift Down"
expect ?ExportFields selected 2
expect ?ExportFields row 2 shows "MAI:Sponsorid"
choose row 2 in ?ExportFields
press "Remove"
expect ?ExportFields rows 1
expect ?ExportFields selected 1
press "Cancel"
)S",
       shell::VORNA041);
}

TEST_F(ImportExportTest, ExportNeedsFieldsAndAFile) {
  play(R"S(
press "OK"
expect message "No Fields Selected for Export!" "You must select one or more fields to export."
answer Ok
expect active "Choose Fields for Export..."
choose row 1 in ?AllFields
press "Add ->"
press "OK"
answer file cancel
expect no window "Choose Fields for Export..."
)S",
       shell::VORNA041);
  EXPECT_FALSE(std::filesystem::exists("cancel"));
  for (const auto& e : std::filesystem::directory_iterator("."))
    EXPECT_EQ(e.path().extension(), ".KVD") << e.path();
}

// Both progress windows open on "0% Completed" and show a percentage only once it
// changes: 150 names, so that the first record or line read is still under 1%.
TEST_F(ImportExportTest, ProgressStartsAtZeroAndShowsOnlyChanges) {
  addRecords(rec::MAIL, std::vector<Fill>(150, [](rt::Record& r) { r.setString(rec::MAI_FIRSTNAME, "Ann"); }));
  const std::string exported = play(R"S(
choose row 1 in ?AllFields
press "Add ->"
press "OK"
answer file "many.csv"
wait 2s
)S",
                                    shell::VORNA041);
  std::filesystem::remove("MAIL.KVD");
  rt::DataFile(rec::MAIL).create();
  const std::string imported = play(R"S(
answer file "many.csv"
)S" + assign({{1, "MAI:FirstName"}}) + R"S(
press "OK"
wait 2s
)S",
                                    shell::VORNA042);
  ASSERT_EQ(records(rec::MAIL).size(), 150u);
  for (const std::string* t : {&exported, &imported}) {
    EXPECT_NE(t->find("  #3 string \"0% Completed\"\n"), std::string::npos) << *t;
    EXPECT_EQ(t->find("  0% Completed"), std::string::npos) << *t;
    EXPECT_NE(t->find("\"Process Completed\""), std::string::npos) << *t;
  }
}

// Quotes, empty fields and a short line. Every line starts from a cleared record: the
// short line's missing fields come out blank, and nothing that the buffer held before
// the import reaches a new record.
TEST_F(ImportExportTest, SampleFileFillsClearedRecords) {
  writeFile("sample.csv",
            "\"Ann\",\"Lee\",25,\"x\"\r\n"
            "\"Bo\",\"\",7,\"25\"\r\n"
            "\"Cy\"\r\n"
            "\"Di\",\"Ray\",,\"q\"");  // the last line ends without a line break
  rt::DataFile(rec::MAIL).create();
  play(R"S(
answer file "sample.csv"
expect ?LineNumber shows "1"
expect ?ImportFields row 3 shows "Numeric"
expect ?ImportFields row 4 shows "Alpha-num"
expect ?ImportFields row 1 shows "Ann"
)S" + assign({{1, "MAI:FirstName"}, {2, "MAI:LastName"}, {3, "MAI:L1"}, {4, "MAI:City"}}) + R"S(
choose row "MAI:Zip" in ?Targets
press "Assign"
press "Unassign"
expect ?Targets row 25 shows "MAI:Zip"
press "Next"
expect ?LineNumber shows "2"
expect ?ImportFields row 1 shows "Bo"
press "Next"
press "Next"
expect ?ImportFields row 1 shows "Di"
expect ?LineNumber shows "4"
press "Next"
expect ?NextButton disabled
press "OK"
wait 1s
)S",
       [] {
         rt::Record& stale = shell::dataFile(rec::MAIL).rec;
         stale.setString(rec::MAI_ACCOUNTNUMBER, "999");
         stale.setString(rec::MAI_LASTNAME, "Stale");
         stale.setMemo(rec::MAI_NOTES3, "old note");
         shell::VORNA042();
       });
  const auto got = records(rec::MAIL);
  ASSERT_EQ(got.size(), 4u);
  const std::vector<std::array<std::string, 4>> want = {
      {"Ann", "Lee", "25", "x"}, {"Bo", "", "7", "25"}, {"Cy", "", "0", ""}, {"Di", "Ray", "0", "q"}};
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].getText(rec::MAI_FIRSTNAME), want[i][0]);
    EXPECT_EQ(got[i].getText(rec::MAI_LASTNAME), want[i][1]);
    EXPECT_EQ(got[i].getText(rec::MAI_L1), want[i][2]);
    EXPECT_EQ(got[i].getText(rec::MAI_CITY), want[i][3]);
    EXPECT_EQ(got[i].getText(rec::MAI_ACCOUNTNUMBER), "");
    EXPECT_EQ(got[i].getText(rec::MAI_ZIP), "");
    EXPECT_EQ(got[i].memo(rec::MAI_NOTES3), "");
  }
}

// An empty file and a file that is no text send the user back to the dialog; cancelling
// the window adds nothing and lets the file go, so the next import opens it again.
TEST_F(ImportExportTest, UnusableFilesAreRefusedAndCancellingAddsNothing) {
  writeFile("empty.csv", "");
  writeFile("binary.csv", std::string("\x01\x02\0\0\x7f", 5));
  writeFile("one.csv", "\"Ann\",\"Lee\"\r\n");
  rt::DataFile(rec::MAIL).create();
  play(R"S(
answer file "empty.csv"
expect message "Attention!" "That file is empty!  Please pick another file."
answer Ok
answer file "binary.csv"
expect message "Attention!" "That file is not a text file!  Please pick another file."
answer Ok
answer file "one.csv"
expect ?ImportFields rows 2
expect ?ImportFields row 1 shows "Alpha-num"
press "OK"
expect message "No Fields Selected for Import!" "You must select one or more fields to import."
answer Ok
press "Cancel"
answer file "one.csv"
expect active "Assign fields for Import..."
close
answer file cancel
)S",
       [] {
         shell::VORNA042();
         shell::VORNA042();
         shell::VORNA042();
       });
  EXPECT_TRUE(records(rec::MAIL).empty());
}

// A duplicate check id stops the import at its line; the lines before it stay, and the
// record that already had the id is left as it was.
TEST_F(ImportExportTest, DuplicateCheckIdStopsTheImportAndLosesNothing) {
  addRecords(rec::CHECKS, {[](rt::Record& r) {
               r.setDecimal(rec::CHE_CHECKID, rt::Decimal(5));
               r.setString(rec::CHE_PAYTO, "Original");
             }});
  writeFile("dup.csv", "7,\"Seven\"\r\n5,\"Dup\"\r\n8,\"Eight\"\r\n");
  play(R"S(
answer file "dup.csv"
)S" + assign({{1, "CHE:CheckID"}, {2, "CHE:PayTo"}}) + R"S(
press "OK"
wait 10
expect message "Cannot ADD to Checks!" "Error #40 - Creates Duplicate Key" buttons Ok icon question
answer Ok
)S",
       shell::VORNA043);
  const auto got = records(rec::CHECKS);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].getText(rec::CHE_CHECKID), "5");
  EXPECT_EQ(got[0].getText(rec::CHE_PAYTO), "Original");
  EXPECT_EQ(got[1].getText(rec::CHE_CHECKID), "7");
  EXPECT_EQ(got[1].getText(rec::CHE_PAYTO), "Seven");
}

// A number too large for its field is not stored cut or wrapped: the field stays 0, the
// rest of the record is added, and the user is told.
TEST_F(ImportExportTest, NumbersTooLargeForTheirFieldsAreLeftAtZero) {
  writeFile("big.csv", "\"Ann\",123456789.5,\"12/31/1999\"\r\n\"Bo\",5,\"\"\r\n");
  rt::DataFile(rec::MAIL).create();
  play(R"S(
answer file "big.csv"
)S" + assign({{1, "MAI:FirstName"}, {2, "MAI:Amount"}, {3, "MAI:CheckDate"}}) +
           picture(3, "@d1") + R"S(
press "OK"
wait 10
expect message "Numbers Too Large" "2 numbers were too large for their fields and were left at 0."
answer Ok
)S",
       shell::VORNA042);
  const auto got = records(rec::MAIL);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].getText(rec::MAI_FIRSTNAME), "Ann");
  EXPECT_EQ(got[0].getText(rec::MAI_AMOUNT), "0");
  EXPECT_EQ(got[0].getInt(rec::MAI_CHECKDATE), 0);
  EXPECT_EQ(got[1].getText(rec::MAI_AMOUNT), "5");
}

// An export never empties one of the program's data files: their names in the data
// folder, a journal's name, and another name for a data file are refused, and the dialog
// asks again; the files keep every record.
TEST_F(ImportExportTest, ExportRefusesTheProgramsDataFiles) {
  names();
  addRecords(rec::CHECKS, {[](rt::Record& r) { r.setDecimal(rec::CHE_CHECKID, rt::Decimal(7)); }});
  std::filesystem::create_symlink("MAIL.KVD", "linked.csv");
  const std::string refused = R"S(
expect message "Attention!" "That file is one of the program's data files!  Please pick another file."
answer Ok
)S";
  play("choose row 1 in ?AllFields\npress \"Add ->\"\npress \"OK\"\nanswer file \"MAIL.KVD\"" + refused +
           "answer file \"mail.kvd\"" + refused + "answer file \"MAIL.KVD-journal\"" + refused + "answer file \"CHECKS.KVD.before\"" + refused +
           "answer file \"linked.csv\"" + refused + "answer file \"names.csv\"\nwait 1s\n",
       shell::VORNA041);
  play("choose row 1 in ?AllFields\npress \"Add ->\"\npress \"OK\"\nanswer file \"./CHECKS.KVD\"" + refused +
           "answer file cancel\n",
       shell::VORNA044);
  EXPECT_EQ(records(rec::MAIL).size(), 2u);
  EXPECT_EQ(records(rec::CHECKS).size(), 1u);
  EXPECT_FALSE(std::filesystem::exists("MAIL.KVD-journal"));
  EXPECT_EQ(readFile("names.csv"), kMark + "\"Ann\"\r\n\"Bo\"\r\n");
}

// Another station holding the names file, as a program thread of its own: from its
// window's first timer event (or at once) until "Cancel" is pressed in its window
// "Other Station". Program threads take turns, so the work waits its 2 seconds in vain
// before the other station can let go.
void holdNames(bool atOnce) {
  rt::startThread([atOnce] {
    rt::DataFile f(rec::MAIL);
    ASSERT_TRUE(f.open());
    shell::ProgressWindow p;
    p.setTitle("Other Station");
    auto hold = [&] { EXPECT_TRUE(f.lock(1)); };
    if (atOnce) hold();
    int ticks = 0;
    p.run(nullptr, [&] {
      if (!atOnce && ++ticks == 1) hold();
      return false;
    });
    f.unlock();
  });
}

// An import that cannot begin its batch within the wait keeps its window open and says
// why; once the other station lets go it goes on, and Cancel works while it waits.
TEST_F(ImportExportTest, ImportWaitsForAnotherStation) {
  writeFile("two.csv", "\"Ann\"\r\n\"Bo\"\r\n");
  rt::DataFile(rec::MAIL).create();
  const std::string start = "answer file \"two.csv\"\n" + assign({{1, "MAI:FirstName"}}) + "press \"OK\"\nwait 1\n" +
                            "expect ?ProgressUserString shows \"Waiting for another station...\" in window \"Importing Records\"\n";
  play(start + R"S(
press "Cancel" in window "Importing Records"
expect no window "Importing Records"
)S",
       [] {
         holdNames(true);
         shell::VORNA042();
       });
  EXPECT_TRUE(records(rec::MAIL).empty());

  play(start + R"S(
press "Cancel" in window "Other Station"
wait 1
expect no window "Importing Records"
)S",
       [] {
         holdNames(true);
         shell::VORNA042();
       });
  EXPECT_EQ(records(rec::MAIL).size(), 2u);
}

// The same for a read of the export: it waits with its window open, then writes every
// record. The first two records are read ahead before the other station takes the file.
TEST_F(ImportExportTest, ExportWaitsForAnotherStation) {
  names();
  play(R"S(
activate "Choose Fields for Export..."
choose row 1 in ?AllFields
press "Add ->"
press "OK"
answer file "waited.csv"
wait 1
expect ?ProgressUserString shows "" in window "Exporting Records"
wait 1
expect ?ProgressUserString shows "Waiting for another station..." in window "Exporting Records"
press "Cancel" in window "Other Station"
wait 1
expect no window "Exporting Records"
)S",
       [] {
         holdNames(false);
         shell::VORNA041();
       });
  EXPECT_EQ(readFile("waited.csv"), kMark + "\"Ann\"\r\n\"Bo\"\r\n");
}

// A file of the shape that address samples and spreadsheets have: a header row, CR LF,
// every value quoted, companies with commas, e-mail addresses and cities longer than the
// fields that take them, and a blank line at the end. Each value that is longer than
// its field is cut and counted; the one message names the fields; nothing else changes.
TEST_F(ImportExportTest, AddressSampleTellsWhichFieldsWereCut) {
  struct Column {
    const char* header;
    const char* target;  // nullptr: not imported
    size_t width;
  };
  const std::vector<Column> columns = {
      {"first_name", "MAI:FirstName", 15}, {"last_name", "MAI:LastName", 15}, {"company_name", "MAI:CompanyName", 30},
      {"address", "MAI:Address", 30},       {"city", "MAI:City", 15},          {"county", nullptr, 0},
      {"state", "MAI:State", 2},            {"zip", "MAI:Zip", 12},            {"phone1", "MAI:HomePhone", 15},
      {"phone2", "MAI:WorkPhone", 15},      {"email", "MAI:EMail1", 20},       {"web", "MAI:WebSite", 40}};
  const char* words[] = {"Ka", "Ri", "Mo", "Son", "Ber", "Lin", "Ta", "Vel", "Dor", "Es"};
  auto word = [&](int seed, int parts) {
    std::string w;
    for (int k = 0; k < parts; ++k) w += words[(seed * 7 + k * 3) % 10];
    for (size_t k = 1; k < w.size(); ++k) w[k] = static_cast<char>(std::tolower(w[k]));
    return w;
  };
  std::vector<std::vector<std::string>> lines;
  for (int i = 0; i < 500; ++i) {
    const std::string first = word(i, 1 + i % 3), last = word(i + 3, 2 + i % 2);
    lines.push_back({first, last, last + ", " + first + (i % 4 == 0 ? " Jr Esq Consulting" : ""),
                     std::to_string(100 + i) + " N " + word(i, 2) + " St", word(i + 1, 2 + i % 5), word(i, 2) + " County",
                     "LA", std::to_string(70000 + i), "504-621-" + std::to_string(1000 + i),
                     "504-845-" + std::to_string(1000 + i), first + "." + last + "@" + word(i, 2) + ".com",
                     "http://www." + word(i, 3) + ".com"});
  }
  std::string file;
  for (size_t c = 0; c < columns.size(); ++c) file += (c ? ",\"" : "\"") + std::string(columns[c].header) + "\"";
  file += "\r\n";
  for (const auto& line : lines) {
    for (size_t c = 0; c < line.size(); ++c) file += (c ? ",\"" : "\"") + line[c] + "\"";
    file += "\r\n";
  }
  writeFile("us-500.csv", file + "\r\n");
  rt::DataFile(rec::MAIL).create();

  std::vector<std::pair<int, std::string>> assignments;
  std::map<std::string, int> cut;
  for (size_t c = 0; c < columns.size(); ++c) {
    if (!columns[c].target) continue;
    assignments.push_back({static_cast<int>(c) + 1, columns[c].target});
    for (const auto& line : lines) cut[columns[c].target] += line[c].size() > columns[c].width;
  }
  // In the order of the targets list.
  int total = 0;
  std::string named;
  for (const char* target : {"MAI:FirstName", "MAI:LastName", "MAI:CompanyName", "MAI:Address", "MAI:City",
                             "MAI:State", "MAI:Zip", "MAI:HomePhone", "MAI:WorkPhone", "MAI:EMail1", "MAI:WebSite"}) {
    if (cut[target] == 0) continue;
    total += cut[target];
    named += (named.empty() ? ": " : ", ") + std::string(target) + " " + std::to_string(cut[target]);
  }
  ASSERT_GT(cut["MAI:EMail1"], 0);
  ASSERT_GT(cut["MAI:City"], 0);
  ASSERT_GT(cut["MAI:CompanyName"], 0);
  const std::string message = std::to_string(total) + " values were longer than their fields and were cut" + named + ".";

  play(R"S(
answer file "us-500.csv"
expect ?ImportFields rows 12
)S" + assign(assignments) + R"S(
press "Strip header record (field names)"
press "OK"
wait 1s
expect message "Values Changed by the Import" ")S" + message + R"S("
answer Ok
expect no message
)S",
       shell::VORNA042);
  const auto got = records(rec::MAIL);
  ASSERT_EQ(got.size(), lines.size());
  const rt::Field* fields[] = {&rec::MAI_FIRSTNAME, &rec::MAI_LASTNAME,  &rec::MAI_COMPANYNAME, &rec::MAI_ADDRESS,
                               &rec::MAI_CITY,      nullptr,             &rec::MAI_STATE,       &rec::MAI_ZIP,
                               &rec::MAI_HOMEPHONE, &rec::MAI_WORKPHONE, &rec::MAI_EMAIL1,      &rec::MAI_WEBSITE};
  for (size_t i = 0; i < lines.size(); ++i)
    for (size_t c = 0; c < columns.size(); ++c)
      if (fields[c]) {
        EXPECT_EQ(got[i].getText(*fields[c]), lines[i][c].substr(0, columns[c].width)) << i << " " << c;
      }
}

// Lines that hold nothing but control characters add no record, and the closing message
// names them by their number in the file, the header line counted.
TEST_F(ImportExportTest, LinesOfControlCharactersAreNamedInTheClosingMessage) {
  writeFile("stray.csv", "\"MAI:FirstName\"\r\n\"Ann\"\r\n\x01,,,\r\n\"Bo\"\r\x1b\x1b\r\x7f");
  rt::DataFile(rec::MAIL).create();
  play(R"S(
answer file "stray.csv"
)S" + assign({{1, "MAI:FirstName"}}) + R"S(
press "Strip header record (field names)"
press "OK"
wait 1s
expect message "Values Changed by the Import" "3 lines held nothing but control characters and were skipped: lines 3, 5, 6."
answer Ok
expect no message
)S",
       shell::VORNA042);
  const auto got = records(rec::MAIL);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].getText(rec::MAI_FIRSTNAME), "Ann");
  EXPECT_EQ(got[1].getText(rec::MAI_FIRSTNAME), "Bo");
}

// Day numbers read bare into date fields: those off the calendar (before 1 January 1801,
// after 31 December 9999) are stored as no date and counted; the calendar's own ends and
// no date at all pass as they are.
TEST_F(ImportExportTest, DayNumbersOffTheCalendarAreStoredAsNoDateAndCounted) {
  const int32_t last = rt::makeDate(12, 31, 9999);
  struct Case {
    std::string day;
    int32_t stored;
  };
  const Case cases[] = {
      {"-1", 0}, {"-36500", 0}, {"3", 0}, {std::to_string(last + 1), 0}, {"2000000000", 0},  // off the calendar
      {"4", 4}, {std::to_string(last), last}, {"0", 0}, {std::to_string(kEve), kEve},       // on it, or none
  };
  std::string file;
  for (const Case& c : cases) file += "\"x\"," + c.day + "," + c.day + "\r\n";
  writeFile("days.csv", file);
  rt::DataFile(rec::MAIL).create();
  play(R"S(
answer file "days.csv"
)S" + assign({{1, "MAI:FirstName"}, {2, "MAI:Date"}, {3, "MAI:ContDay"}}) + R"S(
press "OK"
wait 1s
expect message "Values Changed by the Import" "10 day numbers were not dates from 1 January 1801 to 31 December 9999 and were stored as no date: MAI:Date 5, MAI:ContDay 5."
answer Ok
expect no message
)S",
       shell::VORNA042);
  const auto got = records(rec::MAIL);
  ASSERT_EQ(got.size(), std::size(cases));
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].getInt(rec::MAI_DATE), cases[i].stored) << cases[i].day;
    EXPECT_EQ(got[i].getInt(rec::MAI_CONTDAY), cases[i].stored) << cases[i].day;
  }
}

// Texts read as numbers that were none (a date that is none among them), characters the
// code page lacks, values and lines longer than they can be: each counted where it
// landed, in one message.
TEST_F(ImportExportTest, EveryChangedValueIsCountedByField) {
  const std::string longNote(5000, 'n');
  writeFile("changed.csv",
            "\"Ann\",\"CK000001\",12abc,\"Ma\xC5\x82gorzata \xE6\x97\xA5\",\"" + longNote + "\",7,\"12/31/1999\"\r\n"
            "\"Bo\",5,,\"\xC3\xB8\",\"short\",,\"soon\"\r\n"
            "\"Cy\",\"\",\" 3 \",\"" + std::string(16100, 'x') + "\"\r\n");
  rt::DataFile(rec::MAIL).create();
  play(R"S(
answer file "changed.csv"
)S" + assign({{1, "MAI:FirstName"}, {2, "MAI:Amount"}, {3, "MAI:Level"}, {4, "MAI:LastName"}, {5, "MAI:Notes3"},
              {6, "MAI:L1"}, {7, "MAI:Date"}}) +
           picture(7, "@d1") + R"S(
press "OK"
wait 1s
expect message "Values Changed by the Import" "2 values were longer than their fields and were cut: MAI:LastName 1, MAI:Notes3 1.\n3 texts were read as numbers but were not numbers: MAI:Amount 1, MAI:Date 1, MAI:Level 1.\n2 characters cannot be stored and became \"?\": MAI:LastName 2.\n1 line was longer than 16000 characters and was cut."
answer Ok
)S",
       shell::VORNA042);
  const auto got = records(rec::MAIL);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].getText(rec::MAI_AMOUNT), "0");
  EXPECT_EQ(got[0].getText(rec::MAI_LEVEL), "12");
  EXPECT_EQ(got[0].getText(rec::MAI_LASTNAME), "Ma?gorzata ?");
  EXPECT_EQ(got[0].memo(rec::MAI_NOTES3), longNote.substr(0, 1000));
  EXPECT_EQ(got[0].getText(rec::MAI_L1), "7");
  EXPECT_EQ(got[0].getInt(rec::MAI_DATE), kEve);
  EXPECT_EQ(got[1].getInt(rec::MAI_DATE), 0);
  EXPECT_EQ(got[1].getText(rec::MAI_LASTNAME), "\xF8");
  EXPECT_EQ(got[2].getText(rec::MAI_LEVEL), "3");
  EXPECT_EQ(got[2].getText(rec::MAI_LASTNAME), std::string(15, 'x'));
}

// Control characters and bytes that stand for no character become blanks in the values
// stored, each counted with the first lines it stood on; characters of a field that is not
// imported change nothing stored and are not counted. A record's line of nothing but a
// quote adds no record and is named; so is a file of nothing else, which opens no window.
TEST_F(ImportExportTest, CharactersMadeBlanksAreCountedWithTheirLines) {
  std::string manyLines, firstTwenty;
  for (int i = 1; i <= 22; ++i) manyLines += "\"A\x01\",\"x\"\r\n";
  for (int i = 1; i <= 20; ++i) firstTwenty += (i > 1 ? ", " : " ") + std::to_string(i);
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> names;  // MAI:FirstName of each record added
    std::string message;
  };
  const Case cases[] = {
      {"control characters", "\"A\x01" "B\",\"x\x02\"\r\n\"C\x1B\x7F\x08" "D\",\"y\"\r\n\"E\"\r\n", {"A B", "C   D", "E"},
       "4 control characters became blanks: lines 1, 2."},
      {"bytes without a character", "\"M\xFCller\x81\",\"x\"\r\n\"Zo\",\"\x8D\"\r\n\"\x8D\x8F\x90\x9DZo\",\"y\"\r\n",
       {"M\xFCller", "Zo", "    Zo"}, "5 bytes stood for no character and became blanks: lines 1, 3."},
      {"the first lines named", manyLines, std::vector<std::string>(22, "A"),
       "22 control characters became blanks: lines" + firstTwenty + ", ...."},
      {"a lone quote", "\"Ann\",\"x\"\r\n\"\r\n\"Bo\",\"y\"\r\n", {"Ann", "Bo"},
       "1 line held nothing but a quote and was skipped: line 2."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile("changed.csv", c.file);
    std::filesystem::remove("MAIL.KVD");
    rt::DataFile(rec::MAIL).create();
    play(R"S(
answer file "changed.csv"
)S" + assign({{1, "MAI:FirstName"}}) + R"S(
press "OK"
wait 1s
expect message "Values Changed by the Import" ")S" + c.message + R"S("
answer Ok
expect no message
)S",
         shell::VORNA042);
    std::vector<std::string> names;
    for (const rt::Record& r : records(rec::MAIL)) names.push_back(r.getText(rec::MAI_FIRSTNAME));
    EXPECT_EQ(names, c.names);
  }
  writeFile("quote.csv", "\"");
  std::filesystem::remove("MAIL.KVD");
  rt::DataFile(rec::MAIL).create();
  play(R"S(
answer file "quote.csv"
expect message "Values Changed by the Import" "1 line held nothing but a quote and was skipped: line 1."
answer Ok
expect no window "Assign fields for Import..."
)S",
       shell::VORNA042);
  EXPECT_TRUE(records(rec::MAIL).empty());
}

}  // namespace

namespace {

// The export takes its total before reading; another station may add records to a file
// that was empty then. The percentage of a total of 0 is 0, never a division by zero.
TEST(ExportProgress, PercentageOfAnEmptyTotalIsZero) {
  EXPECT_EQ(shell::percentOf(1412, 0), 0);
  EXPECT_EQ(shell::percentOf(2824, 1412), 100);
  EXPECT_EQ(shell::percentOf(706, 1412), 50);
}

}  // namespace
