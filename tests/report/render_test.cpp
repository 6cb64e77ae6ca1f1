// The renderer: pages drawn into images, PNG and PDF files, the printer path into a PDF
// file, and the folder sink that stands in for a printer in tests.
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <cups/cups.h>

#include "runtime/report/metrics.h"
#include "runtime/report/printing.h"
#include "runtime/report/printing_service.h"
#include "runtime/report/render.h"
#include "runtime/report/report.h"
#include "tests/report/fixture.h"
#include "tests/report/silent_service.h"

namespace rt::report {
namespace {

namespace fs = std::filesystem;

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zr-render-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // Kept for a look when asked for.
    if (!std::getenv("ZR_KEEP_RENDERS")) fs::remove_all(dir_);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // Prints `count` records of the report and hands back its page files' pages.
  std::vector<Page> print(const std::string& label, const std::string& band, int count,
                          const std::function<void(int, fixture::Record&)>& fill) {
    fixture::Record rec;
    PageQueue queue;
    Report report(fixture::report(label), rec.source());
    report.open(queue);
    for (int i = 0; i < count; ++i) {
      fill(i, rec);
      report.print(band);
    }
    report.finish();
    std::vector<Page> pages;
    for (const auto& f : queue.entries()) pages.push_back(readPageFile(f));
    return pages;
  }

  fs::path dir_;
};

void fillCheck(int i, fixture::Record& rec) {
  rec.values = {{"CHECKNAME", "Harriet Q. Ledger"},
                {"CHECKNUMBER", std::to_string(1001 + i)},
                {"ADDRESS", "12 Mill Road"},
                {"CHECKDATE", "80000"},
                {"PAYTO", "Northwind Supply Co."},
                {"AMOUNT", "1234.5"},
                {"MEMO", "Invoice 4471"},
                {"MICR", "C" + std::to_string(1001 + i) + "C A123456789A 0012345678C"}};
}

void fillLabel(int i, fixture::Record& rec) {
  rec.values = {{"COMPANY", "Company " + std::to_string(i + 1)},
                {"NAMELINE", "Firstname Lastname"},
                {"ADDRESS", std::to_string(100 + i) + " Main Street"},
                {"CITYLINE", "Springfield,IL 62701"}};
}

// The share of dark pixels in a rectangle of the image.
double ink(const QImage& image, QRect r) {
  int dark = 0, all = 0;
  r = r.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x, ++all)
      if (qGray(image.pixel(x, y)) < 128) ++dark;
  return all ? static_cast<double>(dark) / all : 0;
}

TEST_F(RenderTest, InkStandsWhereTheDisplayListSaysAndNowhereElse) {
  const auto pages = print("P4$REPORT", "check", 3, fillCheck);
  ASSERT_EQ(pages.size(), 1u) << "three checks 3583 high share an 11000 area";
  const QImage image = renderPage(pages[0], 100);  // 1 pixel = 10 thousandths
  EXPECT_EQ(image.size(), QSize(850, 1100));
  const TextRun* pay = pages[0].findText("Pay To The");
  ASSERT_NE(pay, nullptr);
  const int w = static_cast<int>(textWidth(pay->font, pay->text)) / 10;
  EXPECT_GT(ink(image, QRect(pay->x / 10, pay->y / 10, w, 16)), 0.05);
  EXPECT_EQ(ink(image, QRect(0, 1080, 850, 20)), 0.0) << "below the third check";
  // The MICR line of the second check, drawn from the outlines.
  const TextRun* micr = pages[0].findText("C1002C A123456789A 0012345678C");
  ASSERT_NE(micr, nullptr);
  EXPECT_EQ(micr->y, 125 + 3583 + 10 + 2958);
  // Its ink fills the 0.117 in above a baseline 0.2 in below the field's top.
  EXPECT_GT(ink(image, QRect(micr->x / 10, (micr->y + 83) / 10, 575, 12)), 0.1);
  EXPECT_EQ(ink(image, QRect(micr->x / 10, micr->y / 10, 575, 7)), 0.0);
  EXPECT_EQ(ink(image, QRect(micr->x / 10, (micr->y + 210) / 10, 575, 4)), 0.0);
  ASSERT_TRUE(writePng(pages[0], path("check.png"), 150));
}

// Texts that follow each other are drawn together; they look as each drawn on its own,
// in their faces, colours and clips, beside texts of other scripts and underlined ones.
TEST_F(RenderTest, TextsDrawnTogetherLookAsEachDrawnAlone) {
  const std::vector<TextRun> texts = {
      {100, 100, {"Arial", 10}, kBlack, "WAVE To Yo. $125.50", std::nullopt},
      {100, 300, {"Arial", 10}, kBlack, "Springfield,IL 62701", std::nullopt},
      {2000, 300, {"Arial", 10}, 0xC00000, "Red beside it", std::nullopt},
      {100, 500, {"Arial", 12, true}, kBlack, "Bold Company", std::nullopt},
      {100, 700, {"Times New Roman", 11, false, true}, 0x0000A0, "Italic \xE2\x80\x9Cquoted\xE2\x80\x9D", std::nullopt},
      {100, 900, {"Arial", 10, false, false, true}, kBlack, "Underlined", std::nullopt},
      {100, 1100, {"Arial", 10}, kBlack, "Cut at its clip's edge", Box{100, 1100, 500, 200}},
      {2000, 1100, {"Arial", 10}, kBlack, "\xE6\x97\xA5\xE6\x9C\xAC mixed", std::nullopt},
  };
  Page together, alone;
  together.width = alone.width = 4000;
  together.height = alone.height = 1400;
  for (const TextRun& t : texts) {
    together.items.emplace_back(t);
    // A clip around the whole page changes nothing drawn, and a clipped text is drawn alone.
    TextRun own = t;
    if (!own.clip) own.clip = Box{0, 0, alone.width, alone.height};
    alone.items.emplace_back(own);
  }
  const QImage a = renderPage(together, 300), b = renderPage(alone, 300);
  ASSERT_EQ(a.size(), b.size());
  int inked = 0, differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      inked += qGray(q) < 128;
      // The same glyphs at the same places, up to a shade of their edges.
      differing += std::abs(qRed(p) - qRed(q)) > 64 || std::abs(qGreen(p) - qGreen(q)) > 64 ||
                   std::abs(qBlue(p) - qBlue(q)) > 64;
    }
  EXPECT_GT(inked, 2000);
  EXPECT_EQ(differing, 0);
  // The clipped text stays cut at its clip.
  EXPECT_GT(ink(a, QRect(30, 330, 150, 50)), 0.02);
  EXPECT_EQ(ink(a, QRect(182, 330, 250, 50)), 0.0);
}

TEST_F(RenderTest, PngAndPdfFilesAreWritten) {
  const auto pages = print("P2$REPORT", "detail", 45, fillLabel);
  ASSERT_EQ(pages.size(), 2u);
  ASSERT_TRUE(writePng(pages[0], path("labels.png"), 120));
  QImage png(QString::fromStdString(path("labels.png")));
  EXPECT_EQ(png.size(), QSize(1020, 1320));
  ASSERT_TRUE(writePdf(pages, path("labels.pdf"), "Labels"));
  std::ifstream pdf(path("labels.pdf"), std::ios::binary);
  std::string head(5, '\0');
  pdf.read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");
  EXPECT_GT(fs::file_size(path("labels.pdf")), 1000u);
  EXPECT_FALSE(writePdf(std::vector<Page>{}, path("none.pdf")));
  EXPECT_FALSE(writePdf(std::vector<std::string>{path("missing.zpg")}, path("none.pdf")));
}

TEST_F(RenderTest, FitKeepsThePageShape) {
  Page page;  // letter
  EXPECT_EQ(renderPageToFit(page, QSize(170, 400)).size(), QSize(170, 220));
  EXPECT_EQ(renderPageToFit(page, QSize(400, 110)).size(), QSize(85, 110));
  EXPECT_TRUE(renderPageToFit(page, QSize(0, 0)).isNull());
}

TEST_F(RenderTest, ImagesDecodeFromTheirBytesAndBadBytesDrawNothing) {
  QImage red(20, 10, QImage::Format_RGB32);
  red.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  red.save(&buffer, "PNG");
  Page page;
  page.items.emplace_back(ImageItem{Box{1000, 1000, 2000, 2000}, png.toStdString(), false, std::nullopt});
  page.items.emplace_back(ImageItem{Box{5000, 5000, 1000, 1000}, "not an image", true, std::nullopt});
  const QImage image = renderPage(page, 100);
  // Kept aspect: 2000 x 1000 centred in the 2000 x 2000 box.
  EXPECT_EQ(QColor(image.pixel(200, 200)), QColor(Qt::red));
  EXPECT_EQ(QColor(image.pixel(200, 130)), QColor(Qt::white));
  EXPECT_EQ(ink(image, QRect(500, 500, 100, 100)), 0.0);
}

TEST_F(RenderTest, FolderSinkKeepsPagesAndLogsTheJob) {
  fixture::Record rec;
  PageQueue queue;
  auto sink = std::make_shared<FolderSink>(dir_.string());
  setPageSink(sink);
  setPrinterSettings(PrinterSettings{"", 3, true, false, ""});
  {
    Report report(fixture::report("P2$REPORT"), rec.source());
    report.open(queue);
    for (int i = 0; i < 40; ++i) {
      fillLabel(i, rec);
      report.print();
    }
    report.finish();
    report.setPrintOnClose(true);
    EXPECT_TRUE(report.close());
  }
  setPageSink(nullptr);
  setPrinterSettings(PrinterSettings{});
  EXPECT_TRUE(fs::exists(path("job1-page1.png")));
  EXPECT_TRUE(fs::exists(path("job1-page2.png")));
  EXPECT_GT(fs::file_size(path("job1.pdf")), 0u);
  std::ifstream log(path("print.log"));
  std::string line;
  std::getline(log, line);
  EXPECT_EQ(line, "job 1: pages=2 copies=3 collate=yes file= title=P2$REPORT");
}

TEST_F(RenderTest, PrinterPathWritesAFileWhenPrintingToFile) {
  const auto pages = print("P4$REPORT", "check", 1, fillCheck);
  writePageFile(pages[0], path("p1.zpg"));
  PrintJob job{{path("p1.zpg")}, "Checks", PrinterSettings{"", 2, false, true, path("printed.pdf")}};
  PrinterSink sink;
  ASSERT_TRUE(sink.print(job));
  EXPECT_GT(fs::file_size(path("printed.pdf")), 1000u);
  job.settings.fileName.clear();
  EXPECT_FALSE(sink.print(job)) << "print to file without a name";
}

// The pages of a PDF file Qt wrote: one page object each.
int pdfPages(const std::string& pdf) {
  std::ifstream in(pdf, std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int n = 0;
  for (size_t at = all.find("/Type /Page"); at != std::string::npos; at = all.find("/Type /Page", at + 1))
    n += all.compare(at, 12, "/Type /Pages") != 0;
  return n;
}

// Pages are read as they are printed: each page of the job reaches the file as often as
// the copies ask, and a job with a page file that cannot be read prints nothing.
TEST_F(RenderTest, PrinterPathPrintsEveryPageFileOfTheJob) {
  const auto pages = print("P4$REPORT", "check", 1, fillCheck);
  writePageFile(pages[0], path("a.zpg"));
  writePageFile(pages[0], path("b.zpg"));
  PrintJob job{{path("a.zpg"), path("b.zpg")}, "Checks", PrinterSettings{"", 2, false, true, path("copies.pdf")}};
  PrinterSink sink;
  ASSERT_TRUE(sink.print(job));
  EXPECT_EQ(pdfPages(path("copies.pdf")), 4);
  job.pages.push_back(path("missing.zpg"));
  job.settings.fileName = path("missing.pdf");
  EXPECT_FALSE(sink.print(job));
  EXPECT_FALSE(fs::exists(path("missing.pdf")));
}

// The size of the first page of a PDF file Qt wrote, in points ("684 297").
std::string pdfMediaBox(const std::string& pdf) {
  std::ifstream in(pdf, std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t at = all.find("/MediaBox [0 0 ");
  if (at == std::string::npos) return {};
  std::istringstream box(all.substr(at + 15, 40));
  double w = 0, h = 0;
  box >> w >> h;
  return std::to_string(std::lround(w)) + " " + std::to_string(std::lround(h));
}

// Each page reaches the paper in the shape it was drawn: a #10 envelope drawn landscape
// is that envelope turned once, not its portrait paper turned again with the address cut
// off; the print service is asked for the paper itself, named portrait-shaped.
TEST_F(RenderTest, PagesPrintOnThePaperTheyWereDrawnFor) {
  struct Case {
    int w, h;
    const char* points;
    const char* media;
  };
  for (const Case& c : {Case{8500, 11000, "612 792", "na_letter_8.5x11in"},
                        Case{9500, 4125, "684 297", "na_number-10_4.125x9.5in"},
                        Case{4125, 9500, "297 684", "na_number-10_4.125x9.5in"}}) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    Page page{c.w, c.h, {}};
    page.items.emplace_back(TextRun{200, 200, RunFont{"Arial", 10}, kBlack, "Acme Corporation", std::nullopt});
    writePageFile(page, path("page.zpg"));
    PrintJob job{{path("page.zpg")}, "Envelopes", PrinterSettings{"", 1, false, true, path("page.pdf")}};
    ASSERT_TRUE(PrinterSink().print(job));
    EXPECT_EQ(pdfMediaBox(path("page.pdf")), c.points);
    EXPECT_EQ(service::mediaFor(c.w, c.h), c.media);
  }
  EXPECT_EQ(service::mediaFor(0, 0), "") << "no page, no paper asked for";
}

// Without a print service nothing counts as printed, and the user is told why, naming the
// printer chosen; a chosen printer is never swapped for another.
TEST_F(RenderTest, NoPrintServiceIsSaidAndNothingCountsAsPrinted) {
  const char* before = std::getenv("CUPS_SERVER");
  const std::string kept = before ? before : "";
  ::setenv("CUPS_SERVER", path("no-service.sock").c_str(), 1);
  cupsSetServer(nullptr);  // read the variable again
  writePageFile(Page{}, path("p.zpg"));
  struct Case {
    std::string printer, said;
  };
  for (const Case& c : {Case{"MICR-Office", "The report could not be printed on MICR-Office: the print service does not answer."},
                        Case{"", "The report could not be printed: the print service does not answer."}}) {
    setPrinterSettings(PrinterSettings{c.printer});
    EXPECT_FALSE(printPages({path("p.zpg")}, "Checks"));
    EXPECT_EQ(printNotice(), c.said);
  }
  EXPECT_EQ(service::defaultPrinter().name, "") << "no default printer without a service";
  EXPECT_EQ(service::defaultPrinter().reach, service::Reach::Absent);
  setPrinterSettings(PrinterSettings{"", 1, false, true, ""});
  EXPECT_FALSE(printPages({path("p.zpg")}, "Checks"));
  EXPECT_EQ(printNotice(), "The report could not be written to a file: no file was named.");
  setPrinterSettings(PrinterSettings{});
  if (before) ::setenv("CUPS_SERVER", kept.c_str(), 1);
  else ::unsetenv("CUPS_SERVER");
  cupsSetServer(nullptr);
}

// A print service that takes the question and never answers (its daemon stopped, a print
// server hung) is said not to answer once the program's limit passed, rather than waited
// for: a job for it counts as not printed, and the default printer is not known. Printing
// into a file asks the service nothing.
TEST_F(RenderTest, ASilentPrintServiceIsSaidAndPrintingIntoAFileGoesOn) {
  testing_printing::SilentService silent(path("silent.sock"));
  ASSERT_TRUE(silent.listening());
  cupsSetServer(nullptr);  // read the variable again
  writePageFile(Page{8500, 11000, {}}, path("p.zpg"));
  setPrinterSettings(PrinterSettings{"MICR-Office"});
  EXPECT_FALSE(printPages({path("p.zpg")}, "Checks"));
  EXPECT_EQ(printNotice(), "The report could not be printed on MICR-Office: the print service does not answer.");
  setPrinterSettings(PrinterSettings{});
  EXPECT_EQ(service::defaultPrinter().reach, service::Reach::Silent);
  EXPECT_EQ(service::defaultPrinter().name, "");
  EXPECT_FALSE(printPages({path("p.zpg")}, "Checks", "Office"));
  EXPECT_EQ(printNotice(), "The report could not be printed on Office: the print service does not answer.")
      << "the printer shown is the one named";
  setPrinterSettings(PrinterSettings{"", 2, true, true, path("silent.pdf")});
  EXPECT_TRUE(printPages({path("p.zpg")}, "Checks"));
  EXPECT_EQ(pdfMediaBox(path("silent.pdf")), "612 792");
  setPrinterSettings(PrinterSettings{});
  cupsSetServer(nullptr);
}

// A picture repeated on many items and pages (a logo on every check) is decoded once and
// embedded in the PDF file once.
TEST_F(RenderTest, APictureRepeatedOnManyPagesIsEmbeddedOnce) {
  QImage noise(300, 300, QImage::Format_RGB32);
  for (int y = 0; y < noise.height(); ++y)
    for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, qRgb((x * 7919 + y * 104729) % 251, (x * y) % 241, (x + y * 31) % 239));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  noise.save(&buffer, "PNG");
  auto pagesWith = [&](int pages, int perPage) {
    std::vector<Page> out(pages);
    for (Page& p : out)
      for (int i = 0; i < perPage; ++i)
        p.items.emplace_back(ImageItem{Box{500, 500 + 3500 * i, 500, 500}, png.toStdString(), false, std::nullopt});
    return out;
  };
  ASSERT_TRUE(writePdf(pagesWith(1, 1), path("once.pdf")));
  ASSERT_TRUE(writePdf(pagesWith(10, 3), path("thirty.pdf")));
  EXPECT_GT(fs::file_size(path("once.pdf")), 50000u) << "the picture itself is in the file";
  EXPECT_LT(fs::file_size(path("thirty.pdf")), fs::file_size(path("once.pdf")) * 3 / 2);
}

TEST(PrinterSettingsTest, CopiesStayWithinOneToFifteen) {
  for (auto [asked, kept] : {std::pair{0, 1}, {1, 1}, {15, 15}, {99, 15}}) {
    setPrinterSettings(PrinterSettings{"", asked, false, false, ""});
    EXPECT_EQ(printerSettings().copies, kept);
  }
  setPrinterSettings(PrinterSettings{});
}

}  // namespace
}  // namespace rt::report
