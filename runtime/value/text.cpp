// String functions over fixed-width, blank-padded code-page text.
#include "runtime/value/text.h"

#include <algorithm>

#include "runtime/value/codepage.h"

namespace rt {

std::string_view clip(std::string_view s) {
  const size_t last = s.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : s.substr(0, last + 1);
}

std::string_view leftTrim(std::string_view s) {
  const size_t first = s.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : s.substr(first);
}

std::string_view trim(std::string_view s) { return clip(leftTrim(s)); }

// Compared with a run of blanks at a time rather than a byte at a time: lists ask it of
// fields in every row they show, and most such fields are blank.
bool isBlank(std::string_view s) {
  constexpr std::string_view kBlanks = "                                ";
  for (; s.size() > kBlanks.size(); s.remove_prefix(kBlanks.size()))
    if (s.substr(0, kBlanks.size()) != kBlanks) return false;
  return s == kBlanks.substr(0, s.size());
}

std::string padTo(std::string_view s, size_t width) {
  std::string out(s.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::string centre(std::string_view s, size_t width) {
  if (s.size() >= width) return std::string(s.substr(0, width));
  const size_t spare = width - s.size();
  const size_t left = spare - spare / 2;  // the odd blank goes to the left
  std::string out(left, ' ');
  out += s;
  out.resize(width, ' ');
  return out;
}

std::string repeatChar(char c, size_t n) { return std::string(n, c); }

namespace {

template <typename Map>
int compareMapped(std::string_view a, std::string_view b, Map map) {
  a = clip(a);
  b = clip(b);
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = map(static_cast<unsigned char>(a[i]));
    const unsigned char y = map(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace

int compareClipped(std::string_view a, std::string_view b) {
  return compareMapped(a, b, [](unsigned char c) { return c; });
}

int compareNoCase(std::string_view a, std::string_view b) { return compareMapped(a, b, upperChar); }

}  // namespace rt
