// The comma-separated file engine: how lines are read from the text file, split into
// fields, built and written, and what the user is told when the file fails.
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "csv_fixture.h"
#include "runtime/file/file_error.h"
#include "runtime/value/date.h"
#include "shell/csv_file.h"
#include "shell/records/mail.h"

namespace {

using namespace shell;

using testing_shell::kMark;
using testing_shell::readFile;
using testing_shell::writeFile;

class CsvFileTest : public testing_shell::ClockedProgramTest {};

// ---------------------------------------------------------------- the line file

struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<std::pair<std::string, size_t>> lines;  // text and the bytes it took
};

class Lines : public CsvFileTest, public testing::WithParamInterface<LineCase> {};

TEST_P(Lines, AreReadWithTheirSizes) {
  const LineCase& c = GetParam();
  writeFile("in.csv", c.bytes);
  CsvTextFile f;
  ASSERT_TRUE(f.openRead("in.csv"));
  EXPECT_EQ(f.size(), static_cast<int64_t>(c.bytes.size()));
  size_t total = 0;
  for (const auto& [text, bytes] : c.lines) {
    EXPECT_EQ(f.readLine(), bytes);
    EXPECT_EQ(f.line(), text);
    total += bytes;
  }
  EXPECT_EQ(f.readLine(), 0u);
  EXPECT_EQ(total, c.bytes.size());
  ASSERT_TRUE(f.rewind());
  if (!c.lines.empty()) {
    EXPECT_EQ(f.readLine(), c.lines[0].second);
    EXPECT_EQ(f.line(), c.lines[0].first);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Lines,
    testing::Values(
        LineCase{"LineBreaksOfEveryKind", "a\r\nb\nc\rd", {{"a", 3}, {"b", 2}, {"c", 2}, {"d", 1}}},
        LineCase{"EmptyLinesCount", "\r\n\r\nx\r\n", {{"", 2}, {"", 2}, {"x", 3}}},
        LineCase{"TabsToMultiplesOfEight", "\tx\r\nabc\tx\r\n", {{"        x", 4}, {"abc     x", 7}}},
        LineCase{"ControlCharactersReadAsBlanks", "a\x01" "b\x1f" "c\x7f" "d\r\n", {{"a b c d", 9}}},
        LineCase{"LongLineKeepsItsStartAndTheNextLine", std::string(20000, 'x') + "\r\nnext",
                 {{std::string(16000, 'x'), 20002}, {"next", 4}}},
        LineCase{"TabsNeverPassTheLimit", std::string(3000, '\t') + "y\n", {{std::string(16000, ' '), 3002}}},
        LineCase{"ATabFillsTheLineToTheLimitAndTheRestIsCut", std::string(15998, 'x') + "\tz\n",
                 {{std::string(15998, 'x') + "  ", 16001}}},
        LineCase{"Utf8WithItsMarkBecomesStoredText", "\xEF\xBB\xBF\"Jos\xC3\xA9\",1\r\n\"\xC3\xBC\"\r\n",
                 {{"\"Jos\xE9\",1", 14}, {"\"\xFC\"", 6}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CsvFileTest, ZeroBytesMarkAFileThatIsNoText) {
  writeFile("text.csv", "\"a\",1\r\n");
  writeFile("wide.csv", std::string("\xFF\xFE\"\0a\0\"\0", 8));
  CsvTextFile f;
  ASSERT_TRUE(f.openRead("text.csv"));
  EXPECT_FALSE(f.looksBinary());
  ASSERT_TRUE(f.openRead("wide.csv"));
  EXPECT_TRUE(f.looksBinary());
}

// The file being written is held against readers and other writers, and the file being
// read against writers; neither is emptied under the other.
TEST_F(CsvFileTest, WriterAndReaderHoldTheFile) {
  CsvTextFile writer, other;
  ASSERT_EQ(writer.create("out.csv"), CsvTextFile::CreateFailure::None);
  EXPECT_FALSE(other.openRead("out.csv"));
  EXPECT_EQ(rt::errorCode(), rt::kFileLocked);
  EXPECT_EQ(other.create("out.csv"), CsvTextFile::CreateFailure::Open);
  ASSERT_TRUE(writer.writeLine("\"kept\"   "));
  ASSERT_TRUE(writer.closeOutput());
  EXPECT_EQ(readFile("out.csv"), kMark + "\"kept\"\r\n");

  CsvTextFile reader;
  ASSERT_TRUE(reader.openRead("out.csv"));
  EXPECT_EQ(other.create("out.csv"), CsvTextFile::CreateFailure::Open);
  EXPECT_TRUE(std::filesystem::exists("out.csv"));
  EXPECT_EQ(readFile("out.csv"), kMark + "\"kept\"\r\n");
  reader.closeInput();
  EXPECT_EQ(other.create("out.csv"), CsvTextFile::CreateFailure::None);
  other.closeOutput();
  EXPECT_EQ(readFile("out.csv"), "");
}

// ---------------------------------------------------------------- splitting

struct SplitCase {
  const char* name;
  std::string line;
  std::vector<std::pair<int, std::string>> fields;  // kind (1 quoted, 2 bare) and value
};

class Splitting : public CsvFileTest, public testing::WithParamInterface<SplitCase> {};

TEST_P(Splitting, FollowsTheFormat) {
  const SplitCase& c = GetParam();
  writeFile("in.csv", c.line + "\r\n");
  ASSERT_GT(OpenCsvFile("in.csv"), 0);
  ASSERT_GT(NextCsvLine(), 0);
  CsvLine = "before";
  for (const auto& [kind, value] : c.fields) {
    EXPECT_EQ(NextCsvField(), kind);
    EXPECT_EQ(CsvLine, value);
  }
  const std::string last = CsvLine;
  EXPECT_EQ(NextCsvField(), 0);
  EXPECT_EQ(CsvLine, last);  // no more fields: the value stays
  EXPECT_EQ(CsvLinePosition, 0);
  EXPECT_EQ(NextCsvField(), 0);
  CloseCsvInput();
}

INSTANTIATE_TEST_SUITE_P(
    Table, Splitting,
    testing::Values(
        SplitCase{"QuotesEmptyAndCommaInQuotes", "\"a\",\"b,c\",5,,x",
                  {{1, "a"}, {1, "b,c"}, {2, "5"}, {2, ""}, {2, "x"}}},
        SplitCase{"TrailingCommaGivesNoField", "\"a\",7,", {{1, "a"}, {2, "7"}}},
        SplitCase{"UnclosedQuoteTakesTheRest", "\"abc   ", {{1, "abc"}}},
        // A quote closes a value only before a comma or the end of the line; any other
        // quote is part of the value, as the program wrote such values before.
        SplitCase{"StrayQuoteBeforeTheEndIsKept", "\"a\"x,b", {{1, "a\"x,b"}}},
        SplitCase{"QuoteInsideAValueIsKept", "\"ab\"cd\",5", {{1, "ab\"cd"}, {2, "5"}}},
        SplitCase{"DoubledQuotesAreOneQuote", "\"O\"\"Brien\",\"\"\"Bob\"\"\",\"\"\"\"", {{1, "O\"Brien"}, {1, "\"Bob\""}, {1, "\""}}},
        SplitCase{"BlanksBetweenClosingQuoteAndComma", "\"a\"  ,\"b\"  ", {{1, "a"}, {1, "b"}}},
        SplitCase{"BlanksOfBareFieldsKept", "  lead ,trail   ", {{2, "  lead "}, {2, "trail"}}},
        SplitCase{"EmptyQuotedFields", "\"\",\"\"", {{1, ""}, {1, ""}}},
        SplitCase{"BlanksAfterTheLastFieldGiveNoField", "\"a\",     ", {{1, "a"}}},
        // An apostrophe that kept a spreadsheet from running a value goes again.
        SplitCase{"ApostropheBeforeAFormulaGoes", "\"'=1+1\",'@x,\"'-\",\"'a\",\"''=b\"",
                  {{1, "=1+1"}, {2, "@x"}, {1, "-"}, {1, "'a"}, {1, "''=b"}}},
        SplitCase{"LongValueCutToTheFieldLimit", "\"" + std::string(5000, 'v') + "\",1",
                  {{1, std::string(4000, 'v')}, {2, "1"}}},
        // The second field starts in the line's last column: what lies beyond is cut.
        SplitCase{"LineLongerThanTheLimit", "\"" + std::string(15996, 'y') + "\",\"abcdef\"",
                  {{1, std::string(4000, 'y')}, {1, ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- records as files hold them

using Fields = std::vector<std::pair<int, std::string>>;  // kind (1 quoted, 2 bare) and value

struct RecordCase {
  const char* name;
  std::string bytes;
  std::vector<Fields> records;
};

class Records : public CsvFileTest, public testing::WithParamInterface<RecordCase> {};

// Each record as the reader gives it; the bytes of all records add up to the file's size,
// so that the percentage of an import reaches 100.
TEST_P(Records, ReadAsSpreadsheetsWriteThem) {
  const RecordCase& c = GetParam();
  writeFile("in.csv", c.bytes);
  const int64_t size = OpenCsvFile("in.csv");
  ASSERT_EQ(size, static_cast<int64_t>(c.bytes.size()));
  int64_t total = 0;
  for (size_t r = 0; r < c.records.size(); ++r) {
    const int64_t bytes = NextCsvLine();
    ASSERT_GT(bytes, 0) << "record " << r;
    total += bytes;
    Fields got;
    while (const int kind = NextCsvField()) got.emplace_back(kind, CsvLine);
    EXPECT_EQ(got, c.records[r]) << "record " << r;
  }
  EXPECT_EQ(NextCsvLine(), 0);
  // Lines of blanks after the last record count toward no record, but every byte is read.
  const bool endsBlank = c.bytes.find_last_not_of(" ,\r\n") != c.bytes.find_last_not_of("\r\n");
  if (!endsBlank) {
    EXPECT_EQ(total, size);
  }
  EXPECT_EQ(CsvFile.bytesRead(), size);
  EXPECT_TRUE(CsvLinesSkipped.empty());
  EXPECT_TRUE(CsvQuoteLinesSkipped.empty());
  CloseCsvInput();
}

const std::string kMissing(1, kCsvMissing);

INSTANTIATE_TEST_SUITE_P(
    Table, Records,
    testing::Values(
        RecordCase{"DoubledQuotesAreOneQuote", "\"O\"\"Brien\",\"Robert \"\"Bob\"\" Smith\"\r\n",
                   {{{1, "O\"Brien"}, {1, "Robert \"Bob\" Smith"}}}},
        RecordCase{"LineBreakInQuotesGoesOnOnTheNextLine", "\"Ann\",\"Called.\r\nCall back\",5\r\n\"Bo\"\r\n",
                   {{{1, "Ann"}, {1, "Called.\r\nCall back"}, {2, "5"}}, {{1, "Bo"}}}},
        RecordCase{"EmptyLinesInQuotesBelongToTheValue", "\"a\r\n\r\n\nb\",1\r\n",
                   {{{1, "a\r\n\r\n\nb"}, {2, "1"}}}},
        RecordCase{"QuoteEndingALineInsideAValue", "\"say \"\"\r\nhi\"\"\"\r\n", {{{1, "say \"\r\nhi\""}}}},
        RecordCase{"UnclosedQuoteRunsToTheEndOfTheFile", "\"abc\r\nxyz  ", {{{1, "abc\r\nxyz"}}}},
        RecordCase{"StrayQuotesAsTheProgramWroteThemBefore", "\"Jo \"JJ\" Smith\",7\r\n\"12\" screen\"\r\n",
                   {{{1, "Jo \"JJ\" Smith"}, {2, "7"}}, {{1, "12\" screen"}}}},
        RecordCase{"QuotedEmptyValues", "\"\",\"x\",\"\"\r\n", {{{1, ""}, {1, "x"}, {1, ""}}}},
        RecordCase{"BlankAndAllBlankLinesAreNoRecords", "\r\n\"a\"\r\n   \r\n , ,,\r\n\"b\"\r\n\r\n  \r\n",
                   {{{1, "a"}}, {{1, "b"}}}},
        RecordCase{"EveryLineEnding", "\"a\"\r\n\"b\"\n\"c\"\r\"d\"", {{{1, "a"}}, {{1, "b"}}, {{1, "c"}}, {{1, "d"}}}},
        RecordCase{"ByteOrderMark", "\xEF\xBB\xBF\"Jos\xC3\xA9\",1\r\n", {{{1, "Jos\xE9"}, {2, "1"}}}},
        RecordCase{"Utf8WithoutMark", "\"M\xC3\xBCller\",\"\xE2\x82\xAC 5\",\"\xC3\xB8\"\r\n",
                   {{{1, "M\xFCller"}, {1, "\x80 5"}, {1, "\xF8"}}}},
        RecordCase{"Windows1252", "\"M\xFCller\",\"\x80 5\"\r\n", {{{1, "M\xFCller"}, {1, "\x80 5"}}}},
        // Each line is read by itself: UTF-8 where it is UTF-8 throughout, else the code page.
        RecordCase{"Utf8LineThenCodePageLine", "\"Zo\xC3\xAB\"\r\n\"M\xFCller\"\r\n",
                   {{{1, "Zo\xEB"}}, {{1, "M\xFCller"}}}},
        RecordCase{"CodePageLineThenUtf8Line", "\"M\xFCller\"\r\n\"Zo\xC3\xAB\"\r\n",
                   {{{1, "M\xFCller"}}, {{1, "Zo\xEB"}}}},
        RecordCase{"MixedAfterTheMark", "\xEF\xBB\xBF\"M\xFCller\"\r\n\"Zo\xC3\xAB\"\r\n",
                   {{{1, "M\xFCller"}}, {{1, "Zo\xEB"}}}},
        RecordCase{"ValueOverLinesOfBothKinds", "\"Zo\xC3\xAB\r\nM\xFCller\",1\r\n", {{{1, "Zo\xEB\r\nM\xFCller"}, {2, "1"}}}},
        RecordCase{"BrokenSequencesMakeTheirLineTheCodePage",
                   "\"caf\xC3\xA9\"\r\n\"caf\xE9\"\r\n\"\xC0\xAF\"\r\n\"\xED\xA0\x80\"\r\n\"\xC3\"\r\n\"\xE2\x82\"\r\n",
                   {{{1, "caf\xE9"}}, {{1, "caf\xE9"}}, {{1, "\xC0\xAF"}}, {{1, "\xED\xA0\x80"}}, {{1, "\xC3"}}, {{1, "\xE2\x82"}}}},
        RecordCase{"BrokenSequenceAfterTheMark", "\xEF\xBB\xBF\"a\xFF\"\r\n", {{{1, "a\xFF"}}}},
        // Files joined together: the second one's mark is no character of its first value.
        RecordCase{"MarkOfAJoinedFile", "\xEF\xBB\xBF\"a\"\r\n\xEF\xBB\xBF\"\xC3\xA9\"\r\n", {{{1, "a"}}, {{1, "\xE9"}}}},
        RecordCase{"CharacterTheCodePageLacks", "\"\xE6\x97\xA5 x\",\"?\"\r\n", {{{1, kMissing + " x"}, {1, "?"}}}},
        // The five bytes without a character read as blanks in a code-page line; in UTF-8
        // their code points are characters the code page lacks.
        RecordCase{"BytesWithoutACharacter", "\"\x81\x8D\x8F\x90\x9D\xFC\"\r\n\"\xC2\x81\"\r\n",
                   {{{1, "     \xFC"}}, {{1, kMissing}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A line that reads as blanks only because its control characters became blanks is no
// record, but it is counted by its number in the file; so is a record's first line that
// holds nothing but a quote. Lines that end in a lone CR are lines like any other. Every
// byte is read, whatever the last lines hold.
TEST_F(CsvFileTest, LinesOfControlCharactersAndLoneQuotesAreCountedNotDropped) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> records;  // the first field of each
    std::vector<int64_t> skipped;
    std::vector<int64_t> quotes = {};
  };
  const Case cases[] = {
      {"between records", "\"a\"\r\n\x01,,,\r\n\"b\"\r\n", {"a", "b"}, {2}},
      {"at the end", "\"a\"\r\n\x01,,,\r\n\x7f\x02", {"a"}, {2, 3}},
      {"lone CRs", "\"a\"\r\r\"b\"\r\x01\r", {"a", "b"}, {4}},
      {"empty lines are no lines", "\r\r\n\n\"a\"\r   \r,,\r", {"a"}, {}},
      {"after a value over two lines", "\"a\r\nb\",1\r\n\x03\r\n\"c\"", {"a\r\nb", "c"}, {3}},
      // The code page's bytes without a character are the control characters of its range.
      {"bytes without a character", "\"a\"\r\n\x81,\x9D\r\n", {"a"}, {2}},
      {"a control character among text is a blank", "\x01\"a\",\x02\r\n", {" \"a\""}, {}},
      {"a file of one quote", "\"", {}, {}, {1}},
      {"a lone quote before records", " \" ,\r\n\"a\"\r\n\"\x01\r\n\"b\"", {"a", "b"}, {}, {1, 3}},
      // Within a value a line of one quote closes it.
      {"a quote closing a value", "\"a\r\n\"\r\n\"b\"", {"a\r\n", "b"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile("in.csv", c.bytes);
    const int64_t size = OpenCsvFile("in.csv");
    ASSERT_EQ(size, static_cast<int64_t>(c.bytes.size()));
    std::vector<std::string> records;
    int64_t total = 0;
    while (const int64_t bytes = NextCsvLine()) {
      total += bytes;
      ASSERT_NE(NextCsvField(), 0);
      records.push_back(CsvLine);
    }
    EXPECT_EQ(records, c.records);
    EXPECT_EQ(CsvLinesSkipped, c.skipped);
    EXPECT_EQ(CsvQuoteLinesSkipped, c.quotes);
    EXPECT_LE(total, size);
    EXPECT_EQ(CsvFile.bytesRead(), size);
    // Read again from the start: the same lines are counted once.
    RewindCsvFile(true);
    while (NextCsvLine()) {
    }
    EXPECT_EQ(CsvLinesSkipped, c.skipped);
    EXPECT_EQ(CsvQuoteLinesSkipped, c.quotes);
    CloseCsvInput();
  }
}

TEST_F(CsvFileTest, DeformatsAFormattedFieldOnce) {
  writeFile("in.csv", "\"12/31/99\",\"12/31/99\"\r\n");
  ASSERT_GT(OpenCsvFile("in.csv"), 0);
  NextCsvLine();
  ASSERT_EQ(NextCsvField(), 1);
  DeformatCsvField("@d1");
  const std::string day = CsvLine;
  EXPECT_EQ(day, std::to_string(rt::makeDate(12, 31, 1999)));
  DeformatCsvField("@d1");
  EXPECT_EQ(CsvLine, day);
  ASSERT_EQ(NextCsvField(), 1);
  DeformatCsvField("@S1000");  // texts and numbers stay as they are
  EXPECT_EQ(CsvLine, "12/31/99");
  CloseCsvInput();
}

// ---------------------------------------------------------------- writing

struct FieldCase {
  const char* name;
  std::function<void(rt::Record&)> fill;
  std::vector<std::pair<const rt::Field*, const char*>> fields;  // field and picture
  std::string line;
};

class Writing : public CsvFileTest, public testing::WithParamInterface<FieldCase> {};

TEST_P(Writing, FieldsAsTheirPicturesSay) {
  const FieldCase& c = GetParam();
  rt::Record r(rec::MAIL);
  r.clear();
  c.fill(r);
  ASSERT_EQ(CreateCsvFile("out.csv"), 1);
  StartCsvLine();
  for (const auto& [field, picture] : c.fields) AddCsvField(r, *field, picture);
  ASSERT_EQ(WriteCsvLine(), 1);
  CloseCsvOutput();
  EXPECT_EQ(readFile("out.csv"), kMark + c.line + "\r\n");
}

const rt::DayNumber kNewYearsEve = rt::makeDate(12, 31, 1999);

INSTANTIATE_TEST_SUITE_P(
    Table, Writing,
    testing::Values(
        FieldCase{"TextsWithoutTrailingBlanks", [](rt::Record& r) { r.setString(rec::MAI_FIRSTNAME, "  Ann"); },
                  {{&rec::MAI_FIRSTNAME, "@s15"}, {&rec::MAI_LASTNAME, "@s15"}}, "\"  Ann\",\"\""},
        FieldCase{"NumbersInPlainForm",
                  [](rt::Record& r) {
                    r.setDecimal(rec::MAI_MONTHLYAMOUNT, rt::Decimal::read("12.50"));
                    r.setDecimal(rec::MAI_AMOUNT, rt::Decimal::read("-3.25"));
                    r.setDecimal(rec::MAI_L1, rt::Decimal(100));
                  },
                  {{&rec::MAI_MONTHLYAMOUNT, "@n$-10.2"}, {&rec::MAI_AMOUNT, "@n-10.2"}, {&rec::MAI_L1, "@n4"}},
                  "12.5,-3.25,100"},
        FieldCase{"DatesThroughTheirPicture", [](rt::Record& r) { r.setInt(rec::MAI_DATE, kNewYearsEve); },
                  {{&rec::MAI_DATE, "@d1"}, {&rec::MAI_DATE, "@n4"}, {&rec::MAI_DATE, "@s8"}, {&rec::MAI_CONTDAY, "@d1"}},
                  "\"12/31/99\"," + std::to_string(kNewYearsEve) + ",\"" + std::to_string(kNewYearsEve) + "\",\"\""},
        FieldCase{"NumberPictureOnATextWritesItBare", [](rt::Record& r) { r.setString(rec::MAI_FIRSTNAME, " Ann Lee"); },
                  {{&rec::MAI_FIRSTNAME, "@n4"}, {&rec::MAI_LASTNAME, "@n4"}, {&rec::MAI_CITY, "@s15"}},
                  "Ann Lee,,\"\""},
        FieldCase{"QuotesDoubledCommasAsTheyAre", [](rt::Record& r) { r.setString(rec::MAI_NOTE1, "say \"hi\", then go"); },
                  {{&rec::MAI_NOTE1, "@s80"}, {&rec::MAI_FIRSTNAME, "@n4"}}, "\"say \"\"hi\"\", then go\","},
        FieldCase{"LineBreaksKeptInQuotesOtherControlsBlanked",
                  [](rt::Record& r) {
                    r.setString(rec::MAI_NOTE1, "one\r\ntwo\tthree");
                    r.setString(rec::MAI_FIRSTNAME, "x\ny");
                  },
                  {{&rec::MAI_NOTE1, "@s80"}, {&rec::MAI_FIRSTNAME, "@n4"}}, "\"one\r\ntwo three\",x y"},
        // A value that a spreadsheet would run as a formula is written as text; numbers,
        // signed or not, stay numbers.
        FieldCase{"FormulasBecomeText",
                  [](rt::Record& r) {
                    r.setString(rec::MAI_FIRSTNAME, "=SUM(A1)");
                    r.setString(rec::MAI_LASTNAME, "+1+1");
                    r.setString(rec::MAI_CITY, "-");
                    r.setString(rec::MAI_STATE, "@x");
                    r.setString(rec::MAI_ZIP, "-12.5");
                    r.setString(rec::MAI_HOMEPHONE, "+3");
                    r.setDecimal(rec::MAI_AMOUNT, rt::Decimal::read("-3.25"));
                    r.setString(rec::MAI_NOTE1, "a=b");
                  },
                  {{&rec::MAI_FIRSTNAME, "@s15"},
                   {&rec::MAI_LASTNAME, "@n4"},
                   {&rec::MAI_CITY, "@s15"},
                   {&rec::MAI_STATE, "@s2"},
                   {&rec::MAI_ZIP, "@s12"},
                   {&rec::MAI_HOMEPHONE, "@s15"},
                   {&rec::MAI_AMOUNT, "@n-10.2"},
                   {&rec::MAI_NOTE1, "@s80"}},
                  "\"'=SUM(A1)\",'+1+1,\"'-\",\"'@x\",\"-12.5\",\"+3\",-3.25,\"a=b\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CsvFileTest, MemosKeepTheirLineBreaksAndHeaderNamesLoseBrackets) {
  ASSERT_EQ(CreateCsvFile("out.csv"), 1);
  StartCsvLine();
  AddCsvField("MAI:L[1]", "@s50", true);
  AddCsvField("MAI:Note[2,3]", "@s50", true);
  AddCsvField("MAI:[x]", "@s50", false);
  ASSERT_EQ(WriteCsvLine(), 1);
  StartCsvLine();
  AddCsvField("Called Monday.\r\nCall back\r\n\r\n", "@s255");
  AddCsvField("  7 ", "@n4");
  ASSERT_EQ(WriteCsvLine(), 1);
  CloseCsvOutput();
  EXPECT_EQ(readFile("out.csv"),
            kMark + "\"MAI:L_1\",\"MAI:Note_2_3\",\"MAI:[x]\"\r\n\"Called Monday.\r\nCall back\r\n\r\n\",7\r\n");
}

// ---------------------------------------------------------------- failures

TEST_F(CsvFileTest, FileThatCannotBeCreatedOrOpenedIsReported) {
  int created = -1;
  int64_t opened = -1;
  EXPECT_EQ(run([&] {
              created = CreateCsvFile("no-such-folder/out.csv");
              opened = OpenCsvFile("missing.csv");
            }),
            0);
  EXPECT_EQ(created, 0);
  EXPECT_EQ(opened, 0);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].caption, "Cannot CREATE no-such-folder/out.csv");
  EXPECT_EQ(shown[0].text, "Error #2 - File Not Found");
  EXPECT_EQ(shown[1].caption, "Cannot OPEN missing.csv");
  EXPECT_EQ(shown[1].text, "Error #2 - File Not Found");
  // Messages that report an error code carry the question mark, asking or not.
  for (const auto& s : shown) EXPECT_EQ(s.icon, rt::MessageIcon::Question) << s.caption;
}

// A device that is always full: lines fail once a block is written; Retry tries again,
// Abort gives up and nothing is reported as written.
TEST_F(CsvFileTest, LineThatCannotBeWrittenOffersAbortAndRetry) {
  int written = 1, lines = 0;
  EXPECT_EQ(run([&] {
              if (!CreateCsvFile("/dev/full")) return;
              while (written == 1 && lines < 10000) {
                StartCsvLine();
                AddCsvField(std::string(200, 'x'), "@s255");
                written = WriteCsvLine();
                ++lines;
              }
              CloseCsvOutput();
            },
                {rt::button::Retry, rt::button::Abort}),
            0);
  EXPECT_EQ(written, 0);
  EXPECT_LT(lines, 10000);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].caption, "Cannot ADD to /dev/full");
  EXPECT_EQ(shown[0].text, "Error #90 - No space left on device\n\nLine 1 could not be written.");
  EXPECT_EQ(shown[1].caption, "Cannot ADD to /dev/full");
}

// Lines go out a block at a time; a write that fails part way names the first line it
// could not write, and Abort leaves the file with its whole lines only and says so, or
// removes it when it holds none. The file system's size limit stands for a full disk.
TEST_F(CsvFileTest, AnExportGivenUpKeepsItsWholeLinesAndSaysSoOrIsRemoved) {
  const std::string line = "\"" + std::string(100, 'x') + "\"\r\n";
  struct Case {
    rlim_t limit;
    int64_t kept;  // whole lines that fit under the limit after the mark
  };
  for (const Case& c : {Case{100000, (100000 - 3) / 104}, Case{0, 0}}) {
    SCOPED_TRACE(c.limit);
    shown.clear();
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldSignal = signal(SIGXFSZ, SIG_IGN);
    int written = 1, lines = 0;
    const int rc = run(
        [&] {
          if (!CreateCsvFile("out.csv")) return;
          rlimit cut = old;
          cut.rlim_cur = c.limit;
          setrlimit(RLIMIT_FSIZE, &cut);
          while (written == 1 && lines < 5000) {
            StartCsvLine();
            AddCsvField(std::string(100, 'x'), "@s255");
            written = WriteCsvLine();
            ++lines;
          }
          CloseCsvOutput();
          setrlimit(RLIMIT_FSIZE, &old);
        },
        {rt::button::Abort, rt::button::Ok});
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldSignal);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(written, 0);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "Cannot ADD to out.csv");
    EXPECT_EQ(shown[0].text, "Error #90 - File too large\n\nLine " + std::to_string(c.kept + 1) + " could not be written.");
    EXPECT_EQ(shown[1].caption, "Export Stopped");
    if (c.kept == 0) {
      EXPECT_EQ(shown[1].text,
                "The export stopped at its first line, which could not be written. out.csv holds no line and is removed.");
      EXPECT_FALSE(std::filesystem::exists("out.csv"));
      continue;
    }
    EXPECT_EQ(shown[1].text, "The export stopped at line " + std::to_string(c.kept + 1) +
                                 ", which could not be written. The " + std::to_string(c.kept) +
                                 " lines before it are kept in out.csv.");
    std::string whole = kMark;
    for (int64_t i = 0; i < c.kept; ++i) whole += line;
    EXPECT_EQ(readFile("out.csv"), whole);
  }
}

TEST_F(CsvFileTest, EmptyOrBinaryFileGivenByNameIsRefusedQuietly) {
  writeFile("empty.csv", "");
  writeFile("binary.csv", std::string("a\0b", 3));
  int64_t empty = -1, binary = -1;
  EXPECT_EQ(run([&] {
              empty = OpenCsvFile("empty.csv");
              binary = OpenCsvFile("binary.csv");
            }),
            0);
  EXPECT_EQ(empty, 0);
  EXPECT_EQ(binary, 0);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(CsvFile.mode(), CsvTextFile::Mode::Closed);
}

}  // namespace
