// Band flow: lazy page headers, footers and forms on every page, group breaks with exact
// totals, new pages, too-tall bands, multi-column labels, alignment and clipping.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

#include "runtime/report/metrics.h"
#include "runtime/report/page.h"
#include "runtime/report/printing.h"
#include "runtime/report/report.h"
#include "tests/report/fixture.h"

namespace rt::report {
namespace {

std::vector<Page> pagesOf(const PageQueue& q) {
  std::vector<Page> pages;
  for (const auto& f : q.entries()) pages.push_back(readPageFile(f));
  return pages;
}

std::vector<const TextRun*> runsWith(const Page& page, const std::string& text) {
  std::vector<const TextRun*> out;
  for (const auto* t : page.texts())
    if (t->text.find(text) != std::string::npos) out.push_back(t);
  return out;
}

int countBoxes(const Page& page, Rgb fill) {
  int n = 0;
  for (const auto& item : page.items)
    if (const auto* b = std::get_if<BoxItem>(&item); b && b->fill == fill) ++n;
  return n;
}

struct Printing {
  fixture::Record rec;
  PageQueue queue;  // outlives the report, which empties it when it closes
  Report report;
  explicit Printing(const std::string& label) : report(fixture::report(label)) {
    report.setValues(rec.source());
    report.open(queue);
  }
};

TEST(Flow, HeaderShowsTheRecordThatStartsThePageAndFooterTheLastOnIt) {
  Printing run("P1$REPORT");
  for (int i = 1; i <= 5; ++i) {
    run.rec.values = {{"NAME", "Customer " + std::to_string(i)}, {"GROUP", "0"}, {"AMOUNT", "1"}};
    run.report.print();
  }
  run.report.finish();
  const auto pages = pagesOf(run.queue);
  // 52 for the group header and 2000 per detail band in an area 8750 high: four fit.
  ASSERT_EQ(pages.size(), 2u);
  const auto* head1 = pages[0].findText("Customer 1");
  ASSERT_NE(head1, nullptr);
  EXPECT_EQ(head1->x, 600);
  EXPECT_EQ(head1->y, 600);
  EXPECT_EQ(head1->font.size, 14);
  EXPECT_TRUE(head1->font.bold);
  EXPECT_EQ(pages[1].findText("Customer 5")->y, 600);  // header of page 2: the fifth record
  // The footer of page 1 shows its last record, though the fifth was current when it printed.
  auto footer1 = runsWith(pages[0], "Customer 4");
  ASSERT_FALSE(footer1.empty());
  EXPECT_EQ(footer1.back()->y, 10250 + 52);
  EXPECT_EQ(footer1.back()->colour, kWhite);
  for (const auto& page : pages) {
    EXPECT_EQ(countBoxes(page, 0xC6C6FF), 1) << "the form on every page";
    EXPECT_EQ(countBoxes(page, 0x0000A0), 1) << "the footer on every page";
    EXPECT_EQ(page.findText("Page xxxxx of xxxxx")->x, 5500);
  }
  EXPECT_EQ(pages[1].findText("2")->y, 600);  // page number field
}

TEST(Flow, FormLiesBehindEverythingElse) {
  Printing run("P1$REPORT");
  run.rec.values = {{"NAME", "A"}};
  run.report.print();
  run.report.finish();
  const Page page = pagesOf(run.queue).at(0);
  const auto* first = std::get_if<BoxItem>(&page.items.front());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->fill, 0xC6C6FF);
  EXPECT_EQ(first->at, (Box{552, 542, 7417, 1354}));
  EXPECT_EQ(first->radius, kRoundedRadius);
}

TEST(Flow, GroupHeaderOnceAndFooterWithExactTotalAtTheEnd) {
  Printing run("P1$REPORT");
  const char* amounts[] = {"0.10", "0.20", "1234567890123.45", "-0.05"};
  for (const char* a : amounts) {
    run.rec.values = {{"NAME", std::string("N") + a}, {"GROUP", "0"}, {"AMOUNT", a}};
    run.report.print("note");  // short bands, so everything stays on one page
  }
  run.report.finish();
  const auto pages = pagesOf(run.queue);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(countBoxes(pages[0], kBlack), 1) << "one group header square";
  ASSERT_EQ(runsWith(pages[0], "Total").size(), 1u);
  EXPECT_EQ(runsWith(pages[0], "1,234,567,890,123.70").size(), 1u);
  // The footer flows after the four bands: 52 + 4 x 300, plus its control's offset.
  EXPECT_EQ(pages[0].findText("Total")->y, 1500 + 52 + 1200 + 50);
  EXPECT_EQ(pages[0].findText("N-0.05")->x, 1500) << "footer shows the group's last record";
}

TEST(Flow, GroupBreakEndsOneGroupAndStartsTheNext) {
  Printing run("P1$REPORT");
  const std::pair<const char*, const char*> rows[] = {{"A", "1.50"}, {"A", "2.25"}, {"B", "10"}};
  for (auto [group, amount] : rows) {
    run.rec.values = {{"GROUP", group}, {"AMOUNT", amount}, {"NAME", group}};
    run.report.print("note");
  }
  run.report.finish();
  const Page page = pagesOf(run.queue).at(0);
  EXPECT_EQ(countBoxes(page, kBlack), 2);
  auto totals = runsWith(page, "Total");
  ASSERT_EQ(totals.size(), 2u);
  EXPECT_EQ(runsWith(page, "3.75").size(), 1u);
  EXPECT_EQ(runsWith(page, "10.00").size(), 1u);
}

TEST(Flow, DetailThatDoesNotFitStartsANewPage) {
  Printing run("P1$REPORT");
  for (int i = 0; i < 9; ++i) {
    run.rec.values = {{"NAME", "R" + std::to_string(i)}, {"GROUP", "0"}};
    run.report.print();
  }
  run.report.finish();
  const auto pages = pagesOf(run.queue);
  ASSERT_EQ(pages.size(), 3u);
  // Page 2 starts with R4 at the top of the area (no group header there).
  const auto r4 = runsWith(pages[1], "R4");
  ASSERT_FALSE(r4.empty());
  EXPECT_EQ(r4[1]->y, 1500 + 100);
  EXPECT_EQ(countBoxes(pages[1], kBlack), 0);
  EXPECT_EQ(run.report.pageCount(), 3);
}

TEST(Flow, TooTallBandIsPlacedOnAnEmptyPageAndCutAtThePaper) {
  Printing run("P3$REPORT");
  run.report.print("tall");
  run.report.print("tall");
  run.report.finish();
  const auto pages = pagesOf(run.queue);
  ASSERT_EQ(pages.size(), 2u) << "the second band does not fit and goes to a new page";
  for (const auto& page : pages) {
    EXPECT_EQ(page.findText("Top")->y, 125 + 10 + 100);
    EXPECT_EQ(page.findText("Beyond"), nullptr);
    const TextRun* cut = page.findText("Straddles");
    ASSERT_NE(cut, nullptr);
    ASSERT_TRUE(cut->clip.has_value());
    EXPECT_EQ(cut->clip->bottom(), 11000);
  }
}

TEST(Flow, LabelsThreeAcrossTenDown) {
  Printing run("P2$REPORT");
  for (int i = 0; i < 31; ++i) {
    run.rec.values = {{"COMPANY", "Company " + std::to_string(i)}, {"NAMELINE", "Name"}};
    run.report.print();
  }
  run.report.finish();
  const auto pages = pagesOf(run.queue);
  ASSERT_EQ(pages.size(), 2u);
  for (int i = 0; i < 30; ++i) {
    const TextRun* t = pages[0].findText("Company " + std::to_string(i));
    ASSERT_NE(t, nullptr) << i;
    EXPECT_EQ(t->x, 250 + (i % 3) * 2625 + 344) << i;
    EXPECT_EQ(t->y, 500 + (i / 3) * 1000 + 115) << i;
  }
  const TextRun* last = pages[1].findText("Company 30");
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->x, 250 + 344);
  EXPECT_EQ(last->y, 500 + 115);
}

TEST(Flow, DecimalAlignmentLinesUpThePoints) {
  Printing run("P1$REPORT");
  const char* amounts[] = {"1234.5", "7", "-0.25", "99999.99"};
  for (const char* a : amounts) {
    run.rec.values = {{"AMOUNT", a}, {"GROUP", "0"}};
    run.report.print("detail");
  }
  run.report.finish();
  const auto pages = pagesOf(run.queue);
  std::vector<double> points;
  for (const char* shown : {"1,234.50", "7.00", "-0.25", "99,999.99"})
    for (const auto& page : pages)
      if (const TextRun* t = page.findText(shown))
        points.push_back(t->x + textWidth(t->font, t->text.substr(0, t->text.find('.'))));
  ASSERT_EQ(points.size(), 4u);
  for (double p : points) EXPECT_NEAR(p, points[0], 1.0);
  // The point leaves room for "." and two digits at the box's right edge (500 + 4000 + 2000).
  const RunFont f{"Arial", 10};
  EXPECT_NEAR(points[0], 6500 - textWidth(f, ".") - 2 * lineMetrics(f).digit, 1.0);
}

TEST(Flow, SizedFieldsClipAndDefaultSizesFollowThePicture) {
  Printing run("P1$REPORT");
  run.rec.values = {{"NAME", "A name much too long for a box"}, {"DATE", "80000"}};
  run.report.print();
  run.report.finish();
  const Page page = pagesOf(run.queue).at(0);
  const TextRun* clipped = page.findText("A name much too long for a box");
  ASSERT_NE(clipped, nullptr);
  ASSERT_TRUE(clipped->clip.has_value());
  EXPECT_EQ(*clipped->clip, (Box{600, 1552 + 400, 500, 200}));
  // "@s20" shows the first 20 characters, as wide as 20 digits: not clipped at the band,
  // nor where its letters are wider than the digits that measure the picture.
  const TextRun* name = page.findText("A name much too long");
  ASSERT_NE(name, nullptr);
  EXPECT_FALSE(name->clip.has_value());
  // A right-aligned date without a size ends at 8 digit positions from its left.
  const RunFont f{"Arial", 10};
  const TextRun* date = nullptr;
  for (const auto* t : page.texts())
    if (t->text.size() == 8 && t->text[2] == '/') date = t;
  ASSERT_NE(date, nullptr);
  const double right = date->x + textWidth(f, date->text);
  EXPECT_NEAR(right, 500 + 7000 + std::ceil(8 * lineMetrics(f).digit), 1.0);
}

// Capitals are wider than the digits a picture is measured in; without a size of its own the
// field shows them past its picture's width, up to its label's edge, and no further.
TEST(Flow, DefaultSizedFieldsRunOnToTheirLabelsEdge) {
  Printing run("P2$REPORT");
  const std::string wide(30, 'W');
  run.rec.values = {{"COMPANY", wide}, {"ADDRESS", "WIDE"}};
  run.report.print();
  run.report.print();
  run.report.finish();
  const Page page = pagesOf(run.queue).at(0);
  const RunFont f{"Arial", 10};
  EXPECT_GT(textWidth(f, wide), 2625 - 344) << "wider than the label";
  std::vector<const TextRun*> companies;
  for (const auto* t : page.texts())
    if (t->text == wide) companies.push_back(t);
  ASSERT_EQ(companies.size(), 2u);
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const TextRun* company = companies[static_cast<size_t>(k)];
    EXPECT_EQ(company->x, 250 + 2625 * k + 344);
    ASSERT_TRUE(company->clip.has_value());
    EXPECT_EQ(company->clip->right(), 250 + 2625 * (k + 1)) << "cut at the label's right edge";
  }
  const TextRun* address = page.findText("WIDE");
  ASSERT_NE(address, nullptr);
  EXPECT_FALSE(address->clip.has_value()) << "what fits is not cut";
}

TEST(Flow, MultiLineTextWrapsAtWordsAndDropsLinesBelowItsBox) {
  Printing run("P1$REPORT");
  std::string memo;
  for (int i = 0; i < 60; ++i) memo += "word" + std::to_string(i) + " ";
  run.rec.values = {{"MEMO", memo}};
  run.report.print();
  run.report.finish();
  const Page page = pagesOf(run.queue).at(0);
  const RunFont f{"Arial", 10};
  std::vector<const TextRun*> lines;
  for (const auto* t : page.texts())
    if (t->text.rfind("word", 0) == 0) lines.push_back(t);
  // 600 high in lines of the font's height: 4 lines, the last one cut.
  const int expected = static_cast<int>(std::ceil(600 / lineMetrics(f).height));
  ASSERT_EQ(static_cast<int>(lines.size()), expected);
  EXPECT_EQ(lines[0]->text.rfind("word0 word1", 0), 0u);
  for (const auto* l : lines) {
    EXPECT_LE(textWidth(f, l->text), 2000.0);
    EXPECT_EQ(l->x, 600);
  }
  EXPECT_TRUE(lines.back()->clip.has_value());
}

// "Paid" ticks for its one value; "Marked" for any text that is not blank, as the
// windows' check boxes leave "X" and an import may leave anything.
TEST(Flow, CheckBoxTicksForItsValueOrForAnyText) {
  struct Case {
    const char* paid;
    bool paidTicked, markedTicked;
  };
  for (const Case& c : {Case{"Y", true, true}, Case{"N", false, true}, Case{"X", false, true},
                        Case{"  ", false, false}, Case{"", false, false}}) {
    Printing run("P1$REPORT");
    run.rec.values = {{"PAID", c.paid}};
    run.report.print();
    run.report.finish();
    const Page page = pagesOf(run.queue).at(0);
    // A tick is the two diagonals drawn inside the box beside its caption.
    const auto ticked = [&](const char* caption) {
      const TextRun* t = page.findText(caption);
      EXPECT_NE(t, nullptr) << caption;
      int n = 0;
      for (const auto& item : page.items)
        if (const auto* l = std::get_if<LineItem>(&item); l && l->y1 != l->y2 && t && std::abs(l->y1 - t->y) < 200) ++n;
      return n == 2;
    };
    EXPECT_EQ(ticked("Paid"), c.paidTicked) << '"' << c.paid << '"';
    EXPECT_EQ(ticked("Marked"), c.markedTicked) << '"' << c.paid << '"';
  }
}

TEST(Flow, ImageSizedPerRecordAndLeftOutWithoutBytes) {
  Printing run("P1$REPORT");
  run.rec.values = {{"LOGO", std::string("\x89PNG\r\n\x1a\n...", 11)}, {"GROUP", "0"}};
  run.report.setControlSize("?Logo", 800, 400);
  run.report.print();
  run.rec.values = {{"GROUP", "0"}};
  run.report.print();
  run.report.finish();
  const Page page = pagesOf(run.queue).at(0);
  std::vector<const ImageItem*> images;
  for (const auto& item : page.items)
    if (const auto* i = std::get_if<ImageItem>(&item)) images.push_back(i);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0]->at, (Box{5500, 1552 + 700, 800, 400}));
  EXPECT_EQ(images[0]->bytes.size(), 11u);
}

// One definition serving two reports: the procedure moves a control within its band,
// from the next band on; a field keeps its text and its own size.
TEST(Flow, ControlMovedByTheProcedure) {
  Printing run("P1$REPORT");
  run.rec.values = {{"NAME", "Moved Name"}, {"GROUP", "0"}};
  run.report.print();
  run.report.setControlPosition("?Clipped", 250, 450);
  run.report.print();
  run.report.finish();
  const Page page = pagesOf(run.queue).at(0);
  std::vector<const TextRun*> clipped;  // the field cut to its 500 wide box
  for (const TextRun* t : runsWith(page, "Moved Name"))
    if (t->clip && t->clip->w == 500) clipped.push_back(t);
  ASSERT_EQ(clipped.size(), 2u);
  EXPECT_EQ(clipped[1]->x - clipped[0]->x, 150);
  EXPECT_EQ(clipped[1]->y - clipped[0]->y, 2000 + 50) << "the next band, 50 lower in it";
}

TEST(Flow, MisuseIsRefused) {
  Report report(fixture::report("P1$REPORT"));
  EXPECT_THROW(report.print(), ReportError);
  report.open();
  EXPECT_THROW(report.print("no such band"), ReportError);
  EXPECT_THROW(report.open(), ReportError);
  EXPECT_TRUE(report.close());
}

TEST(Flow, PageFolderIsGoneAfterCloseWhetherPrintedOrNot) {
  for (bool print : {false, true}) {
    const auto sinkFolder = std::filesystem::temp_directory_path() / ("zr-sink-" + std::to_string(::getpid()));
    std::filesystem::create_directories(sinkFolder);
    auto sink = std::make_shared<FolderSink>(sinkFolder.string());
    setPageSink(sink);
    std::string folder;
    {
      Printing run("P2$REPORT");
      run.rec.values = {{"COMPANY", "X"}};
      run.report.print();
      run.report.finish();
      folder = run.report.folder();
      ASSERT_TRUE(std::filesystem::exists(folder));
      ASSERT_EQ(run.queue.size(), 1u);
      EXPECT_LE(run.queue.at(1).size(), kPageNameLength);
      run.report.setPrintOnClose(print);
      EXPECT_TRUE(run.report.close());
      EXPECT_TRUE(run.queue.empty());
    }
    EXPECT_FALSE(std::filesystem::exists(folder)) << "printed: " << print;
    EXPECT_EQ(sink->jobs(), print ? 1 : 0);
    setPageSink(nullptr);
    std::filesystem::remove_all(sinkFolder);
  }
}

TEST(Flow, ReportClosedByItsDestructorRemovesItsFolder) {
  std::string folder;
  {
    Printing run("P2$REPORT");
    run.report.print();
    folder = run.report.folder();
  }
  EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace
}  // namespace rt::report
