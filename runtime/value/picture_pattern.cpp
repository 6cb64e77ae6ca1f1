// Digit patterns through "@P...P" pictures: "#" takes a digit, everything else stands.
#include <string>

#include "runtime/value/picture.h"
#include "runtime/value/text.h"

namespace rt {

namespace {

// Lays `digits` into the "#" positions, right-aligned behind `pad`.
std::string layOut(const Picture& pic, const std::string& digits, char pad) {
  size_t positions = static_cast<size_t>(pic.digitPositions());
  if (digits.size() > positions) return std::string(static_cast<size_t>(pic.width()), '#');
  std::string source = std::string(positions - digits.size(), pad) + digits;
  std::string out;
  size_t next = 0;
  for (char c : pic.pattern()) out += c == '#' ? source[next++] : c;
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
  return layOut(pic, whole.plain(), '0');
}

std::string formatPatternText(const Picture& pic, std::string_view text) {
  std::string digits = digitsOnly(text);
  // Blank when zero as a number would be: no digits, or none but zeros.
  if (pic.blankWhenZero() && digits.find_first_not_of('0') == std::string::npos) return {};
  return layOut(pic, digits, ' ');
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
