// Digit patterns through "@P...P" pictures: "#" takes a digit, everything else stands.
#include <string>
#include <string_view>

#include "runtime/value/picture.h"
#include "runtime/value/text.h"

namespace rt {

namespace {

// Lays the `digits` digits of `source` (its other characters passed over) into the "#"
// positions, right-aligned behind `pad`: written straight into the text, as a list shows
// a phone number in every row.
std::string layOut(const Picture& pic, std::string_view source, size_t digits, char pad) {
  const size_t positions = static_cast<size_t>(pic.digitPositions());
  if (digits > positions) return std::string(static_cast<size_t>(pic.width()), '#');
  std::string out = pic.pattern();
  const size_t padded = positions - digits;
  size_t position = 0;
  auto next = source.begin();
  for (char& c : out) {
    if (c != '#') continue;
    if (position++ < padded) {
      c = pad;
    } else {
      while (!isAsciiDigit(*next)) ++next;
      c = *next++;
    }
  }
  return out;
}

std::string digitsOnly(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (isAsciiDigit(c)) out += c;
  }
  return out;
}

}  // namespace

std::string formatPattern(const Picture& pic, const Decimal& value) {
  Decimal whole = value.rounded(0);
  if (pic.blankWhenZero() && whole.isZero()) return {};
  // A pattern has no place for a sign: a negative value does not fit.
  if (whole.isNegative()) return std::string(static_cast<size_t>(pic.width()), '#');
  const std::string digits = whole.plain();
  return layOut(pic, digits, digits.size(), '0');
}

std::string formatPatternText(const Picture& pic, std::string_view text) {
  size_t digits = 0;
  bool nonZero = false;
  for (char c : text) {
    if (!isAsciiDigit(c)) continue;
    ++digits;
    nonZero = nonZero || c != '0';
  }
  // Blank when zero as a number would be: no digits, or none but zeros.
  if (pic.blankWhenZero() && !nonZero) return {};
  return layOut(pic, text, digits, ' ');
}

std::string deformatPattern(const Picture& pic, std::string_view display) {
  const std::string& pattern = pic.pattern();
  // A display in the pattern's own layout gives the digits at the "#" positions; any
  // other display (typed without the literals, say) gives all its digits in order.
  bool laidOut = display.size() <= pattern.size() ||
                 display.find_first_not_of(' ', pattern.size()) == std::string_view::npos;
  for (size_t i = 0; laidOut && i < pattern.size(); ++i) {
    char got = i < display.size() ? display[i] : ' ';
    laidOut = pattern[i] == '#' ? (isAsciiDigit(got) || got == ' ') : got == pattern[i];
  }
  if (!laidOut) return digitsOnly(display);
  std::string out;
  for (size_t i = 0; i < pattern.size() && i < display.size(); ++i) {
    if (pattern[i] == '#' && isAsciiDigit(display[i])) out += display[i];
  }
  return out;
}

}  // namespace rt
