#include "runtime/qt/dialog_units.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <cmath>
#include <map>

namespace rt::qt {
namespace {

// a * b / c rounded half away from zero, in integers.
int mulDiv(int a, int b, int c) {
  const long long n = static_cast<long long>(a) * b;
  const long long half = c / 2;
  return static_cast<int>(n >= 0 ? (n + half) / c : (n - half) / c);
}

}  // namespace

// Measured once per font for the run (GUI thread only): every window and list opening
// asks for the units of the same few fonts.
DialogUnits DialogUnits::of(const QFont& font) {
  static std::map<QString, DialogUnits> measured;
  const QString key = font.key();
  if (const auto it = measured.find(key); it != measured.end()) return it->second;
  const QFontMetrics fm(font);
  // The average over the Latin letters, as the unit was defined, rounded.
  static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  DialogUnits u;
  u.baseX = std::max(1, (fm.horizontalAdvance(letters) / 26 + 1) / 2);
  // The character height: the whole pixels a line of the font covers, ascent and descent
  // together (a 64th, the metrics' own step, is allowed for). height() rounds the two
  // apart, which at 8 points gives 12 for a line of 12.3: the one-line controls the
  // definitions make 8 units high then cut their text, rows their frame.
  const QFontMetricsF exact(font);
  u.baseY = std::max(1, static_cast<int>(std::ceil(exact.ascent() + exact.descent() - 1.0 / 64)));
  measured[key] = u;
  return u;
}

int DialogUnits::x(int units) const { return mulDiv(units, baseX, 4); }
int DialogUnits::y(int units) const { return mulDiv(units, baseY, 8); }
int DialogUnits::unitsX(int pixels) const { return mulDiv(pixels, 4, baseX); }
int DialogUnits::unitsY(int pixels) const { return mulDiv(pixels, 8, baseY); }

}  // namespace rt::qt
