// The magnetic-ink character line (E-13B): digits 0-9 and the transit, amount, on-us
// and dash symbols, drawn from built-in vector outlines on the standard's 0.013 in grid
// (characters 0.117 in high, set at a 0.125 in pitch). The characters "0"-"9" print as
// digits, "A" transit, "B" amount, "C" on-us and "D" dash (lower case likewise); a blank
// or any other character advances one pitch without ink. "18 pt" is the standard size;
// other sizes scale every measure alike.
#pragma once

#include <string_view>

#include <QPainterPath>
#include <QRectF>

#include "runtime/report/page.h"

class QPainter;
class QColor;

namespace rt::report {

// Measures in thousandths of an inch at the standard size.
inline constexpr double kMicrStandardPoints = 18;
inline constexpr double kMicrGrid = 13;
inline constexpr double kMicrHeight = 117;     // 9 grid units
inline constexpr double kMicrPitch = 125;
inline constexpr double kMicrBaseline = 200;   // from the top of the line box
inline constexpr double kMicrLineHeight = 250;

bool isMicrFont(const RunFont& font);

// The outline of one character at the standard size: x from the left of its pitch cell,
// y upwards from the baseline (negative). Empty for a character without ink.
QPainterPath micrGlyph(char c);
// The outlined width of a character's ink (0 without ink).
double micrInkWidth(char c);
// The advance of a UTF-8 text at the standard size: one pitch per character.
double micrAdvance(std::string_view utf8);
// A whole line at the standard size, starting at (0, 0) on its baseline.
QPainterPath micrLine(std::string_view utf8);

// Draws a line of MICR characters into `rect` of the painter (left-aligned, clipped to the
// rect), at `points` size on a device of `unitsPerInch` painter units per inch; for
// screens that show a check's MICR field as it will print.
void drawMicr(QPainter& painter, const QRectF& rect, std::string_view utf8, double unitsPerInch,
              double points, const QColor& colour);

}  // namespace rt::report
