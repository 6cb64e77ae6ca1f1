// Numbers through "@n" pictures: exact formatting from the decimal's own digits.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/value/picture.h"
#include "runtime/value/text.h"
#include "runtime/value/wide.h"

namespace rt {

namespace {

using detail::u128;

// Room for the digits of any magnitude (an unsigned 128-bit integer has at most 39) and
// the zeros that pad a fraction to the most places a picture takes.
constexpr size_t kMostDigits = 40;
constexpr size_t kDigitsRoom = kMostDigits + Decimal::kMaxScale;

// The decimal digits of `mag`, written backwards from `end`; returns their count (one
// "0" for zero). Values that fit 64 bits, every list's counts and amounts, divide in 64.
size_t writeDigits(u128 mag, char* end) {
  char* p = end;
  while (mag > UINT64_MAX) {
    *--p = static_cast<char>('0' + static_cast<int>(mag % 10));
    mag /= 10;
  }
  uint64_t small = static_cast<uint64_t>(mag);
  do {
    *--p = static_cast<char>('0' + small % 10);
    small /= 10;
  } while (small != 0);
  return static_cast<size_t>(end - p);
}

// A number's parts as a picture shows them: its whole digits (at least one) and its
// fraction of exactly the picture's places.
struct Digits {
  bool negative = false;
  bool zero = false;
  std::string_view whole;
  std::string_view fraction;  // the places' digits, zeros beyond the value's own
};

// The digits and point of `d`, in one of the forms tried from the widest down.
size_t bodyLength(const Digits& d, bool group, bool leadingZero) {
  size_t whole = d.whole.size();
  if (group) whole += (whole - 1) / 3;
  if (!leadingZero && d.whole == "0" && !d.fraction.empty()) whole = 0;
  return whole + (d.fraction.empty() ? 0 : 1 + d.fraction.size());
}

void appendBody(std::string& out, const Digits& d, bool group, bool leadingZero) {
  if (leadingZero || d.whole != "0" || d.fraction.empty()) {
    if (!group) {
      out.append(d.whole);
    } else {
      for (size_t i = 0; i < d.whole.size(); ++i) {
        if (i > 0 && (d.whole.size() - i) % 3 == 0) out += ',';
        out += d.whole[i];
      }
    }
  }
  if (d.fraction.empty()) return;
  out += '.';
  out.append(d.fraction);
}

}  // namespace

// Written from the rounded value's own digits into one text: a list formats a number in
// every cell of every row it shows.
std::string formatNumber(const Picture& pic, const Decimal& value) {
  const size_t places = static_cast<size_t>(std::clamp(pic.places(), 0, Decimal::kMaxScale));
  const Decimal r = value.rounded(static_cast<int>(places));
  const Int128 units = r.units();
  const u128 mag = units < 0 ? -static_cast<u128>(units) : static_cast<u128>(units);
  // The digits, then the zeros that pad the fraction to the picture's places.
  std::array<char, kDigitsRoom> buf;
  const size_t scale = static_cast<size_t>(r.scale());  // never more than the places
  char* const end = buf.data() + kMostDigits;
  size_t n = writeDigits(mag, end);
  while (n < scale + 1) *(end - ++n) = '0';
  std::fill(end, end + (places - scale), '0');
  Digits d;
  d.negative = units < 0;
  d.zero = mag == 0;
  d.whole = std::string_view(end - n, n - scale);
  d.fraction = std::string_view(end - scale, places);
  if (pic.blankWhenZero() && d.zero) return {};

  const size_t prefix = (d.negative ? 1 : 0) + (pic.currency() ? 1 : 0);
  const auto appendPrefix = [&](std::string& out) {
    if (d.negative) out += '-';
    if (pic.currency()) out += '$';
  };
  // Zero fill puts digits in front, where grouping commas would read oddly.
  const bool group = pic.grouping() && pic.fill() != '0';
  std::string out;
  if (pic.width() <= 0) {
    out.reserve(prefix + bodyLength(d, group, true));
    appendPrefix(out);
    appendBody(out, d, group, true);
    return out;
  }
  const size_t width = static_cast<size_t>(pic.width());
  const bool forms[][2] = {{group, true}, {false, true}, {false, false}};
  for (const auto& form : forms) {
    const size_t len = prefix + bodyLength(d, form[0], form[1]);
    if (len > width) continue;
    out.reserve(width);
    if (pic.fill() == '0') {
      appendPrefix(out);
      out.append(width - len, '0');
    } else {
      out.append(width - len, pic.fill());
      appendPrefix(out);
    }
    appendBody(out, d, form[0], form[1]);
    return out;
  }
  return std::string(width, '#');
}

namespace {

// A typed number without its dressing: "$", ",", "*" and blanks dropped, the sign taken
// from a leading "+", a leading or trailing "-" or enclosing parentheses. `digits` is
// what is left to read; `twoSigns` tells of a second sign ("--5"), which no number has.
struct Undressed {
  bool negative = false;
  bool twoSigns = false;
  std::string digits;
};

Undressed undress(std::string_view display) {
  Undressed u;
  std::string& s = u.digits;
  for (char c : display) {
    if (c != '$' && c != ',' && c != '*' && c != ' ' && c != '\t') s += c;
  }
  if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
    u.negative = true;
    s = s.substr(1, s.size() - 2);
  }
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    u.negative = u.negative || s.front() == '-';
    s.erase(0, 1);
  }
  if (!s.empty() && s.back() == '-') {
    u.negative = true;
    s.pop_back();
  }
  u.twoSigns = !s.empty() && (s.front() == '-' || s.front() == '+');
  return u;
}

// Digits with at most one point among them, and at least one digit: no exponent, no
// letter, nothing that reading would stop at.
bool plainDigits(std::string_view s) {
  bool digit = false, point = false;
  for (char c : s) {
    if (c == '.' && !point) point = true;
    else if (c >= '0' && c <= '9') digit = true;
    else return false;
  }
  return digit;
}

// The digits before the point that a picture's width leaves beside the "$", the point and
// places, and a sign; negative when not even those fit.
int wholeRoom(const Picture& pic, bool sign) {
  const int places = std::clamp(pic.places(), 0, Decimal::kMaxScale);
  return pic.width() - (pic.currency() ? 1 : 0) - (places > 0 ? places + 1 : 0) - (sign ? 1 : 0);
}

// The largest amount of `room` digits before the point and the picture's places.
Decimal largestOf(const Picture& pic, int room) {
  const int places = std::clamp(pic.places(), 0, Decimal::kMaxScale);
  if (room < 0) return Decimal{};
  const int digits = std::min(room + places, Decimal::kMaxDigits);
  Int128 nines = 0;
  for (int i = 0; i < digits; ++i) nines = nines * 10 + 9;
  return Decimal::fromUnits(nines, places);
}

}  // namespace

Decimal deformatNumber(const Picture& pic, std::string_view display) {
  const Undressed u = undress(display);
  if (u.twoSigns) return Decimal{};
  Decimal v = Decimal::read(u.digits).rounded(pic.places());
  return u.negative ? -v : v;
}

std::optional<Decimal> largestShown(const Picture& pic) {
  if (pic.kind() != PictureKind::Number || pic.width() <= 0) return std::nullopt;
  return largestOf(pic, wholeRoom(pic, pic.takesNegative()));
}

bool showsAmount(const Picture& pic, const Decimal& value) {
  if (pic.kind() != PictureKind::Number || pic.width() <= 0) return true;
  const Decimal r = value.rounded(pic.places());
  // A picture with a sign keeps room for it whichever the sign, so that an amount and its
  // negative show alike; a negative shows its "-" in any picture.
  const int room = wholeRoom(pic, pic.takesNegative() || r.isNegative());
  if (room < 0) return false;
  const Decimal magnitude = r.isNegative() ? -r : r;
  return magnitude <= largestOf(pic, room);
}

std::optional<Decimal> enteredNumber(const Picture& pic, std::string_view display) {
  if (isBlank(display)) return Decimal{};
  const Undressed u = undress(display);
  if (u.twoSigns || !plainDigits(u.digits)) return std::nullopt;
  Decimal v = Decimal::read(u.digits).rounded(pic.places());
  if (u.negative) v = -v;
  if (v.isNegative() && !pic.takesNegative()) return std::nullopt;
  if (!showsAmount(pic, v)) return std::nullopt;
  return v;
}

}  // namespace rt
