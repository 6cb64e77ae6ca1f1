#include "runtime/report/metrics.h"

#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <utility>
#include <vector>

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include "runtime/report/micr.h"
#include "runtime/report/qt_font.h"
#include "runtime/report/shaping.h"

namespace rt::report {
namespace {

using Key = std::tuple<std::string, bool, bool>;

// Metrics of one face at the measuring size, kept per thread: QFontMetricsF objects are
// not shared between threads.
const QFontMetricsF& measurer(const RunFont& font) {
  thread_local std::map<Key, std::unique_ptr<QFontMetricsF>> cache;
  Key key{font.face, font.bold, font.italic};
  auto it = cache.find(key);
  if (it == cache.end()) {
    RunFont unit = font;
    unit.underline = false;
    it = cache.emplace(key, std::make_unique<QFontMetricsF>(measuringFont(unit))).first;
  }
  return *it->second;
}

// A face's metrics are the same in every thread: the process keeps them, so that a
// report's thread does not load the face in the toolkit again to learn them.
LineMetrics unitMetrics(const RunFont& font) {
  static std::mutex m;
  static auto* known = new std::map<Key, LineMetrics>;
  const Key key{font.face, font.bold, font.italic};
  {
    std::lock_guard lock(m);
    const auto it = known->find(key);
    if (it != known->end()) return it->second;
  }
  const QFontMetricsF& f = measurer(font);
  const LineMetrics unit{f.ascent(), f.descent(), 0, f.horizontalAdvance(QLatin1Char('0'))};
  std::lock_guard lock(m);
  return known->emplace(key, unit).first->second;
}

LineMetrics measured(const RunFont& font) {
  LineMetrics m;
  if (isMicrFont(font)) {
    const double k = font.size / kMicrStandardPoints;
    m.ascent = kMicrBaseline * k;
    m.height = kMicrLineHeight * k;
    m.descent = m.height - m.ascent;
    m.digit = kMicrPitch * k;
    return m;
  }
  const double k = runScale(font);
  const LineMetrics& unit = unitMetrics(font);
  m.ascent = unit.ascent * k;
  m.descent = unit.descent * k;
  m.height = m.ascent + m.descent;
  m.digit = unit.digit * k;
  return m;
}

}  // namespace

LineMetrics lineMetrics(const RunFont& font) {
  // Laying out a band asks again and again for the few fonts of its controls: the latest
  // are kept at hand, the first found first.
  struct Known {
    RunFont font;
    LineMetrics metrics;
  };
  constexpr size_t kKept = 8;
  thread_local std::vector<Known> known;
  for (size_t i = 0; i < known.size(); ++i) {
    const RunFont& f = known[i].font;
    if (f.size == font.size && f.bold == font.bold && f.italic == font.italic && f.face == font.face) {
      if (i > 0) std::swap(known[i], known[i - 1]);
      return known[i > 0 ? i - 1 : 0].metrics;
    }
  }
  if (known.size() == kKept) known.pop_back();
  known.push_back(Known{font, measured(font)});
  return known.back().metrics;
}

double textWidth(const RunFont& font, std::string_view utf8) {
  if (isMicrFont(font)) return micrAdvance(utf8) * (font.size / kMicrStandardPoints);
  return shapedWidth(font, utf8) * runScale(font);
}

}  // namespace rt::report
