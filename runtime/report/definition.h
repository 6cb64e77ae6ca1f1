// Report definitions as data: a report structure ("P1$REPORT") stored beside the window
// structures of its procedure in windows/<PROC>_RSC.json, marked "type": "report".
// Positions and sizes are thousandths of an inch: the report's area and its page bands
// from the paper's top left corner, a control from its band's top left corner.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <stdexcept>

namespace rt::report {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

// An RGB colour as 0xRRGGBB; -1 the default.
using Colour = int;
inline constexpr Colour kDefaultColour = -1;

struct FontDef {
  std::string name;  // empty: the report's
  int size = 0;      // points; 0: the report's
  bool bold = false, italic = false, underline = false;
  Colour colour = kDefaultColour;
  bool operator==(const FontDef&) const = default;
};

// Paper sizes in thousandths of an inch, as the sheet is seen (landscape already turned).
struct PaperSize {
  int width = 8500, height = 11000;
  bool operator==(const PaperSize&) const = default;
};
inline constexpr PaperSize kLetter{8500, 11000};
inline constexpr PaperSize kLegal{8500, 14000};
inline constexpr PaperSize kEnvelope10{4125, 9500};

enum class ControlKind {
  String,      // static text
  Field,       // a bound value through its picture
  Text,        // multi-line text, word-wrapped and clipped to its box
  PageNumber,  // the number of the page being printed
  Sum,         // total of a bound value over the detail bands of the group (or report)
  Check,       // check box showing a bound value, with its caption
  Box,
  Line,
  Image,       // encoded image bytes (PNG, JPEG, GIF, BMP) taken from a bound value
};

enum class Align { Left, Right, Centre, Decimal };

struct ControlDef {
  ControlKind kind = ControlKind::String;
  std::string equate;   // "?ImageCtl": lets the procedure change the control while printing
  std::string text;     // String: the text; Check: the caption
  std::string use;      // the bound value's name ("MAI:COMPANYNAME")
  std::string picture;  // Field, PageNumber, Sum; "" shows the value as it is
  Rect at;              // from the band's corner; a size of 0 takes the control's default
  FontDef font;         // empty name or size 0: the report's font
  Align align = Align::Left;
  bool transparent = false;       // text: paint no background
  Colour colour = kDefaultColour; // text background (opaque, default white); box fill
  Colour outline = kDefaultColour;  // box outline, line colour (default black)
  bool rounded = false;             // box corners
  int lineWidth = 0;                // thousandths; 0 the hairline default
  bool stretched = false;           // image: fill the box rather than keep the aspect
  std::string trueValue = "1";      // check: the value that ticks it
  bool anyText = false;             // check: ticked by any value that is not blank instead
  bool hidden = false;
  // A MICR line placed by the bank standard: the value is printed as it is (no picture,
  // trailing blanks kept) with its last character in the first position, 5/16 in from
  // the paper's right edge; x, width and background are not used, y is.
  bool micr = false;
};

struct BandDef {
  std::string name;  // detail bands are printed by name
  Rect at;           // page bands: on the paper; detail and group bands: offset in the area
  std::vector<ControlDef> controls;
  bool empty() const { return controls.empty(); }
};

// A group break: when the value named by `by` changes between two detail bands, the
// footer of the group ends it and the header starts the next one. Groups nest in the
// order given, the first outermost.
struct GroupDef {
  std::string by;
  BandDef header, footer;
};

struct ReportDef {
  std::string label;  // "P1$REPORT"
  PaperSize paper = kLetter;
  bool landscape = false;
  Rect area;          // where detail and group bands flow
  FontDef font;       // the report's font (Arial 10 unless given)
  BandDef header, footer, form;
  std::vector<GroupDef> groups;
  std::vector<BandDef> details;  // named detail bands, in definition order

  const BandDef* detail(const std::string& name) const;
};

class ReportDefinitionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text of another procedure's definition file ("VORNA013"), for report structures
// stored as their differences from that procedure's structure of the same label:
//
//   "P1$REPORT": {"type": "report", "base": "VORNA013",
//     "at": [254, 125, 8250, 11000],                       replaces the base's entry
//     "bands": {"detail": {"at": [10, 10, 8250, 3583]}},   a band's own entries
//     "changes": {"?Phone": {"at": [1219, 813, 875, 146], "font": {"size": 8}},
//                 "?Signature": null},                     a control changed or removed
//     "remove": ["?CutNotice", ...],                       controls removed
//     "add": [{"band": "detail", "kind": "string", ...}]}  controls added to a band
//
// Controls are named by their equates, unique in the base. A change merges into the
// control (a key set to null drops it: back to its default).
using DefinitionSource = std::function<std::string(const std::string& procedure)>;

// Every report structure of a definition file's text (the window structures are skipped).
std::map<std::string, std::shared_ptr<const ReportDef>> parseReportDefinitions(
    const std::string& jsonText, const std::string& sourceName, const DefinitionSource& bases = {});

// The report structure `label` of procedure "module$PROC" (or "PROC"), read from
// <folder>/PROC_RSC.json (the folder of the window definitions) once and kept.
std::shared_ptr<const ReportDef> findReportDefinition(const std::string& folder, const std::string& procedure,
                                                      const std::string& label);

}  // namespace rt::report
