// The magnetic-ink character line (E-13B): digits 0-9 and the transit, amount, on-us and
// dash symbols, drawn from the program's own vector outlines on the standard's module of
// 0.0065 in. Digits are 0.117 in high; "1" and "2" are 0.052 in wide, "3", "5" and "7"
// 0.065 in, "4", "6" and "9" 0.078 in, "0", "8" and the symbols 0.091 in. The transit and
// amount symbols are as high as the digits; the on-us symbol is 0.091 in high on the
// baseline and the dash 0.091 in high above it. Each character
// stands right-aligned in its 0.125 in cell: readers time the pitch from right edge to
// right edge. "0"-"9" print as digits, "A" transit, "B" amount, "C" on-us and "D" dash
// (lower case likewise); a blank or any other character advances one cell without ink.
// "18 pt" is the standard size; other sizes scale every measure alike.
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
inline constexpr double kMicrModule = 6.5;
inline constexpr double kMicrHeight = 117;     // 18 modules
inline constexpr double kMicrPitch = 125;
inline constexpr double kMicrBaseline = 200;   // from the top of the line box
inline constexpr double kMicrLineHeight = 250;
// A positioned line's first position (its last character) ends 5/16 in from the paper's
// right edge; to the nearest thousandth that keeps it inside.
inline constexpr int kMicrRightMargin = 312;

bool isMicrFont(const RunFont& font);

// The outline of one character at the standard size: x from the left of its cell, the ink
// ending at the cell's right edge; y upwards from the baseline (negative). Empty for a
// character without ink.
QPainterPath micrGlyph(char c);
// The nominal width of a character's ink (0 without ink).
double micrInkWidth(char c);
// The advance of a UTF-8 text at the standard size: one cell per character.
double micrAdvance(std::string_view utf8);
// A whole line at the standard size, its first cell starting at (0, 0) on the baseline.
QPainterPath micrLine(std::string_view utf8);

// Where a positioned line of `utf8` in `font` starts so that its last character's cell
// ends kMicrRightMargin from the right edge of paper `paperWidth` wide.
int micrLineLeft(int paperWidth, const RunFont& font, std::string_view utf8);

// Draws a line of MICR characters into `rect` of the painter (left-aligned, clipped to the
// rect), at `points` size on a device of `unitsPerInch` painter units per inch; for
// screens that show a check's MICR field as it will print.
void drawMicr(QPainter& painter, const QRectF& rect, std::string_view utf8, double unitsPerInch,
              double points, const QColor& colour);

}  // namespace rt::report
