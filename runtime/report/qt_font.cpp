/*
 * Turns a run's face and style flags into a QFont at the fixed measuring size, leaving its point
 * size to runScale.
 */
#include "runtime/report/qt_font.h"

#include "runtime/value/fonts.h"

namespace rt::report {

QFont measuringFont(const RunFont& font) {
  QFont f(QString::fromStdString(rt::substituteFontFamily(font.face)));
  f.setPixelSize(kMeasuringPixels);
  f.setBold(font.bold || rt::isHeavyFace(font.face));
  f.setItalic(font.italic);
  f.setUnderline(font.underline);
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setStyleStrategy(QFont::PreferOutline);
  return f;
}

}  // namespace rt::report
