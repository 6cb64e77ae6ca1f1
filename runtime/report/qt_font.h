// The toolkit's font for a text run, shared by measurement and drawing so both agree.
#pragma once

#include <string_view>

#include <QFont>
#include <QString>

#include "runtime/report/page.h"

namespace rt::report {

// Runs are measured and drawn with the face at this pixel size, scaled to the run's size.
inline constexpr int kMeasuringPixels = 1000;

// The installed family standing in for the run's face, at kMeasuringPixels, unhinted.
QFont measuringFont(const RunFont& font);
// Thousandths of an inch per measuring pixel for the run's point size.
inline double runScale(const RunFont& font) { return font.size / 72.0; }
inline QString runText(const RunFont&, std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace rt::report
