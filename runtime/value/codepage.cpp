// Windows-1252: case tables and the conversion to and from UTF-8 for display.
#include "runtime/value/codepage.h"

#include <array>
#include <cstdint>

namespace rt {

namespace {

struct CasePair {
  unsigned char upper, lower;
};

// Every upper-case letter with its lower-case partner. Sharp s (0xDF) and micro (0xB5)
// have none in this code page.
constexpr std::array<CasePair, 4> kSingles{{{0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}}};
struct CaseRange {
  unsigned char firstUpper, lastUpper;  // partners lie 0x20 higher
};
constexpr std::array<CaseRange, 3> kRanges{{{'A', 'Z'}, {0xC0, 0xD6}, {0xD8, 0xDE}}};

struct CaseTables {
  std::array<unsigned char, 256> toUpper{}, toLower{};
  std::array<bool, 256> isUpper{}, isCased{};
};

constexpr CaseTables makeCaseTables() {
  CaseTables t;
  for (int c = 0; c < 256; ++c) {
    t.toUpper[c] = t.toLower[c] = static_cast<unsigned char>(c);
  }
  auto pair = [&t](unsigned char up, unsigned char low) {
    t.toUpper[low] = up;
    t.toLower[up] = low;
    t.isUpper[up] = true;
    t.isCased[up] = t.isCased[low] = true;
  };
  for (const CaseRange& r : kRanges) {
    for (int c = r.firstUpper; c <= r.lastUpper; ++c) {
      pair(static_cast<unsigned char>(c), static_cast<unsigned char>(c + 0x20));
    }
  }
  for (const CasePair& p : kSingles) pair(p.upper, p.lower);
  return t;
}

constexpr CaseTables kCase = makeCaseTables();

// Unicode code points of 0x80..0x9F; 0 where the code page defines no character.
constexpr std::array<char32_t, 32> kHighControls{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

constexpr char32_t kReplacement = 0xFFFD;

char32_t codePointOf(unsigned char c) {
  if (c >= 0x80 && c <= 0x9F) {
    const char32_t cp = kHighControls[c - 0x80];
    return cp != 0 ? cp : kReplacement;
  }
  return c;  // ASCII and 0xA0..0xFF agree with Unicode
}

// The byte of a code point, or `missing` when the code page has no such character.
unsigned char byteOf(char32_t cp, char missing = '?') {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  for (size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] != 0 && kHighControls[i] == cp) return static_cast<unsigned char>(0x80 + i);
  }
  return static_cast<unsigned char>(missing);
}


// Decodes one UTF-8 sequence at `i` and advances past it. A malformed or overlong
// sequence yields the replacement character and skips one byte.
char32_t decodeUtf8(std::string_view s, size_t& i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  int extra = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, minimum = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  if (i + static_cast<size_t>(extra) >= s.size()) {  // cut short
    ++i;
    return kReplacement;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

}  // namespace

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

unsigned char upperChar(unsigned char c) { return kCase.toUpper[c]; }
unsigned char lowerChar(unsigned char c) { return kCase.toLower[c]; }
bool isCasedLetter(unsigned char c) { return kCase.isCased[c]; }
bool isUpperLetter(unsigned char c) { return kCase.isUpper[c]; }

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(upperChar(static_cast<unsigned char>(c)));
  return out;
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(lowerChar(static_cast<unsigned char>(c)));
  return out;
}

namespace {

// Plain ASCII is the same in both and is most of any text: the run of it from `i` is
// copied to `out` at once, and `i` left at the first byte that needs converting.
void copyAscii(std::string_view text, size_t& i, std::string& out) {
  const size_t run = i;
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
  out.append(text, run, i - run);
}

}  // namespace

std::string toUtf8(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size());
  for (size_t i = 0; i < cp1252.size();) {
    copyAscii(cp1252, i, out);
    if (i < cp1252.size()) appendUtf8(out, codePointOf(static_cast<unsigned char>(cp1252[i++])));
  }
  return out;
}

std::string fromUtf8(std::string_view utf8) { return fromUtf8(utf8, '?'); }

std::string typedText(std::string_view utf8) { return fromUtf8(utf8); }

std::string fromUtf8(std::string_view utf8, char missing) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    copyAscii(utf8, i, out);
    if (i < utf8.size()) out.push_back(nextFromUtf8(utf8, i, missing));
  }
  return out;
}

char nextFromUtf8(std::string_view utf8, size_t& i, char missing) {
  return static_cast<char>(byteOf(decodeUtf8(utf8, i), missing));
}

bool hasCharacter(unsigned char c) { return c < 0x80 || c > 0x9F || kHighControls[c - 0x80] != 0; }

bool isUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const size_t at = i;
    if (decodeUtf8(text, i) == kReplacement && text.substr(at, 3) != "\xEF\xBF\xBD") return false;
  }
  return true;
}

}  // namespace rt
