// A finished page as a display list, and the page file that holds it between the report
// and the preview or printer. Everything is in thousandths of an inch from the paper's
// top left corner. The file is line-oriented with length-prefixed payloads, so any text
// or image bytes survive, and a text's bytes can be overwritten in place.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace rt::report {

// An RGB colour 0xRRGGBB; kNone draws nothing.
using Rgb = int;
inline constexpr Rgb kNone = -1;
inline constexpr Rgb kBlack = 0x000000;
inline constexpr Rgb kWhite = 0xFFFFFF;

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Box&) const = default;
  int right() const { return x + w; }
  int bottom() const { return y + h; }
  bool contains(const Box& o) const {
    return o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom();
  }
  bool intersects(const Box& o) const {
    return o.x < right() && x < o.right() && o.y < bottom() && y < o.bottom();
  }
  Box intersected(const Box& o) const;
};

struct RunFont {
  std::string face;  // as the definition names it ("Arial", "MICR 012 BT")
  int size = 10;     // points
  bool bold = false, italic = false, underline = false;
  bool operator==(const RunFont&) const = default;
};

// One line of text: x is where its first character starts, y the top of its line (the
// baseline is y plus the font's ascent). Drawn clipped to `clip` when it has one.
struct TextRun {
  int x = 0, y = 0;
  RunFont font;
  Rgb colour = kBlack;
  std::string text;  // UTF-8
  std::optional<Box> clip;
};

struct LineItem {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int width = 0;  // thousandths; 0 the thinnest line the device draws
  Rgb colour = kBlack;
  std::optional<Box> clip;
};

struct BoxItem {
  Box at;
  Rgb outline = kBlack, fill = kNone;
  int radius = 0;  // rounded corners
  int width = 0;
  std::optional<Box> clip;
};

struct ImageItem {
  Box at;
  std::string bytes;  // the encoded image, as stored
  bool stretched = false;
  std::optional<Box> clip;
};

using Item = std::variant<TextRun, LineItem, BoxItem, ImageItem>;

struct Page {
  int width = 8500, height = 11000;
  std::vector<Item> items;  // in painting order

  std::vector<const TextRun*> texts() const;
  // The first text run whose text, blanks trimmed, equals `text`; nullptr if none.
  const TextRun* findText(const std::string& text) const;
};

// The text the preview writes over the page-number placeholder.
inline constexpr std::string_view kPagePlaceholder = "Page xxxxx of xxxxx";

class PageFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes the page to `path`, replacing what was there. Throws PageFileError.
void writePageFile(const Page& page, const std::string& path);
// Reads a page file back. Throws PageFileError when it cannot be read or is damaged.
Page readPageFile(const std::string& path);
// The page's size without reading its items; nullopt when the file cannot be read.
std::optional<Box> pageFileSize(const std::string& path);

// The 19 characters that replace the placeholder: "Page n of m" centred, the extra
// blank on the left when they cannot be split evenly; each number cut to 5 characters.
std::string pageNumberText(int page, int count);
// Overwrites the first placeholder of the page file in place. False when the file cannot
// be opened or holds no placeholder (the file is then left as it was).
bool patchPageNumber(const std::string& path, int page, int count);

}  // namespace rt::report
