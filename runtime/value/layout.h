// Declarations of record layouts: the fixed byte image of a data file's record, its
// keys, memos and blobs. The program declares each data file once (shell/records) as
// constexpr data; the record buffer, the file layer and the expression binder read it.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace rt {

enum class FieldType : uint8_t {
  String,   // n bytes of code-page text, blank padded, no terminator
  Decimal,  // packed decimal, (digits+1)/2 bytes
  Long,     // int32 little-endian; also day numbers of date fields
  Short,    // int16 little-endian
  Byte,     // uint8
  Real,     // IEEE double little-endian
};

struct Field {
  std::string_view label;    // "MAI:FIRSTNAME"
  FieldType type;
  uint16_t offset;           // byte offset in the fixed record
  uint16_t size;             // bytes in the record
  uint8_t digits = 0;        // Decimal only
  uint8_t places = 0;        // Decimal only
  std::string_view picture;  // the record's declared picture, "" when none
  bool date = false;         // a Long holding a day number
};

inline constexpr Field stringField(std::string_view label, uint16_t offset, uint16_t size,
                                   std::string_view picture = {}) {
  return Field{label, FieldType::String, offset, size, 0, 0, picture, false};
}
inline constexpr Field decimalField(std::string_view label, uint16_t offset, uint8_t digits,
                                    uint8_t places, std::string_view picture = {}) {
  return Field{label, FieldType::Decimal, offset, static_cast<uint16_t>((digits + 1) / 2),
               digits, places, picture, false};
}
inline constexpr Field longField(std::string_view label, uint16_t offset) {
  return Field{label, FieldType::Long, offset, 4, 0, 0, {}, false};
}
inline constexpr Field dateField(std::string_view label, uint16_t offset) {
  return Field{label, FieldType::Long, offset, 4, 0, 0, {}, true};
}
inline constexpr Field shortField(std::string_view label, uint16_t offset) {
  return Field{label, FieldType::Short, offset, 2, 0, 0, {}, false};
}
inline constexpr Field byteField(std::string_view label, uint16_t offset) {
  return Field{label, FieldType::Byte, offset, 1, 0, 0, {}, false};
}
inline constexpr Field realField(std::string_view label, uint16_t offset) {
  return Field{label, FieldType::Real, offset, 8, 0, 0, {}, false};
}

struct KeyComponent {
  const Field* field = nullptr;
  bool descending = false;
};
inline constexpr KeyComponent asc(const Field& f) { return {&f, false}; }
inline constexpr KeyComponent desc(const Field& f) { return {&f, true}; }

inline constexpr int kMaxKeyComponents = 6;

struct Key {
  std::string_view label;  // "MAI:KEYFIRSTNAME"
  std::array<KeyComponent, kMaxKeyComponents> components{};
  uint8_t count = 0;        // components used
  bool unique = false;
  // An optional key leaves out a record whose components are all blank or zero.
  bool optional = false;

  std::span<const KeyComponent> parts() const { return {components.data(), count}; }
};

enum KeyFlags : uint8_t { Dup = 0, Unique = 1, Optional = 2 };

inline constexpr Key makeKey(std::string_view label, std::initializer_list<KeyComponent> parts,
                             uint8_t flags = Dup) {
  Key k{label};
  for (const KeyComponent& c : parts) k.components[k.count++] = c;
  k.unique = (flags & Unique) != 0;
  k.optional = (flags & Optional) != 0;
  return k;
}

struct Memo {
  std::string_view label;    // "MAI:NOTES3"
  uint8_t index;             // position among the layout's memos
  uint16_t maxLength;        // characters
  std::string_view boundAs;  // name bound for expressions, "MAI:Notes3"
};

struct Blob {
  std::string_view label;  // "MAI:LETTERS"
  uint8_t index;           // position among the layout's blobs
};

struct Layout {
  std::string_view label;   // "MAIL"; the disk name is label + ".KVD"
  std::string_view prefix;  // "MAI"
  uint16_t recordSize;
  std::span<const Field* const> fields;  // in record order
  std::span<const Key* const> keys;      // in declaration order
  std::span<const Memo* const> memos;
  std::span<const Blob* const> blobs;
  // Files that "reuse deleted space" may do so only invisibly: record pointers are
  // never reused in any file, so the flag only documents the original intent.
  bool reusesDeletedSpace = true;
  std::string_view diskName = {};  // overrides label + ".KVD" when set (the tag file)
};

}  // namespace rt
