// Text measurement for laying out report pages, in thousandths of an inch. Fonts are
// measured unhinted at a large size and scaled linearly, so a layout does not depend on
// the screen or the device it is later drawn on. Needs a QGuiApplication.
#pragma once

#include <string_view>

#include "runtime/report/page.h"

namespace rt::report {

struct LineMetrics {
  double ascent = 0, descent = 0;
  double height = 0;  // one line: ascent + descent
  double digit = 0;   // the advance of "0", the width of one picture position
};

LineMetrics lineMetrics(const RunFont& font);
// The advance of a UTF-8 text.
double textWidth(const RunFont& font, std::string_view utf8);

}  // namespace rt::report
