// Decimals to and from text, and to and from double for REAL fields.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "runtime/value/decimal.h"
#include "runtime/value/decimal_detail.h"
#include "runtime/value/text.h"

namespace rt {

namespace {

using detail::Wide;

// Digits kept from a long mantissa: two beyond the 31 that survive, so that the first
// dropped digit is still there for rounding.
constexpr size_t kKeptDigits = Decimal::kMaxDigits + 2;
// Counters stop here: enough to push any value to zero or to saturation.
constexpr int kCountCap = 1'000'000;

void bump(int& counter) { counter = std::min(counter + 1, kCountCap); }

struct Parsed {
  Decimal value;
  size_t consumed = 0;  // characters that belong to the number
  bool anyDigits = false;
};

Parsed parse(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && s[i] == '-') {
    negative = true;
    ++i;
  }
  std::string sig;        // significant digits kept, the leading one non-zero
  int wholeDigits = 0;    // significant digits before the point, kept or not
  int leadingZeros = 0;   // zeros right after the point before the first significant digit
  Parsed out;
  for (; i < s.size() && isAsciiDigit(s[i]); ++i) {
    out.anyDigits = true;
    if (sig.empty() && s[i] == '0') continue;
    if (sig.size() < kKeptDigits) sig.push_back(s[i]);
    bump(wholeDigits);
  }
  int exponent = 0;
  if (i < s.size() && s[i] == '.') {
    ++i;
    for (; i < s.size() && isAsciiDigit(s[i]); ++i) {
      out.anyDigits = true;
      if (sig.empty() && s[i] == '0') {
        bump(leadingZeros);
      } else if (sig.size() < kKeptDigits) {
        sig.push_back(s[i]);
      }
    }
    // The exponent belongs to the number only when digits follow the "e" (and its "-").
    if (out.anyDigits && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
      size_t j = i + 1;
      const bool negExp = j < s.size() && s[j] == '-';
      if (negExp) ++j;
      if (j < s.size() && isAsciiDigit(s[j])) {
        for (; j < s.size() && isAsciiDigit(s[j]); ++j) exponent = std::min(exponent * 10 + (s[j] - '0'), kCountCap);
        if (negExp) exponent = -exponent;
        i = j;
      }
    }
  }
  if (!out.anyDigits) return out;
  out.consumed = i;
  if (sig.empty()) return out;
  Wide mantissa;
  for (char c : sig) mantissa = mantissa * Wide(10) + Wide(static_cast<unsigned>(c - '0'));
  const int pointAfter = wholeDigits > 0 ? wholeDigits : -leadingZeros;
  const int scale = static_cast<int>(sig.size()) - pointAfter - exponent;
  out.value = detail::normalized(mantissa, negative, scale);
  return out;
}

}  // namespace

Decimal Decimal::read(std::string_view text) { return parse(text).value; }

bool Decimal::isNumeric(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  const size_t last = text.find_last_not_of(' ');
  const std::string_view core = text.substr(first, last - first + 1);
  const Parsed p = parse(core);
  return p.anyDigits && p.consumed == core.size();
}

std::string Decimal::plain() const {
  // Written from the last place backwards into one buffer: a report turns every amount it
  // prints or sums into this text. Division in 64 bits once the value fits them.
  char buffer[40 + kMaxScale + 2];  // a 128-bit magnitude's digits, every place, "-" and "."
  char* p = buffer + sizeof buffer;
  const auto write = [&](auto mag) {
    bool fraction = false;
    for (int k = 0; k < scale_; ++k, mag /= 10) {
      const int d = static_cast<int>(mag % 10);
      if (d == 0 && !fraction) continue;  // the fraction's trailing zeros
      *--p = static_cast<char>('0' + d);
      fraction = true;
    }
    if (fraction) *--p = '.';
    do *--p = static_cast<char>('0' + static_cast<int>(mag % 10));
    while ((mag /= 10) != 0);
  };
  const detail::u128 mag = detail::magnitude(*this).toU128();
  if (mag <= std::numeric_limits<uint64_t>::max()) write(static_cast<uint64_t>(mag));
  else write(mag);
  if (isNegative()) *--p = '-';
  return std::string(p, static_cast<size_t>(buffer + sizeof buffer - p));
}

double Decimal::toDouble() const {
  const std::string text = plain();
  double v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

Decimal Decimal::fromDouble(double v) {
  if (std::isnan(v)) return Decimal();
  if (std::isinf(v)) {
    const Decimal largest = fromUnits(detail::pow10u(kMaxDigits) - 1, 0);
    return v < 0 ? -largest : largest;
  }
  // The shortest text that reads back as the same double, in plain notation.
  char buffer[512];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
  if (result.ec != std::errc()) return Decimal();
  return read(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

}  // namespace rt
