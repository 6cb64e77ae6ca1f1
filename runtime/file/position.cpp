/*
 * Turns a position into one line of text and back. The text is a tag, the order, the pointer and a
 * one-character mark, parted by '|', then the key bytes. The formatter tries the escaped form
 * first and falls back to base 64; the mark tells the parser which decoder to use and whether the
 * key is only a prefix. Parsing yields nothing for malformed text, so callers must handle an empty
 * result. The functions share no state beyond the constant tables, which both directions must
 * agree on.
 */
#include "runtime/file/position.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace rt::pos {

namespace {

constexpr std::string_view kTag = "P1";
constexpr char kHex[] = "0123456789ABCDEF";
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

bool plain(unsigned char c) { return c > 0x20 && c < 0x7f && c != '%' && c != '|'; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

template <typename T>
bool readNumber(std::string_view s, T& out) {
  // The number must fill the whole field: "12x" or an empty field is refused, as is a value too
  // large for the type.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc{} && p == s.data() + s.size();
}

// Key bytes as text: printable bytes stand for themselves and others as %XX, which keeps
// text keys short and readable; binary keys go as base 64. Marks: '=' / '~' escaped
// (whole / cut), 'b' / 'c' base 64 (whole / cut).
std::string escaped(std::string_view key, size_t room, bool* cut) {
  std::string body;
  *cut = false;
  for (unsigned char c : key) {
    size_t need = plain(c) ? 1 : 3;
    if (body.size() + need > room) {
      *cut = true;
      break;
    }
    if (plain(c)) {
      body += static_cast<char>(c);
    } else {
      body += '%';
      body += kHex[c >> 4];
      body += kHex[c & 15];
    }
  }
  return body;
}

std::string base64(std::string_view key, size_t room, bool* cut) {
  // Only whole groups of three bytes are kept when cutting: a room of 504 characters takes 504 / 4
  // * 3 = 378 bytes.
  size_t bytes = std::min(key.size(), room / 4 * 3);
  *cut = bytes < key.size();
  std::string out;
  for (size_t i = 0; i < bytes; i += 3) {
    uint32_t v = static_cast<unsigned char>(key[i]) << 16;
    if (i + 1 < bytes) v |= static_cast<unsigned char>(key[i + 1]) << 8;
    if (i + 2 < bytes) v |= static_cast<unsigned char>(key[i + 2]);
    // No padding is written: a last group of one byte gives 2 characters, of two bytes 3, and a
    // full one 4.
    size_t chars = std::min<size_t>(4, (bytes - i) * 4 / 3 + 1);
    for (size_t j = 0; j < chars; ++j) out += kBase64[(v >> (18 - 6 * j)) & 63];
  }
  return out;
}

std::optional<std::string> unbase64(std::string_view text) {
  std::string out;
  uint32_t acc = 0;
  int bits = 0;
  for (char ch : text) {
    const char* at = std::strchr(kBase64, ch);
    // strchr also finds the table's closing zero, so a zero character has to be refused by itself.
    if (ch == 0 || !at) return std::nullopt;
    acc = (acc << 6) | static_cast<uint32_t>(at - kBase64);
    bits += 6;
    // Bits left over at the end are the encoder's fill and are dropped.
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 0xff);
    }
  }
  return out;
}

std::optional<std::string> unescape(std::string_view body) {
  std::string key;
  for (size_t i = 0; i < body.size(); ++i) {
    if (body[i] != '%') {
      key += body[i];
      continue;
    }
    // Both digits must be there: "%4" at the end is refused.
    if (i + 2 >= body.size()) return std::nullopt;
    int hi = hexValue(body[i + 1]), lo = hexValue(body[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    key += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return key;
}

}  // namespace

std::string format(const Position& p) {
  std::string head = std::string(kTag) + "|" +
                     (p.order == kFileOrder ? std::string("F") : std::to_string(p.order)) + "|" +
                     std::to_string(p.pointer) + "|";
  // Header, mark and body together never exceed the limit.
  const size_t room = kMaxLength - head.size() - 1;
  bool cutEsc = false, cutB64 = false;
  std::string esc = escaped(p.key, room, &cutEsc);
  // Escaped text wins while it is no longer than padded base 64: a 10-byte key with 3 blanks takes
  // 7 + 9 = 16 characters against 16 and stays escaped. '~' arises only for a key that was already
  // cut.
  if (!cutEsc && esc.size() <= (p.key.size() + 2) / 3 * 4)
    return head + (p.keyCut ? "~" : "=") + esc;
  std::string b64 = base64(p.key, room, &cutB64);
  return head + (cutB64 || p.keyCut ? "c" : "b") + b64;
}

std::optional<Position> parse(std::string_view text) {
  if (text.size() > kMaxLength) return std::nullopt;
  Position p;
  size_t a = text.find('|');
  if (a == std::string_view::npos || text.substr(0, a) != kTag) return std::nullopt;
  size_t b = text.find('|', a + 1);
  if (b == std::string_view::npos) return std::nullopt;
  size_t c = text.find('|', b + 1);
  if (c == std::string_view::npos || c + 1 >= text.size()) return std::nullopt;
  std::string_view order = text.substr(a + 1, b - a - 1);
  if (order == "F") {
    p.order = kFileOrder;
  } else if (!readNumber(order, p.order) || p.order < 0) {
    return std::nullopt;
  }
  if (!readNumber(text.substr(b + 1, c - b - 1), p.pointer) || p.pointer < 0) return std::nullopt;
  char mark = text[c + 1];
  std::string_view body = text.substr(c + 2);
  std::optional<std::string> key;
  if (mark == '=' || mark == '~') key = unescape(body);
  else if (mark == 'b' || mark == 'c') key = unbase64(body);
  // An unknown mark leaves the key unset and ends here too.
  if (!key) return std::nullopt;
  p.key = std::move(*key);
  p.keyCut = mark == '~' || mark == 'c';
  return p;
}

}  // namespace rt::pos
