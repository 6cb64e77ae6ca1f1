// The up-line report and the genealogy on their display lists: where the bands stand,
// what starts a page, the page form and the level headings, the up-line report's bar
// against its fixed 500; and both drawn to PNG and PDF.
#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/file/data_file.h"
#include "runtime/report/printing.h"
#include "shell/records/tagfile.h"
#include "shell/tagging.h"
#include "shell/procedures.h"
#include "tests/contacts/downline_fixture.h"
#include "tests/contacts/report_pages.h"

namespace testing_contacts {
namespace {

using Names = std::vector<std::string>;

const char* const kPrintAndWaitLonger = "press \"Print Report\"\npress \"OK\"\nwait 5s\n";

class DownlineReports : public DownlineTest {
 protected:
  void SetUp() override {
    DownlineTest::SetUp();
    sink_ = std::make_shared<KeepingSink>();
    rt::report::setPageSink(sink_);
  }
  void TearDown() override {
    rt::report::setPageSink(nullptr);
    DownlineTest::TearDown();
  }
  int32_t report(const char* procedure, const std::string& scenario = kPrintAndWaitLonger) {
    int32_t response = 0;
    EXPECT_EQ(play(scenario,
                   [&] {
                     shell::findProcedure(procedure)();
                     response = rt::ProcedureResponse;
                   }),
              0)
        << transcript;
    return response;
  }
  // Members M100, M101, ... on the levels given, marked or not.
  static void members(const std::vector<int>& levels, bool marked) {
    many(static_cast<int>(levels.size()), [&](int k, rt::Record& r) {
      r.setString(rec::MAI_FIRSTNAME, "M" + std::to_string(100 + k));
      r.setString(rec::MAI_SPONSOR, "S" + std::to_string(100 + k));
      r.setNumber(rec::MAI_LEVEL, rt::Decimal(levels[static_cast<size_t>(k)]));
      if (marked) r.setString(rec::MAI_FROMWHAT, "X");
    });
  }
  std::shared_ptr<KeepingSink> sink_;
};

// Upline: the area starts at 1500, a member's block is 1167 high.
constexpr int kUpX = 500, kUpY = 1500, kUpBlock = 1167;

TEST_F(DownlineReports, UplineSevenMembersFillAPage) {
  members({3, 1, 2, 2, 4, 5, 6, 7}, true);
  members({1}, false);
  EXPECT_EQ(report("VORNA164"), rt::ResponseCompleted);
  const auto pages = sink_->pages();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(at(pages[0], kUpX + 52, 0, true), (Names{"M101", "M102", "M103", "M100", "M104", "M105", "M106"}));
  EXPECT_EQ(at(pages[0], kUpX + 52, kUpY + 52 + 6 * kUpBlock), Names{"M106"});
  EXPECT_EQ(at(pages[0], kUpX + 573, kUpY + 740), Names{"1"});
  EXPECT_EQ(at(pages[1], kUpX + 52, kUpY + 52), Names{"M107"});
  for (const auto& page : pages) EXPECT_EQ(at(page, kUpX + 3063, 500 + 333), Names{"Report For Upline"});
  EXPECT_TRUE(said("open #2 \"Generating Report\"")) << transcript;
}

// Its bar counts against a fixed 500: full after the 500th member, and the report goes
// on to the end.
TEST_F(DownlineReports, UplineBarIsFullAfterFiveHundredMembers) {
  members(std::vector<int>(600, 1), true);
  EXPECT_EQ(report("VORNA164", "press \"Print Report\"\npress \"OK\"\nwait 30s\n"), rt::ResponseCompleted);
  EXPECT_EQ(sink_->pages().size(), 86u);  // 600 members, 7 to a page
  const size_t full = transcript.find("\"100% Completed\"");
  ASSERT_NE(full, std::string::npos) << transcript;
  EXPECT_LT(transcript.find("\" 99% Completed\""), full);
  EXPECT_EQ(transcript.find("% Completed", full + 20), std::string::npos) << "the bar stays full";
}

TEST_F(DownlineReports, UplineWithoutMarksPrintsNothing) {
  members({1, 2}, false);
  EXPECT_EQ(report("VORNA164", "press \"Print Report\"\npress \"OK\"\n"), rt::ResponseCancelled);
  EXPECT_TRUE(sink_->pages().empty());
}

// Genealogy: the area starts at 1240; a level heading is 500 high, a member 250.
constexpr int kGenX = 1000, kGenY = 1240, kGenHeading = 500, kGenLine = 250;

TEST_F(DownlineReports, GenealogyPagesCarryTheFormAndLevelsStartWithAHeading) {
  std::vector<int> levels(31, 1);
  levels.insert(levels.end(), {2, 2, 3});
  members(levels, false);
  EXPECT_EQ(report("VORNA086"), rt::ResponseCompleted);
  const auto pages = sink_->pages();
  ASSERT_EQ(pages.size(), 2u);
  for (const auto& page : pages) {
    EXPECT_EQ(at(page, kGenX + 115, 500 + 104), Names{"Genealogy"});
    EXPECT_EQ(at(page, kGenX + 188, 500 + 448), Names{"Name - First, Last"});
    EXPECT_EQ(at(page, kGenX + 5094, 500 + 448), Names{"First Phone#"});
  }
  // One heading and 29 members fill the first page.
  EXPECT_EQ(at(pages[0], kGenX + 573, 0, true), Names{"1"});
  EXPECT_EQ(at(pages[0], kGenX + 573, kGenY + 198), Names{"1"});
  const Names first = at(pages[0], kGenX + 104, 0, true);
  ASSERT_EQ(first.size(), 29u);
  EXPECT_EQ(first.front(), "M100");
  EXPECT_EQ(at(pages[0], kGenX + 104, kGenY + kGenHeading + 28 * kGenLine + 21), Names{"M128"});
  // The 30th stands at the top of page 2 without a heading; each new level has one.
  EXPECT_EQ(at(pages[1], kGenX + 104, kGenY + 21), Names{"M129"});
  EXPECT_EQ(at(pages[1], kGenX + 573, 0, true), (Names{"2", "3"}));
  EXPECT_EQ(at(pages[1], kGenX + 573, kGenY + 2 * kGenLine + 198), Names{"2"});
  EXPECT_EQ(at(pages[1], kGenX + 104, 0, true), (Names{"M129", "M130", "M131", "M132", "M133"}));
}

// A few tagged among many: the clients the level key leaves out come first, found by the
// tagged records' pointers rather than by reading every client of the file, or reading
// the tagged ones twice. A tagged record deleted since is passed over.
TEST_F(DownlineReports, GenealogyOfAFewTaggedReadsOnlyThem) {
  const auto clients = many(300, [](int k, rt::Record& r) { r.setString(rec::MAI_FIRSTNAME, "C" + std::to_string(100 + k)); });
  const auto levelled = many(3, [](int k, rt::Record& r) {
    r.setString(rec::MAI_FIRSTNAME, "M" + std::to_string(100 + k));
    r.setString(rec::MAI_SPONSOR, "S");
    r.setNumber(rec::MAI_LEVEL, rt::Decimal(2 - k % 2));
  });
  {
    rt::DataFile f(rec::MAIL);
    ASSERT_TRUE(f.open());
    ASSERT_TRUE(f.getByPointer(levelled[2]) && f.erase());
  }
  int64_t read = 0;
  int32_t response = 0;
  ASSERT_EQ(play(kPrintAndWaitLonger,
                 [&] {
                   for (int32_t p : {clients[7], clients[250], levelled[0], levelled[1], levelled[2]})
                     shell::SetTag_(rec::LevelsTagTable, p, "x");
                   const int64_t before = rt::rowsReadFrom(rec::MAIL.label);
                   shell::findProcedure("VORNA086")();
                   response = rt::ProcedureResponse;
                   read = rt::rowsReadFrom(rec::MAIL.label) - before;
                 }),
            0)
      << transcript;
  EXPECT_EQ(response, rt::ResponseCompleted);
  const auto pages = sink_->pages();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(at(pages[0], kGenX + 104, 0, true), (Names{"C107", "C350", "M101", "M100"}));
  EXPECT_LE(read, 4) << "each tagged record is read once, to be printed";
}

// Whether the levels table holds any tag is told without counting the tags: no "Counting
// Tags" window comes before the report's own, however many members are tagged.
TEST_F(DownlineReports, GenealogyOfManyTaggedCountsNoTags) {
  const auto tagged = many(150, [](int k, rt::Record& r) {
    r.setString(rec::MAI_FIRSTNAME, "M" + std::to_string(100 + k));
    r.setString(rec::MAI_SPONSOR, "S");
    r.setNumber(rec::MAI_LEVEL, rt::Decimal(1));
  });
  many(10, [](int k, rt::Record& r) { r.setString(rec::MAI_FIRSTNAME, "U" + std::to_string(k)); });
  int32_t response = 0;
  ASSERT_EQ(play(kPrintAndWaitLonger,
                 [&] {
                   for (int32_t p : tagged) shell::SetTag_(rec::LevelsTagTable, p, "x");
                   shell::findProcedure("VORNA086")();
                   response = rt::ProcedureResponse;
                 }),
            0)
      << transcript;
  EXPECT_EQ(response, rt::ResponseCompleted);
  EXPECT_FALSE(said("Counting Tags")) << transcript;
  size_t printed = 0;
  for (const auto& page : sink_->pages()) printed += at(page, kGenX + 104, 0, true).size();
  EXPECT_EQ(printed, tagged.size());
}

// The pages as the user sees them, to look at with ZR_KEEP_RENDERS=folder.
TEST_F(DownlineReports, RenderToPngAndPdf) {
  seedDownline();
  mark({people.at("Tom"), people.at("Ann"), people.at("Bob")});
  const char* keep = std::getenv("ZR_KEEP_RENDERS");
  const std::filesystem::path out = keep ? std::filesystem::path(keep) : folder_ / "out";
  for (const char* procedure : {"VORNA164", "VORNA086"}) {
    const std::filesystem::path folder = out / procedure;
    std::filesystem::create_directories(folder);
    rt::report::setPageSink(std::make_shared<rt::report::FolderSink>(folder.string()));
    report(procedure);
    for (const char* f : {"job1-page1.png", "job1.pdf"}) EXPECT_GT(std::filesystem::file_size(folder / f), 1000u) << f;
  }
}

}  // namespace
}  // namespace testing_contacts
