// Numbers through "@n" pictures: exact formatting from the decimal's own digits.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/value/picture.h"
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

Decimal deformatNumber(const Picture& pic, std::string_view display) {
  std::string s;
  for (char c : display) {
    if (c != '$' && c != ',' && c != '*' && c != ' ' && c != '\t') s += c;
  }
  bool negative = false;
  if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
    negative = true;
    s = s.substr(1, s.size() - 2);
  }
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = negative || s.front() == '-';
    s.erase(0, 1);
  }
  if (!s.empty() && s.back() == '-') {
    negative = true;
    s.pop_back();
  }
  // The sign was taken above; a second one is no number.
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) return Decimal{};
  Decimal v = Decimal::read(s).rounded(pic.places());
  return negative ? -v : v;
}

}  // namespace rt
