// Addresses as the desktop takes them: stored text is in the code page, the desktop reads
// UTF-8, and an address is safest in ASCII alone. A host name beyond ASCII goes in its
// ASCII form ("xn--" and the label's punycode); every other character beyond ASCII goes
// as the percent-encoded bytes of its UTF-8.
#include <array>
#include <cstdint>
#include <string_view>

#include "runtime/platform/platform.h"
#include "runtime/value/codepage.h"

namespace rt::platform {
namespace {

// The code points of the letters a host label may hold beyond ASCII, by their byte in the
// code page once lowered; 0 for every other byte. Symbols, ordinals and superscripts have
// no place in a host name, and the address is refused rather than guessed at.
constexpr std::array<char32_t, 256> makeHostLetters() {
  std::array<char32_t, 256> t{};
  for (int c = 0xDF; c <= 0xFF; ++c)
    if (c != 0xF7) t[c] = static_cast<char32_t>(c);  // a division sign is no letter
  t[0x83] = 0x0192;  // f with hook
  t[0x9A] = 0x0161;  // s with caron
  t[0x9C] = 0x0153;  // oe
  t[0x9E] = 0x017E;  // z with caron
  return t;
}
constexpr std::array<char32_t, 256> kHostLetters = makeHostLetters();

bool hostAscii(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// The punycode digits of RFC 3492.
constexpr int kBase = 36, kTMin = 1, kTMax = 26, kSkew = 38, kDamp = 700, kInitialBias = 72;
constexpr char32_t kInitialN = 0x80;

char punyDigit(uint32_t d) { return static_cast<char>(d < 26 ? 'a' + d : '0' + (d - 26)); }

uint32_t adaptBias(uint32_t delta, uint32_t points, bool first) {
  delta = first ? delta / kDamp : delta / 2;
  delta += delta / points;
  uint32_t k = 0;
  while (delta > ((kBase - kTMin) * kTMax) / 2) {
    delta /= kBase - kTMin;
    k += kBase;
  }
  return k + (kBase - kTMin + 1) * delta / (delta + kSkew);
}

// The punycode of a label (its basic characters first, then the others' insertions).
// Labels are at most 63 characters here, so the sums stay far below any overflow.
std::string punycode(const std::u32string& label) {
  std::string out;
  for (const char32_t c : label)
    if (c < 0x80) out += static_cast<char>(c);
  const uint32_t basic = static_cast<uint32_t>(out.size());
  if (basic > 0) out += '-';
  char32_t n = kInitialN;
  uint32_t delta = 0, bias = kInitialBias, handled = basic;
  while (handled < label.size()) {
    char32_t next = U'\U0010FFFF';
    for (const char32_t c : label)
      if (c >= n && c < next) next = c;
    delta += static_cast<uint32_t>(next - n) * (handled + 1);
    n = next;
    for (const char32_t c : label) {
      if (c < n) ++delta;
      if (c != n) continue;
      uint32_t q = delta;
      for (uint32_t k = kBase;; k += kBase) {
        const uint32_t t = k <= bias ? kTMin : k >= bias + kTMax ? kTMax : k - bias;
        if (q < t) break;
        out += punyDigit(t + (q - t) % (kBase - t));
        q = (q - t) / (kBase - t);
      }
      out += punyDigit(q);
      bias = adaptBias(delta, handled + 1, handled == basic);
      delta = 0;
      ++handled;
    }
    ++delta;
    ++n;
  }
  return out;
}

// One label of a host name: as written when it is ASCII, else lowered into its ASCII form.
std::optional<std::string> asciiLabel(std::string_view label) {
  bool plain = true;
  for (const char c : label) plain = plain && static_cast<unsigned char>(c) < 0x80;
  if (plain) return std::string(label);
  if (label.front() == '-' || label.back() == '-') return std::nullopt;
  std::u32string points;
  for (const char c : label) {
    const unsigned char low = rt::lowerChar(static_cast<unsigned char>(c));
    if (low < 0x80 && !hostAscii(low)) return std::nullopt;
    const char32_t cp = low < 0x80 ? low : kHostLetters[low];
    if (cp == 0) return std::nullopt;
    points += cp;
  }
  std::string ace = "xn--" + punycode(points);
  if (ace.size() > 63) return std::nullopt;
  return ace;
}

}  // namespace

bool standsInAddress(unsigned char c) {
  // Controls, blanks of any kind, the invisible soft hyphen and the bytes the code page
  // has no character for.
  switch (c) {
    case 0x7F: case 0x81: case 0x8D: case 0x8F: case 0x90: case 0x9D: case 0xA0: case 0xAD: return false;
    default: return c > ' ';
  }
}

std::optional<std::string> asciiHost(std::string_view host) {
  std::string out;
  size_t start = 0;
  while (true) {
    const size_t dot = host.find('.', start);
    const std::string_view label = host.substr(start, dot == std::string_view::npos ? host.npos : dot - start);
    const auto ascii = asciiLabel(label);
    if (!ascii) return std::nullopt;
    out += *ascii;
    if (dot == std::string_view::npos) return out;
    out += '.';
    start = dot + 1;
  }
}

std::string percentEncoded(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x80) {
      out += c;
      continue;
    }
    for (const char b : rt::toUtf8(std::string_view(&c, 1))) {
      const auto u = static_cast<unsigned char>(b);
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    }
  }
  return out;
}

}  // namespace rt::platform
