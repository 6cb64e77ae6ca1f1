// Digit patterns through "@P...P" pictures: "#" takes a digit, everything else stands.
#include <string>
#include <string_view>

#include "runtime/value/picture.h"
#include "runtime/value/text.h"

namespace rt {

namespace {

bool anyNonZeroDigit(std::string_view s) {
  for (char c : s)
    if (c != '0' && isAsciiDigit(c)) return true;
  return false;
}

// Lays the digits of `source` (its other characters passed over) into the "#" positions,
// right-aligned behind `pad`, in one pass from the right, written into the storage `out`
// holds: a list shows a phone number in every row. `source` must not lie in `out`. False,
// with `out` unfinished, when the digits outnumber the positions.
bool layOut(std::string& out, const Picture& pic, std::string_view source, char pad) {
  out.assign(pic.pattern());
  char* const start = out.data();
  char* at = start + out.size();
  const char* const first = source.data();
  const char* from = first + source.size();
  for (;;) {
    while (from != first && !isAsciiDigit(from[-1])) --from;
    if (from == first) break;
    while (at != start && at[-1] != '#') --at;
    if (at == start) return false;
    *--at = *--from;
  }
  for (; at != start; --at)
    if (at[-1] == '#') at[-1] = pad;
  return true;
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
  std::string out;
  formatPatternInto(out, pic, value);
  return out;
}

void formatPatternInto(std::string& out, const Picture& pic, const Decimal& value) {
  Decimal whole = value.rounded(0);
  if (pic.blankWhenZero() && whole.isZero()) {
    out.clear();
    return;
  }
  // A pattern has no place for a sign: a negative value does not fit.
  if (whole.isNegative() || !layOut(out, pic, whole.plain(), '0'))
    out.assign(static_cast<size_t>(pic.width()), '#');
}

std::string formatPatternText(const Picture& pic, std::string_view text) {
  std::string out;
  formatPatternTextInto(out, pic, text);
  return out;
}

void formatPatternTextInto(std::string& out, const Picture& pic, std::string_view text) {
  // Blank when zero as a number would be: no digits, or none but zeros.
  if (pic.blankWhenZero() && !anyNonZeroDigit(text)) out.clear();
  else if (!layOut(out, pic, text, ' ')) out.assign(static_cast<size_t>(pic.width()), '#');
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
