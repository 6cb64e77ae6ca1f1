// The report pattern over a real data file: destination, progress, the scan with its
// filter and acceptance, pages into the preview or the printer, and what is left behind.
#include <filesystem>
#include <fstream>

#include "runtime/file/data_file.h"
#include "runtime/report/render.h"
#include "runtime/window/procedure_state.h"
#include "shell/file_use.h"
#include "shell/records/tagfile.h"
#include "shell/records/zip.h"
#include "shell/report_pattern.h"
#include "shell/tagging.h"
#include "tests/reports/fixture.h"

namespace reports_test {
namespace {

using shell::ReportOutcome;
using shell::ReportParams;
using shell::ReportTotal;

// A page header with the report's title and page number; three zip codes to a page.
std::shared_ptr<const rt::report::ReportDef> zipReport() {
  // Parsed on the first call and shared by later ones. A body 9000 high takes three detail bands
  // of 3000, so the seven towns make pages of 3, 3 and 1.
  static const auto defs = rt::report::parseReportDefinitions(R"json({
    "procedure": "ZIPLIST",
    "structures": {"P1$REPORT": {
      "type": "report",
      "at": [500, 1200, 7500, 9000],
      "font": {"name": "Arial", "size": 11},
      "header": {"at": [500, 500, 7500, 600], "controls": [
        {"kind": "string", "text": "Zip Codes", "at": [0, 0], "font": {"size": 18, "bold": true, "colour": "#000080"}},
        {"kind": "pagenumber", "picture": "@n3", "at": [6500, 100, 1000, 250], "align": "right"},
        {"kind": "line", "at": [0, 500, 7500, 0], "lineWidth": 20}
      ]},
      "footer": {"at": [500, 10300, 7500, 300], "controls": [
        {"kind": "string", "text": "Page xxxxx of xxxxx", "at": [2800, 0], "font": {"size": 9}}
      ]},
      "form": {"at": [400, 1100, 7700, 9200], "controls": [
        {"kind": "box", "at": [0, 0, 7700, 9200], "outline": "#6060A0", "rounded": true}
      ]},
      "details": [{"name": "detail", "at": [0, 0, 7500, 3000], "controls": [
        {"kind": "box", "at": [100, 100, 7300, 2700], "outline": "#A0A0A0", "colour": "#F0F0FF"},
        {"kind": "field", "use": "LineNo", "picture": "@n4", "at": [200, 250], "transparent": true},
        {"kind": "field", "use": "ZIP:CITY", "picture": "@s20", "at": [1000, 250], "transparent": true,
         "font": {"size": 14, "bold": true}},
        {"kind": "field", "use": "ZIP:STATE", "picture": "@s2", "at": [1000, 700], "transparent": true},
        {"kind": "field", "use": "ZIP:ZIP", "picture": "@s5", "at": [1600, 700], "transparent": true},
        {"kind": "field", "use": "ZIP:POPULATION", "picture": "@n12", "at": [5000, 700, 2000, 250],
         "align": "right", "transparent": true}
      ]}]
    }}})json",
                                                              "ziplist");
  return defs.at("P1$REPORT");
}

struct Town {
  const char* city;
  const char* state;
  const char* zip;
  int population;
};
// Springfield comes first in the file and last by city, so output that starts with Bloomington
// shows that the key order was followed and not the order of adding.
constexpr Town kTowns[] = {
    {"Springfield", "IL", "62701", 116250}, {"Bloomington", "IN", "47401", 79168},
    {"Columbia", "MO", "65201", 126254},    {"Franklin", "TN", "37064", 83454},
    {"Greenville", "SC", "29601", 70720},   {"Madison", "WI", "53703", 269840},
    {"Salem", "OR", "97301", 175535},
};

// The report under test: it numbers its lines and keeps what its hooks saw.
class ZipList : public shell::ReportPattern {
 public:
  explicit ZipList(ReportParams p) : ReportPattern(std::move(p)) {}
  // The tests use this as the number of records that got as far as a printed band.
  int writeBacks = 0;
  ReportOutcome outcome;

 protected:
  // Called for a record before its band prints, so the first line is numbered 1 and not 0.
  void prepare() override { ++line_; }
  void writeBack() override { ++writeBacks; }
  // Answers for LineNo, which is no field of a file. Giving no value for other names leaves
  // ZIP:CITY and the rest to be taken from the current record.
  std::optional<std::string> value(const std::string& name) override {
    if (name == "LineNo") return std::to_string(line_);
    return std::nullopt;
  }
  void ended(const ReportOutcome& o) override { outcome = o; }

 private:
  int line_ = 0;
};

class ReportRun : public ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    fill(std::size(kTowns));
  }
  // The zip file with the first `n` towns, or again and again beyond them.
  static void fill(size_t n) {
    rt::DataFile zip(rec::ZIP);
    ASSERT_TRUE(zip.create());
    ASSERT_TRUE(zip.open());
    // A second fill() would otherwise add to the first: fill(60) has to leave 60 records, not 67.
    zip.empty();
    ASSERT_TRUE(zip.stream());
    for (size_t i = 0; i < n; ++i) {
      // Wraps round the seven towns, so the eighth record is Springfield again; cities and zip
      // codes therefore repeat in a larger file.
      const Town& t = kTowns[i % std::size(kTowns)];
      zip.rec.clear();
      zip.rec.setString(rec::ZIP_CITY, t.city);
      zip.rec.setString(rec::ZIP_STATE, t.state);
      zip.rec.setString(rec::ZIP_ZIP, t.zip);
      zip.rec.setInt(rec::ZIP_POPULATION, t.population);
      ASSERT_TRUE(zip.add());
    }
    ASSERT_TRUE(zip.flush());
    zip.close();
  }
  // What is not set here stays at the pattern's defaults, under which the destination window opens
  // and viewing uses the full preview. Each test changes its own copy.
  static ReportParams params() {
    ReportParams p;
    p.procedure = "vorna$ZIPLIST";
    p.definition = zipReport();
    p.files = {&rec::ZIP};
    p.main = &rec::ZIP;
    p.order = &rec::ZIP_KEYCITY;
    return p;
  }
  // Runs the report as the program, with the scenario's lines as the user.
  int32_t run(ZipList& report, const std::string& lines) {
    int32_t response = 0;
    scenario(lines, [&] {
      report.run();
      // Read right after run(), on the program's side of the scenario. In these tests it is 2
      // where the user cancelled or no record passed, and 1 where pages were made and then viewed
      // or sent to the printer.
      response = rt::ProcedureResponse;
    });
    return response;
  }
};

// The progress window still opens, so it appears in the transcript while the preview does not. A
// run that finds no record counts as not completed, like a cancelled one, and makes no blank page.
TEST_F(ReportRun, NoRecordPassesTheFilterNoPageAndResponseTwo) {
  auto p = params();
  p.filter = "Zip:State = 'ZZ'";
  ZipList report(p);
  EXPECT_EQ(run(report, "press \"OK\"\n"), 2);
  EXPECT_NE(transcript.find("open #2 \"Generating Report\""), std::string::npos) << transcript;
  EXPECT_EQ(transcript.find("Report Preview"), std::string::npos);
  EXPECT_EQ(report.outcome.pages, 0);
  EXPECT_FALSE(report.outcome.completed);
  EXPECT_TRUE(sink->jobs().empty());
  EXPECT_EQ(pageFoldersLeft(), 0);
}

TEST_F(ReportRun, CancelledDestinationOpensNoFileAndPrintsNothing) {
  // SetUp has created this file. With it gone, finding it afterwards would mean that the report
  // opened or created it despite the cancel.
  std::filesystem::remove("ZIP.KVD");
  ZipList report(params());
  EXPECT_EQ(run(report, "press \"Cancel\"\n"), 2);
  EXPECT_FALSE(std::filesystem::exists("ZIP.KVD")) << "no file is opened or created";
  EXPECT_EQ(transcript.find("Generating Report"), std::string::npos);
  EXPECT_TRUE(sink->jobs().empty());
  EXPECT_EQ(pageFoldersLeft(), 0);
}

TEST_F(ReportRun, PrintWithoutPreviewSendsEveryPage) {
  ZipList report(params());
  EXPECT_EQ(run(report, "press \"Print Report\"\npress \"OK\"\nwait 1s\n"), 1);
  ASSERT_EQ(sink->jobs().size(), 1u);
  const auto job = sink->jobs()[0];
  EXPECT_EQ(job.title, "Report") << "a report the program does not know goes by no procedure name";
  ASSERT_EQ(job.pages.size(), 3u);
  // In key order under the page's header; the placeholder stays unpatched without a preview.
  EXPECT_EQ(job.pages[0], (std::vector<std::string>{"Zip Codes", "1", "   1", "Bloomington", "IN", "47401", "79,168",
                                                    "   2", "Columbia", "MO", "65201", "126,254", "   3", "Franklin",
                                                    "TN", "37064", "83,454", "Page xxxxx of xxxxx"}));
  EXPECT_EQ(job.pages[2][1], "3");
  EXPECT_EQ(report.writeBacks, 7);
  EXPECT_TRUE(report.outcome.completed && report.outcome.printed);
  EXPECT_NE(transcript.find("\"100% Completed\""), std::string::npos);
  EXPECT_EQ(pageFoldersLeft(), 0);
}

// The response is 1 although nothing is printed: viewing the report is enough to complete it.
// PreviewReport itself returns 2 for the same exit, so the two values must not be mixed up.
TEST_F(ReportRun, ViewedAndLeftWithoutPrintingStillCompletes) {
  ZipList report(params());
  EXPECT_EQ(run(report, R"sc(
    press "OK"
    wait 1s
    expect window "Report Preview"
    expect no window "Generating Report"
    expect status 5 "Page 1 of 3"
    press "Exit Without Printing Report"
  )sc"),
            1);
  EXPECT_TRUE(sink->jobs().empty());
  EXPECT_EQ(report.writeBacks, 7) << "records are written back as their bands print";
  EXPECT_EQ(pageFoldersLeft(), 0);
}

TEST_F(ReportRun, ViewedAndPrintedGoesWithPatchedPageNumbers) {
  ZipList report(params());
  run(report, R"sc(
    press "OK"
    wait 1s
    press "Print The Report"
    press "Range of Pages"
    type "2" into "From:"
    type "3" into "To:"
    press "OK"
  )sc");
  ASSERT_EQ(sink->jobs().size(), 1u);
  const auto pages = sink->jobs()[0].pages;
  ASSERT_EQ(pages.size(), 2u);
  // The patched numbers count the whole report, not the chosen range: two pages are printed, and
  // they still say 2 and 3 of 3.
  EXPECT_EQ(pages[0].back(), "    Page 2 of 3    ");
  EXPECT_EQ(pages[1].back(), "    Page 3 of 3    ");
}

// After the message the run goes on without a filter. Three pages stand for all seven towns; a
// working filter on Illinois would have left one town and one page.
TEST_F(ReportRun, FilterThatCannotBeUsedIsShownAndLeftOut) {
  auto p = params();
  p.filter = "Zip:State = = 'IL'";
  ZipList report(p);
  run(report, R"sc(
    press "Print Report"
    press "OK"
    expect message "View Open Error"
    answer Ok
    wait 1s
  )sc");
  ASSERT_EQ(sink->jobs().size(), 1u);
  EXPECT_EQ(sink->jobs()[0].pages.size(), 3u);
}

TEST_F(ReportRun, CancelBetweenBatchesPrintsNothingAndKeepsWhatWasWritten) {
  // More than two batches of 25, so the run is still under way when Cancel is pressed after the
  // first. Cancel takes effect between batches, and the write-backs of the finished batch stay.
  fill(60);
  ZipList report(params());
  EXPECT_EQ(run(report, R"sc(
    press "Print Report"
    press "OK"
    wait 1
    expect window "Generating Report"
    press "Cancel"
  )sc"),
            2);
  EXPECT_EQ(report.writeBacks, 25) << "one batch of 25 records";
  EXPECT_FALSE(report.outcome.completed);
  EXPECT_TRUE(sink->jobs().empty());
  EXPECT_EQ(pageFoldersLeft(), 0);
}

// A read that fails midway is shown under the file's own word and ends the run as the end
// of the records would: the pages made so far are printed.
TEST_F(ReportRun, ReadErrorIsShownAndPrintsWhatWasMade) {
  class LosesItsFile : public ZipList {
   public:
    using ZipList::ZipList;

   protected:
    void writeBack() override {
      // Closes the file under the scan at the fourth record, so the read of the fifth is the one
      // that fails and the fourth town still gets its band.
      if (++writeBacks == 4) mainFile().close();
    }
  };
  LosesItsFile report(params());
  EXPECT_EQ(run(report, R"sc(
    press "Print Report"
    press "OK"
    wait 1
    expect message "Record Retrieval Error" "Error: (File Not Open (37)) attempting to access a record from the Zip file.  Returning to previous window."
    answer Ok
  )sc"),
            1);
  ASSERT_EQ(sink->jobs().size(), 1u);
  EXPECT_EQ(sink->jobs()[0].pages.size(), 2u) << "four towns, three to a page";
}

struct TotalCase {
  const char* name;
  ReportTotal total;
  int64_t fixed;
  const char* last;  // the last progress text
};

class ReportProgress : public ReportRun, public testing::WithParamInterface<TotalCase> {};

TEST_P(ReportProgress, PercentAgainstItsTotal) {
  auto p = params();
  p.total = GetParam().total;
  p.fixedTotal = GetParam().fixed;
  ZipList report(p);
  run(report, "press \"Print Report\"\npress \"OK\"\nwait 1s\n");
  // Finds the last text written to control 3 of the progress window. The mark searched for is four
  // characters long, so the text begins at last + 4 and runs to the next quote.
  const size_t last = transcript.rfind(".3 \"");
  ASSERT_NE(last, std::string::npos);
  EXPECT_EQ(transcript.substr(last + 4, transcript.find('"', last + 4) - last - 4), GetParam().last) << transcript;
  EXPECT_NE(transcript.find("  #3 string \"0% Completed\"\n"), std::string::npos) << "before the first record";
}

// Seven records of a fixed 500 are 1.4 percent, shown as 1 and padded to three places. Measured by
// records or bytes, the same run ends at 100.
INSTANTIATE_TEST_SUITE_P(Totals, ReportProgress,
                         testing::Values(TotalCase{"Records", ReportTotal::Records, 0, "100% Completed"},
                                         TotalCase{"Fixed500", ReportTotal::Fixed, 500, "  1% Completed"},
                                         TotalCase{"Bytes", ReportTotal::Bytes, 0, "100% Completed"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportRun, TaggedRecordsOnlyOrAllWhenNoneIsTagged) {
  auto p = params();
  p.files = {&rec::TagFile_, &rec::ZIP};
  p.tagTable = 7;
  // With no tag set for table 7 this makes the run take every record, hence seven write-backs at
  // first and two once two records are tagged.
  p.allWhenUntagged = true;
  ZipList all(p);
  run(all, "press \"Print Report\"\npress \"OK\"\nwait 1s\n");
  ASSERT_EQ(sink->jobs().size(), 1u);
  EXPECT_EQ(all.writeBacks, 7);

  ZipList tagged(p);
  // The tags are set in the program's part of the scenario, ahead of run(), so they are there when
  // the scan begins. The first two by city, Bloomington and Columbia, are tagged and fit on one
  // page.
  scenario("press \"Print Report\"\npress \"OK\"\nwait 1s\n", [&] {
    rt::DataFile& zip = shell::dataFile(rec::ZIP);
    shell::useFile(rec::ZIP);
    zip.setKey(rec::ZIP_KEYCITY);
    for (int i = 0; i < 2 && zip.next(); ++i) shell::SetTag_(7, zip.pointer(), "x");
    shell::releaseFile(rec::ZIP);
    tagged.run();
  });
  ASSERT_EQ(sink->jobs().size(), 2u);
  EXPECT_EQ(tagged.writeBacks, 2);
  EXPECT_EQ(sink->jobs()[1].pages.size(), 1u);
}

// More tags than a few: every record is tested against the tags read once as the run
// began, not with a statement on the tag file per record.
TEST_F(ReportRun, ManyTagsAreReadOnceRatherThanPerRecord) {
  // Nine in ten of these records get a tag, and that number must itself exceed kFewTags for the
  // test to reach its case. 0.9 x (kFewTags + 500) does so as long as kFewTags is below 4500.
  constexpr int kRecords = shell::kFewTags + 500;
  fill(kRecords);
  std::vector<int32_t> pointers;
  {
    rt::DataFile zip(rec::ZIP);
    ASSERT_TRUE(zip.open());
    zip.setFileOrder();
    while (zip.next()) pointers.push_back(zip.pointer());
  }
  rt::DataFile tags(rec::TagFile_);
  ASSERT_TRUE(tags.create() && tags.open() && tags.stream());
  int tagged = 0;
  for (size_t i = 0; i < pointers.size(); ++i) {
    if (i % 10 == 3) continue;  // one in ten untagged
    tags.rec.clear();
    tags.rec.setInt(rec::TF__TBL, 7);
    tags.rec.setInt(rec::TF__PTR, pointers[i]);
    tags.rec.setString(rec::TF__VAL, "x");
    ASSERT_TRUE(tags.add());
    ++tagged;
  }
  ASSERT_TRUE(tags.flush());
  tags.close();

  auto p = params();
  p.files = {&rec::TagFile_, &rec::ZIP};
  p.tagTable = 7;
  // A line a record, so that thousands make a few pages.
  static const auto defs = rt::report::parseReportDefinitions(R"json({"procedure": "ZIPLINES", "structures": {
    "P1$REPORT": {"type": "report", "at": [500, 1000, 7500, 9000], "font": {"name": "Arial", "size": 8},
      "details": [{"name": "detail", "at": [0, 0, 7500, 10], "controls": [
        {"kind": "field", "use": "ZIP:ZIP", "picture": "@s5", "at": [0, 0]}]}]}}})json",
                                                              "ziplines");
  p.definition = defs.at("P1$REPORT");
  ZipList report(p);
  const int64_t before = rt::readStatementsOn(rec::TagFile_.label);
  EXPECT_EQ(run(report, "press \"Print Report\"\npress \"OK\"\nwait 10s\n"), 1);
  const int64_t statements = rt::readStatementsOn(rec::TagFile_.label) - before;
  EXPECT_EQ(report.writeBacks, tagged);
  // One statement a record would come to about kRecords. A limit of a tenth leaves room for the
  // statements that read the tags, and still fails clearly if the lookup goes back to one per
  // record.
  EXPECT_LT(statements, kRecords / 10);
}

// The scenario has no lines for the destination window, since askDestination is false. The plain
// preview opens with the progress window still there, while the full preview opens only after that
// window has gone. Its Print button sends all three pages.
TEST_F(ReportRun, PlainPreviewOverTheProgressWindow) {
  auto p = params();
  p.askDestination = false;
  p.preview = shell::ReportPreview::Plain;
  ZipList report(p);
  EXPECT_EQ(run(report, R"sc(
    wait 1s
    expect window "Report Preview"
    expect window "Generating Report"
    press "Print"
  )sc"),
            1);
  ASSERT_EQ(sink->jobs().size(), 1u);
  EXPECT_EQ(sink->jobs()[0].pages.size(), 3u);
}

// The sink is set to fail before the run. The response stays 1, so the failure has to be read from
// outcome.printFailed; the page folder is removed all the same.
TEST_F(ReportRun, PrintingThatFailsIsSaid) {
  sink->fail = true;
  ZipList report(params());
  EXPECT_EQ(run(report, R"sc(
    press "Print Report"
    press "OK"
    wait 1s
    expect message "Printing Error" "The report could not be printed on Test Printer."
    answer Ok
  )sc"),
            1);
  EXPECT_TRUE(report.outcome.printFailed);
  EXPECT_EQ(pageFoldersLeft(), 0);
}

// The pages go to the printer the destination window showed, though another was chosen
// while the report ran (another thread's "Select A Printer").
TEST_F(ReportRun, PagesPrintOnThePrinterTheWindowShowed) {
  class Switching : public ZipList {
   public:
    using ZipList::ZipList;

   protected:
    void prepare() override {
      ZipList::prepare();
      // Changes the shared settings at each record, after the destination window has closed; the
      // job must carry the printer held from that window.
      rt::report::setPrinterSettings(rt::report::PrinterSettings{"Another Printer"});
    }
  };
  Switching report(params());
  EXPECT_EQ(run(report, R"sc(
    expect ?PrinterName shows "Test Printer"
    press "Print Report"
    press "OK"
    wait 1s
  )sc"),
            1);
  ASSERT_EQ(sink->jobs().size(), 1u);
  EXPECT_EQ(sink->jobs()[0].settings.printer, "Test Printer");
}

// Printed into a PDF file the user named, through the program's own printing path.
TEST_F(ReportRun, PrintedIntoAPdfFile) {
  rt::report::setPageSink(nullptr);  // the program's own printing path
  ZipList report(params());
  run(report, R"sc(
    press "Print Report"
    press "Options"
    press "Print To FIle"
    type "zip codes.pdf" into ?FileName
    press "OK"
    press "OK"
    wait 1s
  )sc");
  std::ifstream pdf("zip codes.pdf", std::ios::binary);
  // Starts as five zero bytes, so a missing or short file fails the comparison below.
  std::string head(5, '\0');
  pdf.read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");
  EXPECT_EQ(pageFoldersLeft(), 0);
}

// The pages as the user sees them: each page as a picture and the job as one PDF (kept
// for a look with ZR_KEEP_RENDERS=1).
TEST_F(ReportRun, RenderedToPngAndPdf) {
  std::filesystem::create_directories("out");
  rt::report::setPageSink(std::make_shared<rt::report::FolderSink>((folder_ / "out").string()));
  ZipList report(params());
  run(report, "press \"Print Report\"\npress \"OK\"\nwait 1s\n");
  // file_size throws when the file is missing, so this also checks that each file exists. The size
  // limit tells a drawn page from an empty file.
  for (const char* f : {"out/job1-page1.png", "out/job1-page3.png", "out/job1.pdf"})
    EXPECT_GT(std::filesystem::file_size(f), 1000u) << f;
  EXPECT_FALSE(std::filesystem::exists("out/job1-page4.png"));
}

}  // namespace
}  // namespace reports_test
