/*
 * Renders or rasterises the strip at the foot of a check, then measures its ink pixel by pixel
 * against the expected MICR line. Both sources give a grey image of the same size and origin, so
 * one measuring routine serves the page renderer and the PDF file alike. Page coordinates are in
 * thousandths of an inch and image coordinates in pixels, with px() and th() converting between
 * them. Measuring gathers faults as text instead of failing at once, and the last function turns
 * them into test expectations.
 */
#include "tests/checks/micr_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include <unistd.h>

#include <QPainter>
#include <gtest/gtest.h>

#include "runtime/report/micr.h"
#include "runtime/report/render.h"

namespace testing_checks {
namespace {

namespace fs = std::filesystem;

constexpr double kDotsPerThousandth = kDotsPerInch / 1000.0;
constexpr double kTolerance = 1.5;    // thousandths
constexpr double kBottomLine = 7.0;   // bottoms on one line
constexpr double kBandLow = 187.5;    // 3/16 in above the bottom edge
constexpr double kBandHigh = 437.5;   // 7/16 in

// Rounds to the nearest pixel at 1.2 pixels per thousandth: the strip's height of 617 thousandths
// is 740.4, so 740 rows.
int px(double thousandths) { return static_cast<int>(std::lround(thousandths * kDotsPerThousandth)); }
double th(double pixels) { return pixels / kDotsPerThousandth; }
// Reads one byte per pixel and checks no bounds, so the image must be 8-bit grey and the point
// inside it. Anything darker than mid-grey counts, which settles antialiased edges.
bool ink(const QImage& image, int x, int y) { return image.constScanLine(y)[x] < 128; }

// The standard's ink widths, in thousandths.
double nominalWidth(char c) { return rt::report::micrInkWidth(c); }
// The standard's ink heights: nine 0.013 in squares, seven for the on-us and dash symbols.
double nominalHeight(char c) {
  switch (c) {
    case 'C': case 'c': case 'D': case 'd':
      return 91;
    default:
      return 117;
  }
}
// All but the dash stand on the line's baseline.
bool onBaseline(char c) { return c != 'D' && c != 'd'; }

// Starts inside out, so the first point added sets all four sides. Sides are inclusive, hence the
// + 1 wherever a size or a right or bottom edge is taken from them.
struct InkBox {
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;  // pixels, inclusive
  bool empty() const { return right < 0; }
  void add(int x, int y) {
    left = std::min(left, x), right = std::max(right, x);
    top = std::min(top, y), bottom = std::max(bottom, y);
  }
};

// Scans columns x0 up to but not including x1, clipped to the image, over the strip's full height.
// Stray ink above or below a character therefore stretches its box.
InkBox inkIn(const QImage& image, int x0, int x1) {
  InkBox box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = std::max(0, x0); x < std::min(image.width(), x1); ++x)
      if (ink(image, x, y)) box.add(x, y);
  return box;
}

std::string at(double x, double y) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.1f, %.1f)", x, y);
  return buf;
}

}  // namespace

QImage renderedStrip(const rt::report::Page& page, int bottom) {
  const int top = bottom - kClearBand;
  QImage image(px(page.width), px(kClearBand - kAboveEdge), QImage::Format_Grayscale8);
  image.fill(255);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.scale(kDotsPerThousandth, kDotsPerThousandth);
  // Set after the scale, so the shift is in thousandths: the page's y of `top` lands on row 0, and
  // what lies outside the strip falls off the image.
  painter.translate(0, -top);
  rt::report::drawPage(painter, page);
  painter.end();
  return image;
}

QImage pdfStrip(const std::string& pdf, int pageNumber, int paperWidth, int bottom, std::string* error) {
  // Process id, page and bottom edge keep the files of parallel runs and of different strips
  // apart.
  const fs::path out = fs::temp_directory_path() / ("zr-strip-" + std::to_string(::getpid()) + "-" +
                                                    std::to_string(pageNumber) + "-" + std::to_string(bottom));
  const std::string page = std::to_string(pageNumber);
  // The crop is given in pixels at the -r resolution, so 1200 here must agree with kDotsPerInch.
  // The px() sizes match those of renderedStrip.
  const std::string command = "pdftoppm -r 1200 -gray -singlefile -f " + page + " -l " + page + " -x 0 -y " +
                              std::to_string(px(bottom - kClearBand)) + " -W " + std::to_string(px(paperWidth)) +
                              " -H " + std::to_string(px(kClearBand - kAboveEdge)) + " '" + pdf + "' '" +
                              out.string() + "' 2>&1";
  if (std::system(command.c_str()) != 0) {
    if (error) *error = "pdftoppm failed: " + command;
    return QImage();
  }
  // With -singlefile and -gray, pdftoppm adds only .pgm to the name, without a page number.
  const std::string file = out.string() + ".pgm";
  QImage image(QString::fromStdString(file));
  fs::remove(file);
  if (image.isNull()) {
    if (error) *error = "pdftoppm wrote no image: " + command;
    return image;
  }
  return image.convertToFormat(QImage::Format_Grayscale8);
}

std::vector<std::string> micrFaults(const QImage& image, int paperWidth, const CheckStrip& check) {
  std::vector<std::string> faults;
  const QImage strip = image.convertToFormat(QImage::Format_Grayscale8);
  const double stripTop = check.bottom - kClearBand;
  // On paper 8500 wide this is 8187.5; each further position lies one pitch to the left.
  const double firstRight = paperWidth - 312.5;  // position 1's right edge
  const size_t n = check.line.size();
  std::vector<InkBox> characters;
  std::vector<double> bottoms;
  for (size_t pos = 1; pos <= n; ++pos) {
    // Position 1 is the line's last character: in a line of three, positions 1, 2 and 3 read
    // indexes 2, 1 and 0.
    const char c = check.line[n - pos];
    const double cellRight = firstRight - static_cast<double>(pos - 1) * rt::report::kMicrPitch;
    // The cell, with a little of the blank left part of the next cell to the right.
    const int x0 = px(cellRight - rt::report::kMicrPitch + 4), x1 = px(cellRight + 15);
    const InkBox box = inkIn(strip, x0, x1);
    const std::string where = "position " + std::to_string(pos) + " '" + std::string(1, c) + "'";
    // A nominal width of zero marks a character that prints nothing. Its box is not kept, so ink
    // found here is not excused in the band scan below.
    if (nominalWidth(c) == 0) {
      if (!box.empty()) faults.push_back(where + ": ink where the line is blank, at " + at(th(box.left), th(box.top) + stripTop));
      continue;
    }
    if (box.empty()) {
      faults.push_back(where + ": no ink");
      continue;
    }
    // Kept even when the measurements below fail, so a misshapen character is not reported again
    // as stray ink.
    characters.push_back(box);
    // Columns 100 to 208 are 109 pixels, or 90.8 thousandths. The tolerance of 1.5 thousandths is
    // 1.8 pixels.
    const double width = th(box.right + 1 - box.left), height = th(box.bottom + 1 - box.top);
    const double right = th(box.right + 1), bottom = stripTop + th(box.bottom + 1);
    if (std::abs(width - nominalWidth(c)) > kTolerance)
      faults.push_back(where + ": " + std::to_string(width) + " wide, not " + std::to_string(nominalWidth(c)));
    if (std::abs(height - nominalHeight(c)) > kTolerance)
      faults.push_back(where + ": " + std::to_string(height) + " high, not " + std::to_string(nominalHeight(c)));
    if (std::abs(right - cellRight) > kTolerance)
      faults.push_back(where + ": right edge at " + std::to_string(right) + ", not " + std::to_string(cellRight));
    if (onBaseline(c)) bottoms.push_back(bottom);
  }
  // A line that is blank or has only dashes leaves no bottoms, and the extremes of an empty list
  // could not be read.
  if (!bottoms.empty()) {
    // y grows downwards, so `high` is the bottom nearest the check's edge. It is tested against
    // the band's lower limit and `low` against the upper: an edge at 3500 and a `high` of 3250
    // leave 250 above.
    const auto [low, high] = std::minmax_element(bottoms.begin(), bottoms.end());
    if (*high - *low > kBottomLine) faults.push_back("bottoms not on one line: " + std::to_string(*high - *low) + " apart");
    const double above = check.bottom - *high;
    if (above < kBandLow || check.bottom - *low > kBandHigh)
      faults.push_back("bottoms " + std::to_string(above) + " above the check's edge, not 3/16 to 7/16 in");
  }
  // The clear band: nothing but the MICR characters.
  auto character = [&](int x, int y) {
    for (const InkBox& b : characters)
      if (x >= b.left - 2 && x <= b.right + 2 && y >= b.top - 2 && y <= b.bottom + 2) return true;
    return false;
  };
  for (int y = 0; y < strip.height(); ++y)
    for (int x = 0; x < strip.width(); ++x)
      if (ink(strip, x, y) && !character(x, y)) {
        // Only the first stray pixel is reported, since a single line or letter would otherwise
        // give thousands of faults.
        faults.push_back("ink in the clear band at " + at(th(x), stripTop + th(y)));
        return faults;
      }
  return faults;
}

void expectMicrOnPaper(const std::vector<rt::report::Page>& pages, const std::vector<std::vector<CheckStrip>>& strips,
                       const std::string& pdf) {
  // Guards strips[i] below. A failed ASSERT leaves only this function, so the calling test runs
  // on.
  ASSERT_EQ(pages.size(), strips.size());
  ASSERT_TRUE(rt::report::writePdf(pages, pdf));
  const char* keep = std::getenv("ZR_KEEP_RENDERS");
  const std::string name = fs::path(pdf).stem().string();
  for (size_t i = 0; i < pages.size(); ++i) {
    if (keep) rt::report::writePng(pages[i], (fs::path(keep) / (name + "-" + std::to_string(i + 1) + ".png")).string(), 150);
    for (const CheckStrip& s : strips[i]) {
      SCOPED_TRACE("page " + std::to_string(i + 1) + ", check ending at " + std::to_string(s.bottom) + ": " + s.line);
      // Comparing with an empty list, not just testing for emptiness, makes a failure print every
      // fault found.
      EXPECT_EQ(micrFaults(renderedStrip(pages[i], s.bottom), pages[i].width, s), std::vector<std::string>{})
          << "drawn by the page renderer";
      std::string error;
      const QImage fromPdf = pdfStrip(pdf, static_cast<int>(i) + 1, pages[i].width, s.bottom, &error);
      // Without an image there is nothing to measure; the remaining strips and the copy of the PDF
      // file are skipped too.
      ASSERT_FALSE(fromPdf.isNull()) << error;
      EXPECT_EQ(micrFaults(fromPdf, pages[i].width, s), std::vector<std::string>{}) << "read back from the PDF file";
    }
  }
  if (keep) fs::copy_file(pdf, fs::path(keep) / (name + ".pdf"), fs::copy_options::overwrite_existing);
}

}  // namespace testing_checks
