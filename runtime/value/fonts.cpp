#include "runtime/value/fonts.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "runtime/value/codepage.h"

namespace rt {
namespace {

std::string folded(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  std::string out;
  out.reserve(s.size());
  for (char c : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

struct Substitute {
  const char* face;  // lower case
  const char* family;
  bool heavy = false;  // the face is bold in itself, whatever the definition asks
};

constexpr std::array<Substitute, 14> kSubstitutes{{
    {"arial", "Liberation Sans"},
    {"helvetica", "Liberation Sans"},
    {"ms sans serif", "Liberation Sans"},
    {"microsoft sans serif", "Liberation Sans"},
    {"system", "Liberation Sans"},
    {"times new roman", "Liberation Serif"},
    {"times", "Liberation Serif"},
    {"ms serif", "Liberation Serif"},
    {"aldine721 bt", "Liberation Serif"},
    {"aldine721 lt bt", "Liberation Serif"},
    {"courier new", "Liberation Mono"},
    {"courier", "Liberation Mono"},
    // An extra-bold condensed display face: no metric twin, so a narrow bold sans.
    {"americana xbdcn bt", "Liberation Sans Narrow", true},
    // Symbol bytes are turned into Unicode first; this family has those characters.
    {"symbol", "DejaVu Sans"},
}};

// The symbol code set from 0x20 to 0xFE; 0 where the byte shows nothing. Bytes that
// show their own ASCII character are listed as such.
constexpr char32_t kSymbolHigh[0xFF - 0xA0] = {
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663,  // A0-A7
    0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193,  // A8-AF
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022,  // B0-B7
    0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5,  // B8-BF
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229,  // C0-C7
    0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,  // C8-CF
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5,  // D0-D7
    0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,  // D8-DF
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C,  // E0-E7
    0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA,  // E8-EF
    0,      0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F,  // F0-F7
    0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD,          // F8-FE
};

// 0x20-0x7E: letters become Greek, a few punctuation bytes become operators.
constexpr char32_t kSymbolLow[0x7F - 0x20] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B,  // 20-27
    0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212, 0x002E, 0x002F,  // 28-2F
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30-37
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38-3F
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393,  // 40-47
    0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,  // 48-4F
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9,  // 50-57
    0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F,  // 58-5F
    0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,  // 60-67
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF,  // 68-6F
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9,  // 70-77
    0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C,          // 78-7E
};

}  // namespace

std::string substituteFontFamily(std::string_view face) {
  const std::string key = folded(face);
  for (const auto& s : kSubstitutes)
    if (key == s.face) return s.family;
  return std::string(face);
}

bool isHeavyFace(std::string_view face) {
  const std::string key = folded(face);
  for (const auto& s : kSubstitutes)
    if (key == s.face) return s.heavy;
  return false;
}

bool isMicrFace(std::string_view face) {
  const std::string key = folded(face);
  return key.rfind("micr", 0) == 0 || key.find("e-13b") != std::string::npos ||
         key.find("e13b") != std::string::npos;
}

// Asked for each text a control shows: compared in place, without a folded copy.
bool isSymbolFace(std::string_view face) {
  while (!face.empty() && std::isspace(static_cast<unsigned char>(face.front()))) face.remove_prefix(1);
  while (!face.empty() && std::isspace(static_cast<unsigned char>(face.back()))) face.remove_suffix(1);
  constexpr std::string_view kSymbol = "symbol";
  return face.size() == kSymbol.size() && std::equal(face.begin(), face.end(), kSymbol.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

char32_t symbolToUnicode(unsigned char byte) {
  if (byte >= 0x20 && byte < 0x7F) return kSymbolLow[byte - 0x20];
  if (byte >= 0xA0 && byte < 0xFF) return kSymbolHigh[byte - 0xA0];
  return 0;
}

std::string symbolTextToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 3);
  for (char b : bytes)
    if (char32_t c = symbolToUnicode(static_cast<unsigned char>(b))) appendUtf8(out, c);
  return out;
}

}  // namespace rt
