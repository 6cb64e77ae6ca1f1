// Reading a picture text into its kind and settings.
#include <cctype>
#include <optional>

#include "runtime/value/picture.h"
#include "runtime/value/text.h"

namespace rt {

namespace {

// Turns a picture text into a Picture by trying it against the one kind its first letter names.
// PictureParser::parse drops a leading "@", takes the letter and hands the rest to the matching
// helper, which fills the shared Picture and returns false unless it used up the whole text.
// Widths and places go through readCount, which moves the caller's position so the helper can tell
// an absent number from a zero. Any failure ends in a default Picture, whose valid_ stays false.
bool isP(char c) { return c == 'P' || c == 'p'; }
bool isB(char c) { return c == 'b' || c == 'B'; }

// Reads a run of digits at `pos`; nullopt when it exceeds kMaxPictureWidth. An absent
// run reads as 0.
std::optional<int> readCount(std::string_view s, size_t& pos) {
  int n = 0;
  while (pos < s.size() && isAsciiDigit(s[pos])) {
    n = n * 10 + (s[pos] - '0');
    // Tested after every digit, so n never passes 40009 and a long run of digits cannot overflow
    // the int.
    if (n > kMaxPictureWidth) return std::nullopt;
    ++pos;
  }
  return n;
}

// Date forms 1 to 4 and the width each shows at most.
constexpr int kDateWidths[] = {0, 8, 10, 12, 18};

}  // namespace

struct PictureParser {
  static bool text(std::string_view rest, Picture& p) {
    size_t pos = 0;
    std::optional<int> w = readCount(rest, pos);
    // pos == 0 means no digits at all: "@s" is refused, while "@s0" is a valid picture of width 0.
    if (!w || pos == 0 || pos != rest.size()) return false;
    p.kind_ = PictureKind::Text;
    p.width_ = *w;
    return true;
  }

  static bool number(std::string_view rest, Picture& p) {
    size_t pos = 0;
    // The flags may come in any order and repeat; the first other character ends them.
    for (; pos < rest.size(); ++pos) {
      char c = rest[pos];
      if (c == '$') {
        p.currency_ = true;
      } else if (c == '_') {
        p.grouping_ = false;
      } else if (c == '*') {
        p.fill_ = '*';
      } else if (c == '-') {
        p.negative_ = true;
      } else {
        break;
      }
    }
    // A "0" is the fill only when another digit follows: "010.2" gives zero fill, width 10 and 2
    // places, but "0.2" gives width 0 and 2 places.
    if (pos + 1 < rest.size() && rest[pos] == '0' && isAsciiDigit(rest[pos + 1])) {
      p.fill_ = '0';
      ++pos;
    }
    std::optional<int> w = readCount(rest, pos);
    if (!w) return false;
    int places = 0;
    if (pos < rest.size() && rest[pos] == '.') {
      ++pos;
      size_t start = pos;
      std::optional<int> pl = readCount(rest, pos);
      if (!pl || pos == start || *pl > Decimal::kMaxScale) return false;
      places = *pl;
    }
    if (pos != rest.size()) return false;
    p.kind_ = PictureKind::Number;
    p.width_ = *w;
    p.places_ = places;
    return true;
  }

  static bool date(std::string_view rest, Picture& p) {
    if (rest.size() != 1 || rest[0] < '1' || rest[0] > '4') return false;
    p.kind_ = PictureKind::Date;
    p.dateForm_ = rest[0] - '0';
    p.width_ = kDateWidths[p.dateForm_];
    return true;
  }

  // `rest` is everything after "@P": the pattern, the closing "P", an optional "b".
  static bool pattern(std::string_view rest, Picture& p) {
    // Here "b" is a flag only right after the closing "P"; anywhere earlier it stays a literal of
    // the pattern.
    if (rest.size() >= 2 && isB(rest.back()) && isP(rest[rest.size() - 2])) {
      p.blankWhenZero_ = true;
      rest.remove_suffix(1);
    }
    if (rest.empty() || !isP(rest.back())) return false;
    rest.remove_suffix(1);
    if (rest.size() > static_cast<size_t>(kMaxPictureWidth)) return false;
    p.kind_ = PictureKind::Pattern;
    p.pattern_ = std::string(rest);
    p.width_ = static_cast<int>(rest.size());
    for (char c : rest) p.digitPositions_ += c == '#' ? 1 : 0;
    return true;
  }

  static Picture parse(std::string_view source) {
    std::string_view body = clip(source);
    if (!body.empty() && body.front() == '@') body.remove_prefix(1);
    Picture p;
    if (body.empty()) return p;
    char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(body.front())));
    std::string_view rest = body.substr(1);
    bool ok = false;
    if (letter == 'p') {
      ok = pattern(rest, p);
    } else {
      if (!rest.empty() && isB(rest.back())) {
        p.blankWhenZero_ = true;
        rest.remove_suffix(1);
      }
      if (letter == 's') ok = text(rest, p);
      if (letter == 'n') ok = number(rest, p);
      if (letter == 'd') ok = date(rest, p);
    }
    // A helper may have set fields before it failed, as "@n$5x" sets currency_, so a fresh Picture
    // is returned instead of p.
    if (!ok) return Picture{};
    p.valid_ = true;
    return p;
  }
};

Picture Picture::parse(std::string_view text) { return PictureParser::parse(text); }

}  // namespace rt
