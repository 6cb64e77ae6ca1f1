// Texts shaped at the measuring size: their width for laying a page out and their glyph
// runs for drawing it, the two always from the same shaping.
//
// The toolkit shapes a text afresh each time and, at the large measuring size, loads every
// glyph's outline again to learn its advance, which made shaping most of what laying out
// and drawing a page cost. Texts of the stored code page are shaped here from what the
// toolkit said once per character and once per pair of characters (advance, glyph and the
// pair's kerning), which gives the same glyphs at the same positions; any other text, or a
// character or pair that the toolkit shapes in some other way (another face standing in,
// a ligature, a mark), is shaped by the toolkit as before.
#pragma once

#include <cstdint>
#include <string_view>

#include <QGlyphRun>
#include <QList>

#include "runtime/report/page.h"

namespace rt::report {

// The text's advance in pixels of the measuring size.
double shapedWidth(const RunFont& font, std::string_view utf8);
// The text's glyph runs at the measuring size, its first character starting at x 0 and
// its baseline at y 0.
QList<QGlyphRun> shapedRuns(const RunFont& font, std::string_view utf8);
// The same as the toolkit lays it out, text by text: what shapedRuns must equal, and what
// it falls back to where it cannot.
QList<QGlyphRun> toolkitRuns(const QFont& font, const QString& text);
// How many texts the toolkit has laid out in this process, for tests: what is known of a
// face is asked of the toolkit once per process, not once per thread.
int64_t toolkitShapings();

}  // namespace rt::report
