#include "runtime/report/micr.h"

#include <array>

#include <QColor>
#include <QPainter>

#include "runtime/value/fonts.h"

namespace rt::report {
namespace {

// A rectangle of ink in grid units; row 0 is the top of the character, row 9 the baseline.
struct Cell {
  signed char x, y, w, h;
};

struct Glyph {
  char key;
  signed char width;  // ink width in grid units
  std::array<Cell, 7> ink;  // unused entries have w == 0
};

// The characters' shapes: thin upper strokes and heavy lower strokes, as the style has
// them, so that every character's ink pattern differs from every other's.
constexpr std::array<Glyph, 14> kGlyphs{{
    {'0', 6, {{{0, 0, 6, 1}, {0, 0, 1, 5}, {5, 0, 1, 5}, {0, 5, 2, 4}, {4, 5, 2, 4}, {0, 8, 6, 1}}}},
    {'1', 4, {{{0, 0, 3, 1}, {2, 0, 1, 5}, {1, 5, 3, 4}}}},
    {'2', 5, {{{0, 0, 5, 1}, {4, 0, 1, 4}, {0, 4, 5, 1}, {0, 4, 2, 5}, {0, 8, 5, 1}}}},
    {'3', 6, {{{0, 0, 5, 1}, {4, 0, 1, 4}, {2, 4, 3, 1}, {4, 4, 2, 5}, {0, 8, 6, 1}}}},
    {'4', 7, {{{0, 0, 1, 6}, {0, 5, 7, 1}, {4, 2, 2, 7}}}},
    {'5', 6, {{{0, 0, 6, 1}, {0, 0, 1, 4}, {0, 4, 5, 1}, {4, 4, 2, 5}, {0, 8, 6, 1}}}},
    {'6', 6, {{{0, 0, 5, 1}, {0, 0, 1, 4}, {0, 4, 2, 5}, {0, 4, 6, 1}, {5, 4, 1, 5}, {0, 8, 6, 1}}}},
    {'7', 6, {{{0, 0, 6, 1}, {5, 0, 1, 4}, {3, 3, 3, 1}, {3, 3, 2, 6}}}},
    {'8', 7, {{{1, 0, 5, 1}, {1, 0, 1, 4}, {5, 0, 1, 4}, {0, 4, 7, 1}, {0, 4, 2, 5}, {5, 4, 2, 5}, {0, 8, 7, 1}}}},
    {'9', 6, {{{0, 0, 6, 1}, {0, 0, 1, 5}, {5, 0, 1, 5}, {0, 4, 6, 1}, {4, 4, 2, 5}}}},
    // transit: a full-height bar and two heavy squares beside it
    {'A', 7, {{{0, 0, 2, 9}, {3, 0, 4, 3}, {3, 6, 4, 3}}}},
    // amount: a bar high on the left, a square in the middle, a bar low on the right
    {'B', 7, {{{0, 0, 1, 5}, {2, 3, 3, 3}, {6, 4, 1, 5}}}},
    // on-us: two short bars over a heavy base
    {'C', 7, {{{0, 0, 2, 5}, {5, 0, 2, 5}, {0, 6, 7, 3}}}},
    // dash: two tall bars round a small square
    {'D', 7, {{{0, 1, 2, 7}, {3, 4, 1, 1}, {5, 1, 2, 7}}}},
}};

const Glyph* glyphFor(char c) {
  if (c >= 'a' && c <= 'd') c = static_cast<char>(c - 'a' + 'A');
  for (const auto& g : kGlyphs)
    if (g.key == c) return &g;
  return nullptr;
}

// Code points of a UTF-8 text; characters beyond ASCII never have ink, so a byte that
// does not start a character is skipped.
template <typename F>
void eachCharacter(std::string_view utf8, F&& f) {
  for (unsigned char b : utf8)
    if ((b & 0xC0) != 0x80) f(b < 0x80 ? static_cast<char>(b) : '\0');
}

}  // namespace

bool isMicrFont(const RunFont& font) { return rt::isMicrFace(font.face); }

QPainterPath micrGlyph(char c) {
  QPainterPath path;
  const Glyph* g = glyphFor(c);
  if (!g) return path;
  const double left = (kMicrPitch - g->width * kMicrGrid) / 2;  // ink centred in its cell
  for (const Cell& cell : g->ink) {
    if (cell.w == 0) continue;
    path.addRect(left + cell.x * kMicrGrid, (cell.y - 9) * kMicrGrid, cell.w * kMicrGrid, cell.h * kMicrGrid);
  }
  path.setFillRule(Qt::WindingFill);
  return path.simplified();
}

double micrInkWidth(char c) {
  const Glyph* g = glyphFor(c);
  return g ? g->width * kMicrGrid : 0;
}

double micrAdvance(std::string_view utf8) {
  double n = 0;
  eachCharacter(utf8, [&](char) { n += 1; });
  return n * kMicrPitch;
}

QPainterPath micrLine(std::string_view utf8) {
  QPainterPath line;
  double x = 0;
  eachCharacter(utf8, [&](char c) {
    if (glyphFor(c)) line.addPath(micrGlyph(c).translated(x, 0));
    x += kMicrPitch;
  });
  return line;
}

void drawMicr(QPainter& painter, const QRectF& rect, std::string_view utf8, double unitsPerInch, double points,
              const QColor& colour) {
  const double k = unitsPerInch / 1000.0 * points / kMicrStandardPoints;
  painter.save();
  painter.setClipRect(rect, Qt::IntersectClip);
  painter.translate(rect.left(), rect.top() + kMicrBaseline * k);
  painter.scale(k, k);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.fillPath(micrLine(utf8), colour);
  painter.restore();
}

}  // namespace rt::report
