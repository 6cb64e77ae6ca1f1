// Laying out one band's controls onto a page: texts through their pictures, alignment,
// default sizes, word wrap, clipping, boxes, lines, images and check boxes.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "runtime/report/definition.h"
#include "runtime/report/page.h"
#include "runtime/report/painted_cells.h"
#include "runtime/value/decimal.h"

namespace rt::report {

// The value of a bound name as the program holds it: text in the stored code page, a
// number or date (its day number) in plain form, an image's encoded bytes.
using ValueSource = std::function<std::string(const std::string& name)>;

// Changes the procedure makes to a control while the report runs.
struct ControlOverride {
  std::optional<int> x, y;  // from the band's corner
  std::optional<int> width, height;
  std::optional<bool> hidden;
};

struct BandContext {
  const ValueSource* values = nullptr;
  const FontDef* reportFont = nullptr;
  int pageNumber = 0;
  int paperWidth = 8500;  // where positioned MICR lines are measured from
  // Totals of the sum fields this band shows, by bound name.
  const std::map<std::string, Decimal>* sums = nullptr;
  const std::map<std::string, ControlOverride>* overrides = nullptr;
  // Names whose values were kept when the band's content was last current (footers).
  const std::map<std::string, std::string>* remembered = nullptr;
  // The cell the band fills on the page (a label, a card): its texts are cut at its edges.
  std::optional<Box> cell;
};

// The corner radius of rounded boxes: half of a 1/16 inch corner ellipse.
inline constexpr int kRoundedRadius = 31;

// The run font and colour a control prints with, its own settings over the report's.
RunFont runFont(const FontDef& own, const FontDef& report);
Rgb runColour(const FontDef& own);

// The width and height a text control takes when its definition gives none: the
// picture's display width in positions of the font's digit advance (the text's own width
// when there is no picture width), and one line of the font.
std::pair<int, int> defaultTextSize(const ControlDef& c, const RunFont& font, const std::string& utf8);

// Places the band's controls with the band's corner at (x, y); items wholly outside
// `visible` are left out and those crossing its edge are clipped to it. Texts are cut at
// the band's cell and where a following text on the same line starts, and are drawn
// after every background of the band, so that no text runs over or hides under another.
// `painted`: where the page has been painted so far (the layout marks what it paints);
// an opaque white background over bare paper is left out, as it would paint nothing.
void layoutBand(const BandDef& band, int x, int y, const Box& visible, const BandContext& ctx, Page& page,
                PaintedCells& painted);

}  // namespace rt::report
