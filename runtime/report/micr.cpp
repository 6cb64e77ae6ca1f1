#include "runtime/report/micr.h"

#include <array>
#include <string>
#include <cmath>
#include <vector>

#include <QColor>
#include <QPainter>

#include "runtime/report/metrics.h"
#include "runtime/value/fonts.h"

namespace rt::report {
namespace {

// A stroke of ink in modules: x from the ink's left edge, y down from the top of the
// character (18 is the baseline).
struct Stroke {
  signed char x, y, w, h;
};

struct MicrGlyph {
  char key;
  signed char width;  // ink width in modules
  std::array<Stroke, 7> ink;  // unused entries have w == 0
};

// The characters as the standard designs them: thin upper strokes and heavy lower ones,
// so that each character's ink, taken column by column as a reader's head sees it, gives
// a waveform of its own.
constexpr std::array<MicrGlyph, 14> kGlyphs{{
    {'0', 14, {{{0, 0, 14, 2}, {0, 0, 2, 18}, {12, 0, 2, 18}, {0, 8, 4, 10}, {10, 8, 4, 10}, {0, 16, 14, 2}}}},
    {'1', 8, {{{0, 0, 6, 2}, {4, 0, 2, 10}, {2, 8, 6, 10}}}},
    {'2', 8, {{{0, 0, 8, 2}, {6, 0, 2, 10}, {0, 8, 8, 2}, {0, 8, 4, 10}, {0, 16, 8, 2}}}},
    {'3', 10, {{{0, 0, 8, 2}, {6, 0, 2, 10}, {2, 8, 8, 2}, {6, 8, 4, 10}, {0, 16, 10, 2}}}},
    {'4', 12, {{{0, 0, 2, 12}, {0, 10, 12, 2}, {6, 6, 4, 12}}}},
    {'5', 10, {{{0, 0, 10, 2}, {0, 0, 2, 10}, {0, 8, 8, 2}, {6, 8, 4, 10}, {0, 16, 10, 2}}}},
    {'6', 12, {{{0, 0, 8, 2}, {0, 0, 2, 18}, {0, 8, 4, 10}, {0, 8, 12, 2}, {10, 8, 2, 10}, {0, 16, 12, 2}}}},
    {'7', 10, {{{0, 0, 10, 2}, {8, 0, 2, 10}, {4, 8, 6, 2}, {4, 8, 4, 10}}}},
    {'8', 14, {{{2, 0, 10, 2}, {2, 0, 2, 10}, {10, 0, 2, 10}, {0, 8, 14, 2}, {0, 8, 4, 10}, {10, 8, 4, 10}, {0, 16, 14, 2}}}},
    {'9', 12, {{{0, 0, 12, 2}, {0, 0, 2, 10}, {10, 0, 2, 10}, {0, 8, 12, 2}, {8, 8, 4, 10}}}},
    // transit: a full-height bar and two heavy squares beside it
    {'A', 14, {{{0, 0, 4, 18}, {6, 0, 8, 6}, {6, 12, 8, 6}}}},
    // amount: a bar high on the left, a square in the middle, a bar low on the right
    {'B', 14, {{{0, 0, 2, 10}, {4, 6, 6, 6}, {12, 8, 2, 10}}}},
    // on-us: two short bars over a heavy base, seven squares high in all (0.091 in), so
    // that its top stays clear of the digits' height
    {'C', 14, {{{0, 4, 4, 6}, {10, 4, 4, 6}, {0, 14, 14, 4}}}},
    // dash: two bars round a small square, inside the character height
    {'D', 14, {{{0, 2, 4, 14}, {6, 8, 2, 2}, {10, 2, 4, 14}}}},
}};

// Outer corners are rounded by this radius (thousandths); inner corners stay square.
constexpr double kCornerRadius = 2.5;
// A quarter circle as one cubic curve.
constexpr double kArc = 0.5523;

const MicrGlyph* glyphFor(char c) {
  if (c >= 'a' && c <= 'd') c = static_cast<char>(c - 'a' + 'A');
  for (const auto& g : kGlyphs)
    if (g.key == c) return &g;
  return nullptr;
}

QPointF unit(QPointF v) {
  const double n = std::hypot(v.x(), v.y());
  return n > 0 ? v / n : v;
}

// The polygon without repeated and collinear points.
std::vector<QPointF> corners(const QPolygonF& polygon) {
  std::vector<QPointF> pts;
  for (const QPointF& p : polygon)
    if (pts.empty() || pts.back() != p) pts.push_back(p);
  if (pts.size() > 1 && pts.front() == pts.back()) pts.pop_back();
  bool dropped = true;
  while (dropped && pts.size() > 2) {
    dropped = false;
    for (size_t i = 0; i < pts.size(); ++i) {
      const QPointF a = pts[(i + pts.size() - 1) % pts.size()], v = pts[i], b = pts[(i + 1) % pts.size()];
      const double cross = (v.x() - a.x()) * (b.y() - v.y()) - (v.y() - a.y()) * (b.x() - v.x());
      if (std::abs(cross) < 1e-9) {
        pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
        dropped = true;
        break;
      }
    }
  }
  return pts;
}

// The union of the strokes with each corner that points out of the ink rounded.
QPainterPath rounded(const QPainterPath& ink) {
  QPainterPath out;
  for (const QPolygonF& polygon : ink.toSubpathPolygons()) {
    const std::vector<QPointF> pts = corners(polygon);
    const size_t n = pts.size();
    if (n < 3) continue;
    for (size_t i = 0; i < n; ++i) {
      const QPointF a = pts[(i + n - 1) % n], v = pts[i], b = pts[(i + 1) % n];
      const QPointF toA = unit(a - v), toB = unit(b - v);
      const double r = std::min({kCornerRadius, std::hypot(a.x() - v.x(), a.y() - v.y()) / 2,
                                 std::hypot(b.x() - v.x(), b.y() - v.y()) / 2});
      const bool outward = ink.contains(v + (toA + toB) * 0.25);
      const QPointF in = outward ? v + toA * r : v, outPt = outward ? v + toB * r : v;
      if (i == 0) out.moveTo(in);
      else out.lineTo(in);
      if (outward) out.cubicTo(in - toA * r * kArc, outPt - toB * r * kArc, outPt);
    }
    out.closeSubpath();
  }
  out.setFillRule(Qt::OddEvenFill);
  return out;
}

QPainterPath outline(const MicrGlyph& g) {
  QPainterPath ink;
  ink.setFillRule(Qt::WindingFill);
  const double left = kMicrPitch - g.width * kMicrModule;  // right-aligned in the cell
  for (const Stroke& s : g.ink) {
    if (s.w == 0) continue;
    ink.addRect(left + s.x * kMicrModule, (s.y - 18) * kMicrModule, s.w * kMicrModule, s.h * kMicrModule);
  }
  return rounded(ink.simplified());
}

const QPainterPath* outlineFor(char c) {
  static const std::array<QPainterPath, kGlyphs.size()> outlines = [] {
    std::array<QPainterPath, kGlyphs.size()> all;
    for (size_t i = 0; i < kGlyphs.size(); ++i) all[i] = outline(kGlyphs[i]);
    return all;
  }();
  const MicrGlyph* g = glyphFor(c);
  return g ? &outlines[static_cast<size_t>(g - kGlyphs.data())] : nullptr;
}

// Code points of a UTF-8 text; characters beyond ASCII never have ink, so a byte that
// does not start a character is skipped.
template <typename F>
void eachCharacter(std::string_view utf8, F&& f) {
  for (unsigned char b : utf8)
    if ((b & 0xC0) != 0x80) f(b < 0x80 ? static_cast<char>(b) : '\0');
}

}  // namespace

// Asked for every text measured and drawn, mostly of the face asked last: the face's
// name is folded and searched only when it changes.
bool isMicrFont(const RunFont& font) {
  thread_local std::string face;
  thread_local bool micr = false;
  if (font.face != face) {
    micr = rt::isMicrFace(font.face);
    face = font.face;
  }
  return micr;
}

QPainterPath micrGlyph(char c) {
  const QPainterPath* p = outlineFor(c);
  return p ? *p : QPainterPath();
}

double micrInkWidth(char c) {
  const MicrGlyph* g = glyphFor(c);
  return g ? g->width * kMicrModule : 0;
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
    if (const QPainterPath* g = outlineFor(c)) line.addPath(g->translated(x, 0));
    x += kMicrPitch;
  });
  return line;
}

int micrLineLeft(int paperWidth, const RunFont& font, std::string_view utf8) {
  return static_cast<int>(std::lround(paperWidth - kMicrRightMargin - textWidth(font, utf8)));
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
