// Numbers through "@n" pictures: exact formatting from the decimal's own digits.
#include <string>

#include "runtime/value/picture.h"

namespace rt {

namespace {

struct NumberDigits {
  bool negative = false;
  std::string whole;     // at least one digit
  std::string fraction;  // exactly `places` digits
};

NumberDigits digitsOf(const Decimal& value, int places) {
  std::string plain = value.rounded(places).plain();
  NumberDigits d;
  if (!plain.empty() && plain.front() == '-') {
    d.negative = true;
    plain.erase(0, 1);
  }
  size_t dot = plain.find('.');
  d.whole = plain.substr(0, dot);
  if (dot != std::string::npos) d.fraction = plain.substr(dot + 1);
  d.fraction.resize(static_cast<size_t>(places), '0');
  return d;
}

std::string grouped(const std::string& whole) {
  std::string out;
  for (size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
    out += whole[i];
  }
  return out;
}

// The digits and point, in one of the forms tried from the widest down.
std::string body(const NumberDigits& d, bool group, bool leadingZero) {
  std::string whole = group ? grouped(d.whole) : d.whole;
  if (!leadingZero && whole == "0" && !d.fraction.empty()) whole.clear();
  return d.fraction.empty() ? whole : whole + "." + d.fraction;
}

}  // namespace

std::string formatNumber(const Picture& pic, const Decimal& value) {
  NumberDigits d = digitsOf(value, pic.places());
  bool zero = d.whole == "0" && d.fraction.find_first_not_of('0') == std::string::npos;
  if (pic.blankWhenZero() && zero) return {};
  std::string prefix = std::string(d.negative ? "-" : "") + (pic.currency() ? "$" : "");
  // Zero fill puts digits in front, where grouping commas would read oddly.
  bool group = pic.grouping() && pic.fill() != '0';
  if (pic.width() <= 0) return prefix + body(d, group, true);

  const size_t width = static_cast<size_t>(pic.width());
  const bool forms[][2] = {{group, true}, {false, true}, {false, false}};
  for (const auto& form : forms) {
    std::string b = body(d, form[0], form[1]);
    size_t len = prefix.size() + b.size();
    if (len > width) continue;
    std::string pad(width - len, pic.fill());
    return pic.fill() == '0' ? prefix + pad + b : pad + prefix + b;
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
