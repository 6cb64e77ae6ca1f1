#include "runtime/file/position.h"

#include <charconv>

namespace rt::pos {

namespace {

constexpr std::string_view kTag = "P1";
constexpr char kHex[] = "0123456789ABCDEF";

bool plain(unsigned char c) { return c > 0x20 && c < 0x7f && c != '%' && c != '|'; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

template <typename T>
bool readNumber(std::string_view s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc{} && p == s.data() + s.size();
}

}  // namespace

std::string format(const Position& p) {
  std::string head = std::string(kTag) + "|" +
                     (p.order == kFileOrder ? std::string("F") : std::to_string(p.order)) + "|" +
                     std::to_string(p.pointer) + "|";
  std::string body;
  bool cut = false;
  // Header, the cut mark and the body together never exceed the limit.
  const size_t room = kMaxLength - head.size() - 1;
  for (unsigned char c : p.key) {
    size_t need = plain(c) ? 1 : 3;
    if (body.size() + need > room) {
      cut = true;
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
  return head + (cut || p.keyCut ? "~" : "=") + body;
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
  if (mark != '=' && mark != '~') return std::nullopt;
  p.keyCut = mark == '~';
  std::string_view body = text.substr(c + 2);
  for (size_t i = 0; i < body.size(); ++i) {
    if (body[i] != '%') {
      p.key += body[i];
      continue;
    }
    if (i + 2 >= body.size()) return std::nullopt;
    int hi = hexValue(body[i + 1]), lo = hexValue(body[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    p.key += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return p;
}

}  // namespace rt::pos
