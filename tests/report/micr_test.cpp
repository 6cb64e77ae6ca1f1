// The E-13B outlines: every character on the standard's measures, the letter mapping,
// characters without ink, and the same ink on the screen path as on pages.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "runtime/report/metrics.h"
#include "runtime/report/micr.h"

namespace rt::report {
namespace {

constexpr const char* kInked = "0123456789ABCD";

// The standard's widths and heights of ink, in thousandths; every character is
// right-aligned in its cell. Digits, transit and amount are nine 0.013 in squares high;
// the on-us symbol seven, standing on the baseline; the dash seven, a square above it.
TEST(Micr, CharactersHaveTheStandardsWidthsHeightsAndRightEdge) {
  const struct {
    char c;
    double width, height, lift;  // lift: the ink's bottom above the baseline
  } table[] = {{'0', 91, 117, 0}, {'1', 52, 117, 0}, {'2', 52, 117, 0}, {'3', 65, 117, 0}, {'4', 78, 117, 0},
               {'5', 65, 117, 0}, {'6', 78, 117, 0}, {'7', 65, 117, 0}, {'8', 91, 117, 0}, {'9', 78, 117, 0},
               {'A', 91, 117, 0}, {'B', 91, 117, 0}, {'C', 91, 91, 0},  {'D', 91, 91, 13}};
  for (const auto& row : table) {
    const QRectF box = micrGlyph(row.c).boundingRect();
    SCOPED_TRACE(std::string(1, row.c));
    EXPECT_NEAR(box.width(), row.width, 1e-6);
    EXPECT_EQ(micrInkWidth(row.c), row.width);
    EXPECT_NEAR(box.right(), kMicrPitch, 1e-6) << "the ink ends at the cell's right edge";
    EXPECT_NEAR(box.height(), row.height, 1e-6);
    EXPECT_NEAR(box.bottom(), -row.lift, 1e-6);
    // Outer corners are rounded: the box's corner itself carries no ink.
    EXPECT_FALSE(micrGlyph(row.c).contains(QPointF(box.right() - 0.2, box.bottom() - 0.2)));
  }
}

// Sampled a module apart, no two characters share their ink.
TEST(Micr, CharactersHaveDistinctShapes) {
  std::set<std::string> shapes;
  for (const char* c = kInked; *c; ++c) {
    QImage image(20, 18, QImage::Format_Grayscale8);
    image.fill(255);
    QPainter p(&image);
    p.scale(1 / kMicrModule, 1 / kMicrModule);
    p.translate(0, 117);
    p.fillPath(micrGlyph(*c), Qt::black);
    p.end();
    shapes.insert(std::string(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
  }
  EXPECT_EQ(shapes.size(), 14u);
}

TEST(Micr, LettersMapToSymbolsAndOtherCharactersOnlyAdvance) {
  for (auto [lower, upper] : {std::pair{'a', 'A'}, {'b', 'B'}, {'c', 'C'}, {'d', 'D'}})
    EXPECT_EQ(micrGlyph(lower), micrGlyph(upper));
  for (char c : {' ', 'E', 'z', '-', '/', '\0'}) EXPECT_TRUE(micrGlyph(c).isEmpty()) << c;
  EXPECT_EQ(micrAdvance("C1001C A123456789A"), 18 * kMicrPitch);
  EXPECT_EQ(micrAdvance("\xC3\xA9"), kMicrPitch) << "one character, two bytes";
  EXPECT_TRUE(micrLine("  xyz ").isEmpty());
}

TEST(Micr, ReportFontsMeasureAtTheStandardPitch) {
  const RunFont standard{"MICR 012 BT", 18};
  EXPECT_EQ(textWidth(standard, "0123456789"), 1250);
  EXPECT_EQ(lineMetrics(standard).digit, kMicrPitch);
  EXPECT_EQ(lineMetrics(standard).height, kMicrLineHeight);
  const RunFont screen{"micr 010 bt", 9};  // half the standard size
  EXPECT_EQ(textWidth(screen, "00"), kMicrPitch);
  // A positioned line of 46 cells on letter paper: its last cell ends 5/16 in (to the
  // thousandth) from the right edge, whatever the text holds.
  EXPECT_EQ(micrLineLeft(8500, standard, std::string(46, ' ')), 8500 - 312 - 46 * 125);
  EXPECT_EQ(micrLineLeft(8500, standard, "C1001C"), 8500 - 312 - 6 * 125);
}

TEST(Micr, ScreenDrawingPutsInkInsideItsRect) {
  QImage image(400, 60, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  // 200 units per inch: a 0.125 in pitch is 25 units.
  drawMicr(p, QRectF(10, 5, 200, 50), "C123C 4567", 200, 18, Qt::black);
  p.end();
  int inkLeft = 400, inkRight = -1, inkTop = 60, inkBottom = -1;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 400; ++x)
      if (qGray(image.pixel(x, y)) < 128) {
        inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
        inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y);
      }
  EXPECT_GE(inkLeft, 10);
  EXPECT_LE(inkRight, 210) << "clipped to the rect";
  EXPECT_NEAR(inkBottom - inkTop + 1, 0.117 * 200, 1.5);
  EXPECT_NEAR(inkBottom + 1, 5 + 0.2 * 200, 1.5) << "baseline 0.2 in below the top";
  if (std::getenv("ZR_KEEP_RENDERS")) {
    QImage big(1000, 120, QImage::Format_RGB32);
    big.fill(Qt::white);
    QPainter q(&big);
    drawMicr(q, QRectF(10, 10, 980, 100), "0123456789 ABCD", 500, 18, Qt::black);
    q.end();
    big.save(QString::fromStdString((std::filesystem::temp_directory_path() / "zr-micr.png").string()));
  }
}

}  // namespace
}  // namespace rt::report
