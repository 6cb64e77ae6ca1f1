// The MICR line of a printed check measured as a reader would meet it, for every check
// print: the page drawn at 1200 dots per inch (by the page renderer, or rasterised again
// from the PDF file the program wrote), each character's ink box found in its cell of the
// bottom strip of the check, and the clear band under the check kept free of any other
// ink. Positions count from the paper's right edge, 1/8 in each, the first ending 5/16 in
// from it.
#pragma once

#include <string>
#include <vector>

#include <QImage>

#include "runtime/report/page.h"

namespace testing_checks {

inline constexpr double kDotsPerInch = 1200;
// The strip looked at: the bottom 5/8 in of a check (the clear band), up to just above
// its bottom edge, where the cut line is drawn.
inline constexpr int kClearBand = 625;
inline constexpr int kAboveEdge = 8;

// One check on a page: its bottom edge (thousandths from the paper's top) and the MICR
// line it should carry, as positioned (last character in position 1).
struct CheckStrip {
  int bottom = 0;
  std::string line;
};

// The strip of one check: thousandths [bottom - kClearBand, bottom - kAboveEdge] of the
// page, across the whole paper, as a grey image at 1200 dpi.
QImage renderedStrip(const rt::report::Page& page, int bottom);
// The same strip of page `pageNumber` (from 1) of a PDF file, rasterised by pdftoppm; a
// null image (with the reason in *error) when that cannot be done.
QImage pdfStrip(const std::string& pdf, int pageNumber, int paperWidth, int bottom, std::string* error);

// What is wrong with the MICR line and the clear band of the strip; empty when all holds:
// every character's ink box as wide and high as the standard's table (±0.0015 in), its
// right edge at its position (±0.0015 in), all bottoms but the dash's on one line (±0.007 in) between
// 3/16 and 7/16 in above the bottom edge, blank positions (1-13 and 44 among them)
// without ink, and no other ink in the band.
std::vector<std::string> micrFaults(const QImage& strip, int paperWidth, const CheckStrip& check);

// Expects no fault in any strip of any page (strips[i] those of page i), as drawn by the
// page renderer and as read back from the PDF file written to `pdf`. With ZR_KEEP_RENDERS
// naming a folder, the pages are kept there as PNG and the PDF file beside them.
void expectMicrOnPaper(const std::vector<rt::report::Page>& pages, const std::vector<std::vector<CheckStrip>>& strips,
                       const std::string& pdf);

}  // namespace testing_checks
