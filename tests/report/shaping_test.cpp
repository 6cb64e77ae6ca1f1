// Texts shaped from what the toolkit said of single characters and pairs give exactly what
// the toolkit gives for the whole text: the same width, glyphs, positions and face, so
// pages lay out and draw as before. Kerned pairs, characters of the whole code page,
// texts the toolkit must shape itself (other scripts, marks, controls, the soft hyphen)
// and every face the reports use are compared.
#include <random>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include "runtime/report/qt_font.h"
#include "runtime/report/shaping.h"

namespace rt::report {
namespace {

QList<QGlyphRun> toolkitRuns(const RunFont& font, const std::string& utf8) {
  return rt::report::toolkitRuns(measuringFont(font), runText(font, utf8));
}

void expectAsTheToolkit(const RunFont& font, const std::string& utf8) {
  SCOPED_TRACE(font.face + (font.bold ? " bold" : "") + (font.italic ? " italic" : "") + ": \"" + utf8 + "\"");
  EXPECT_EQ(shapedWidth(font, utf8), QFontMetricsF(measuringFont(font)).horizontalAdvance(runText(font, utf8)));
  const QList<QGlyphRun> ours = shapedRuns(font, utf8), theirs = toolkitRuns(font, utf8);
  ASSERT_EQ(ours.size(), theirs.size());
  for (qsizetype i = 0; i < ours.size(); ++i) {
    EXPECT_EQ(ours[i].glyphIndexes(), theirs[i].glyphIndexes());
    EXPECT_EQ(ours[i].positions(), theirs[i].positions());
    EXPECT_TRUE(ours[i].rawFont() == theirs[i].rawFont());
  }
}

const std::vector<RunFont> kFaces = {
    {"Arial", 10}, {"Arial", 10, true}, {"Times New Roman", 12, false, true}, {"Courier New", 10},
    {"MS Sans Serif", 8, true, true}, {"Americana XBdCn BT", 12}, {"Symbol", 10},
};

TEST(ShapingTest, TextsOfTheCodePageShapeAsTheToolkitShapesThem) {
  const std::vector<std::string> texts = {
      "", " ", "AVATAR", "WAVE To Yo. L'Ami", "Tr\xC3\xA8s \xC3\xA9t\xC3\xA9", "ffi fl fj", "1,234.50",
      "$*****125.50", "  leading and trailing  ", "\xE2\x80\x9CQuoted\xE2\x80\x9D \xE2\x80\x94 \xE2\x82\xAC" "5 \xE2\x84\xA2",
      "\xC5\x92uvre \xC5\xA0ibenik \xC6\x92", "Page xxxxx of xxxxx",
  };
  for (const RunFont& font : kFaces)
    for (const std::string& text : texts) expectAsTheToolkit(font, text);
}

TEST(ShapingTest, RandomTextsOfTheCodePageShapeAsTheToolkitShapesThem) {
  std::u16string alphabet;
  for (char16_t c = 0x20; c < 0x7F; ++c) alphabet += c;
  for (char16_t c = 0xA0; c < 0x100; ++c) alphabet += c;
  alphabet += u"\u0152\u0153\u0160\u0161\u0178\u017D\u017E\u0192\u02C6\u02DC\u2013\u2014\u2018\u2019\u201A\u201C"
              u"\u201D\u201E\u2020\u2021\u2022\u2026\u2030\u2039\u203A\u20AC\u2122";
  std::mt19937 random(7);
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1), length(1, 24);
  for (const RunFont& font : {kFaces[0], kFaces[1], kFaces[2]})
    for (int n = 0; n < 300; ++n) {
      std::u16string text;
      for (size_t k = length(random); k > 0; --k) text += alphabet[pick(random)];
      expectAsTheToolkit(font, QString::fromStdU16String(text).toStdString());
    }
}

TEST(ShapingTest, TextsTheToolkitMustShapeAreLeftToIt) {
  const std::vector<std::string> texts = {
      "a\xCC\x81 combining", "soft\xC2\xADhyphen", "tab\there", "\xE6\x97\xA5\xE6\x9C\xAC Nihon",
      "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D shalom", "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", "x\xF0\x9F\x99\x82y",
  };
  for (const RunFont& font : {kFaces[0], kFaces[2]})
    for (const std::string& text : texts) expectAsTheToolkit(font, text);
}

// The runs draw what the toolkit's runs draw, pixel for pixel.
TEST(ShapingTest, RunsDrawAsTheToolkitsRunsDraw) {
  auto draw = [](const QList<QGlyphRun>& runs) {
    QImage image(900, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.scale(0.05, 0.05);
    for (const QGlyphRun& run : runs) p.drawGlyphRun(QPointF(200, 1200), run);
    return image;
  };
  const RunFont font{"Arial", 10};
  const std::string text = "WAVE To Yo. \xE2\x82\xAC" "125.50";
  EXPECT_EQ(draw(shapedRuns(font, text)), draw(toolkitRuns(font, text)));
}

// What one thread learned of a face another uses as it stands: a report's thread shapes
// its texts without asking the toolkit again, and gets what the first thread got.
TEST(ShapingTest, AFaceIsLearnedOncePerProcess) {
  const std::vector<std::string> texts = {"Genealogy", "WAVE To Yo. L'Ami", "Tr\xC3\xA8s \xC3\xA9t\xC3\xA9", "1,234.50",
                                          "\xE2\x80\x9CQuoted\xE2\x80\x9D \xE2\x82\xAC" "5"};
  struct Shaped {
    std::vector<double> widths;
    std::vector<QList<quint32>> glyphs;
    std::vector<QList<QPointF>> at;
    int64_t asked = 0;
  };
  auto shape = [&] {
    Shaped out;
    const int64_t before = toolkitShapings();
    for (const RunFont& font : {kFaces[0], kFaces[1], kFaces[2]})
      for (const std::string& text : texts) {
        out.widths.push_back(shapedWidth(font, text));
        for (const QGlyphRun& run : shapedRuns(font, text)) {
          out.glyphs.push_back(run.glyphIndexes());
          out.at.push_back(run.positions());
        }
      }
    out.asked = toolkitShapings() - before;
    return out;
  };
  // A thread that only measures (a report laying its pages out) loads no font at all.
  auto measure = [&] {
    Shaped out;
    const int64_t before = toolkitShapings();
    for (const RunFont& font : {kFaces[0], kFaces[1], kFaces[2]})
      for (const std::string& text : texts) out.widths.push_back(shapedWidth(font, text));
    out.asked = toolkitShapings() - before;
    return out;
  };
  Shaped first, second, measured;
  std::thread([&] { first = shape(); }).join();
  std::thread([&] { measured = measure(); }).join();
  std::thread([&] { second = shape(); }).join();
  EXPECT_GT(first.asked, 0);
  EXPECT_EQ(measured.asked, 0);
  EXPECT_EQ(measured.widths, first.widths);
  EXPECT_EQ(second.asked, 3) << "the second thread asks only for each face's own font";
  EXPECT_EQ(second.widths, first.widths);
  EXPECT_EQ(second.glyphs, first.glyphs);
  EXPECT_EQ(second.at, first.at);
  for (const std::string& text : texts) expectAsTheToolkit(kFaces[1], text);
}

}  // namespace
}  // namespace rt::report
