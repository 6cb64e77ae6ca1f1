// Position texts: where a record stands in one order (a key, or file order), as opaque
// text of at most 512 characters. A position names its record by pointer and keeps the
// key bytes, so a scan can go on after that record even once it is gone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt::pos {

inline constexpr size_t kMaxLength = 512;
inline constexpr int kFileOrder = -1;

struct Position {
  int order = kFileOrder;  // key number in the layout, or kFileOrder
  int64_t pointer = 0;
  std::string key;         // the key's bytes (empty in file order)
  bool keyCut = false;     // only a prefix of the key fitted in the text
};

std::string format(const Position& p);
std::optional<Position> parse(std::string_view text);

}  // namespace rt::pos
