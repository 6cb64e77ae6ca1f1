/*
 * Turns numbers into display text and display text back into a double. Going out, a double or a
 * decimal first becomes a Digits value, which is rounded to 14 digits and then written plain, cut
 * or with an exponent, whichever first fits the width. Coming back, calculatorReal() copies the
 * part of the text that forms a number and converts that. The two directions must agree on the
 * notation: the reader takes an exponent only after a point, so the writer always puts one.
 */
#include "shell/calculator_number.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace shell {
namespace {

constexpr size_t kSignificant = 14;

// A number as its significant digits: value = 0.digits x 10^point.
struct Digits {
  bool negative = false;
  std::string digits;  // the first one non-zero; empty for zero
  // 123.45 is held as "12345" with point 3, and 0.00123 as "123" with point -2.
  int point = 0;
};

void stripTrailingZeros(Digits& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  // Zero loses its sign, so a negative value rounded away never shows as "-0".
  if (d.digits.empty()) d.negative = false;
}

// Half up to n significant digits.
void roundTo(Digits& d, size_t n) {
  if (d.digits.size() <= n) return;
  bool carry = d.digits[n] >= '5';
  d.digits.resize(n);
  // The carry runs leftwards through the nines. Rounding "9996" to 3 digits gives "000" with a
  // carry left over, which becomes "100" with point one higher.
  for (size_t i = n; carry && i-- > 0;) {
    if (d.digits[i] == '9') {
      d.digits[i] = '0';
    } else {
      ++d.digits[i];
      carry = false;
    }
  }
  if (carry) {
    d.digits.insert(d.digits.begin(), '1');
    d.digits.pop_back();
    ++d.point;
  }
  stripTrailingZeros(d);
}

// For "0.05" the joined digits are "005" with two leading zeros, so digits is "5" and point is 1 -
// 2 = -1. When all digits are zero, the min() below keeps substr() within range and leaves digits
// empty.
Digits fromPlain(std::string_view text) {
  Digits d;
  if (!text.empty() && text.front() == '-') {
    d.negative = true;
    text.remove_prefix(1);
  }
  const size_t dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  std::string all = std::string(whole) + std::string(fraction);
  const size_t lead = std::min(all.find_first_not_of('0'), all.size());
  d.digits = all.substr(lead);
  d.point = static_cast<int>(whole.size()) - static_cast<int>(lead);
  stripTrailingZeros(d);
  return d;
}

// Needs a finite value, since the parsing below relies on finding an "e". 12345.6 is written with
// exponent 4, which makes point 5 because Digits puts its point before the first digit.
Digits fromDouble(double v) {
  Digits d;
  if (v == 0) return d;
  d.negative = v < 0;
  // Locale-free: "1.2345678901234e+05".
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v), std::chars_format::scientific,
                               static_cast<int>(kSignificant - 1));
  const std::string_view text(buffer, static_cast<size_t>(r.ptr - buffer));
  const size_t e = text.find('e');
  d.digits = std::string(1, text[0]) + std::string(text.substr(2, e - 2));
  int exponent = 0;
  const char* first = text.data() + e + 1;
  // std::from_chars does not accept a leading "+".
  if (*first == '+') ++first;
  std::from_chars(first, text.data() + text.size(), exponent);
  d.point = exponent + 1;
  stripTrailingZeros(d);
  return d;
}

std::string plainText(const Digits& d) {
  if (d.digits.empty()) return "0";
  std::string s = d.negative ? "-" : "";
  const int size = static_cast<int>(d.digits.size());
  if (d.point <= 0) s += "0." + std::string(static_cast<size_t>(-d.point), '0') + d.digits;
  else if (d.point >= size) s += d.digits + std::string(static_cast<size_t>(d.point - size), '0');
  else s += d.digits.substr(0, static_cast<size_t>(d.point)) + "." + d.digits.substr(static_cast<size_t>(d.point));
  return s;
}

// "d.ddde[-]x" in at most 16 characters; the point stays so that the text reads back.
std::string scientificText(Digits d) {
  for (;;) {
    const std::string exponent = std::to_string(d.point - 1);
    const size_t fixedPart = (d.negative ? 1 : 0) + 3 + exponent.size();  // digit, point, "e"
    // With exponent 20 the fixed part takes 5 characters, leaving 11 fraction digits:
    // "1.23456789012e20" fills all 16.
    const size_t fractionDigits = kCalculatorWidth > fixedPart + 1 ? kCalculatorWidth - fixedPart : 1;
    Digits r = d;
    roundTo(r, 1 + fractionDigits);
    if (r.point != d.point) {  // 9.99...e9 became 1e10: the exponent may need one more place
      // After such a carry the only digit left is 1, so the next pass cannot carry again and the
      // loop ends.
      d = r;
      continue;
    }
    std::string s = r.negative ? "-" : "";
    s += r.digits.substr(0, 1) + "." + (r.digits.size() > 1 ? r.digits.substr(1) : "0");
    return s + "e" + exponent;
  }
}

std::string text(Digits d) {
  roundTo(d, kSignificant);
  const std::string plain = plainText(d);
  if (plain.size() <= kCalculatorWidth) return plain;
  // A long fraction is cut; a cut that would drop whole digits, or every significant
  // digit, would show another number.
  const size_t firstSignificant = (d.negative ? 1 : 0) + 2 + static_cast<size_t>(std::max(0, -d.point)) + 1;
  // The cut drops digits without rounding: 0.00012345678901234 shows as 0.00012345678901.
  if (d.point <= 0 && firstSignificant <= kCalculatorWidth) {
    std::string cut = plain.substr(0, kCalculatorWidth);
    while (cut.back() == '0') cut.pop_back();
    return cut;
  }
  return scientificText(d);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string calculatorText(double value) { return text(fromDouble(value)); }

std::string calculatorText(const rt::Decimal& value) { return text(fromPlain(value.plain())); }

double calculatorReal(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  std::string number;
  if (i < s.size() && s[i] == '-') number += s[i++];
  bool digits = false;
  for (; i < s.size() && isDigit(s[i]); ++i) number += s[i], digits = true;
  if (i < s.size() && s[i] == '.') {
    number += s[i++];
    for (; i < s.size() && isDigit(s[i]); ++i) number += s[i], digits = true;
    // The exponent belongs to the number only when digits follow the "e" (and its "-").
    if (digits && i + 1 < s.size() && (s[i] == 'e' || s[i] == 'E')) {
      size_t j = i + 1;
      std::string exponent = "e";
      if (s[j] == '-') exponent += s[j++];
      if (j < s.size() && isDigit(s[j])) {
        for (; j < s.size() && isDigit(s[j]); ++j) exponent += s[j];
        number += exponent;
      }
    }
  }
  // A lone "-" or "." counts as no number.
  if (!digits) return 0;
  if (number.back() == '.') number.pop_back();
  double v = 0;
  const auto r = std::from_chars(number.data(), number.data() + number.size(), v);
  // std::from_chars leaves v unchanged when out of range, so the exponent's sign tells the cases
  // apart: "1.0e-400" gives 0 and "1.0e400" infinity.
  if (r.ec == std::errc::result_out_of_range) {
    const bool tiny = number.find("e-") != std::string::npos;
    if (tiny) return 0;
    return number.front() == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  }
  return v;
}

bool hasExponent(std::string_view text) { return text.find_first_of("eE") != std::string_view::npos; }

}  // namespace shell
