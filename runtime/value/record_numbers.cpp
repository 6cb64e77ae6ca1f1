// The record buffer's numeric fields and the conversions between any field and a
// number or a text.
#include <bit>
#include <cstring>
#include <limits>

#include "runtime/value/record.h"
#include "runtime/value/text.h"

namespace rt {

namespace {

// Bytes a field of each type must occupy; 0 where the layout decides (texts).
size_t bytesOf(const Field& f) {
  switch (f.type) {
    case FieldType::String: return f.size;
    // The width follows from the digit count, not from f.size; fieldFits compares the two.
    case FieldType::Decimal: return static_cast<size_t>(packedSize(f.digits));
    case FieldType::Long: return 4;
    case FieldType::Short: return 2;
    case FieldType::Byte: return 1;
    case FieldType::Real: return 8;
  }
  return 0;
}

// Both ends are inclusive.
struct IntRange {
  int64_t min, max;
};

IntRange rangeOf(FieldType t) {
  switch (t) {
    case FieldType::Long: return {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    case FieldType::Short: return {std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()};
    case FieldType::Byte: return {0, std::numeric_limits<uint8_t>::max()};
    // An empty range: no value is both at least 0 and at most -1, so setInt's range test would
    // refuse everything.
    default: return {0, -1};
  }
}

bool isInteger(FieldType t) { return t == FieldType::Long || t == FieldType::Short || t == FieldType::Byte; }

uint64_t loadLittleEndian(const unsigned char* p, size_t n) {
  uint64_t v = 0;
  // Starts at the last byte, the most significant one: bytes 34 12 (hex) give 0x1234.
  for (size_t i = n; i-- > 0;) v = (v << 8) | p[i];
  return v;
}

void storeLittleEndian(unsigned char* p, size_t n, uint64_t v) {
  // Writes the low n bytes, lowest first. A negative number arrives in two's complement, so -2 in
  // two bytes is stored as FE FF.
  for (size_t i = 0; i < n; ++i, v >>= 8) p[i] = static_cast<unsigned char>(v);
}

// A field that lies inside the record and whose size agrees with its type.
bool fieldFits(const Field& f, size_t recordSize) {
  // The second test protects the neighbouring field: a Long declared with size 2 would otherwise
  // be written over the two bytes after it.
  return f.offset + bytesOf(f) <= recordSize && bytesOf(f) <= f.size;
}

}  // namespace

Decimal Record::getDecimal(const Field& f) const {
  // getNumber comes back here for Decimal fields alone, so the two methods cannot call each other
  // endlessly. The other typed getters and setters divide the work in the same way.
  if (f.type != FieldType::Decimal) return getNumber(f);
  if (!fieldFits(f, bytes_.size())) return {};
  return unpack(bytes_.data() + f.offset, f.digits, f.places);
}

bool Record::setDecimal(const Field& f, const Decimal& value) {
  if (f.type != FieldType::Decimal) return setNumber(f, value);
  if (!fieldFits(f, bytes_.size())) return false;
  return pack(value, bytes_.data() + f.offset, f.digits, f.places);
}

// Each width read whole: a list reads a date or a level in every row it shows.
int64_t Record::getInt(const Field& f) const {
  // The fraction is dropped, so 3.9 reads as 3; a number for which toInt64 has no value reads as
  // 0.
  if (!isInteger(f.type)) return getNumber(f).truncated().toInt64().value_or(0);
  if (!fieldFits(f, bytes_.size())) return 0;
  const unsigned char* p = bytes_.data() + f.offset;
  switch (f.type) {
    case FieldType::Long:
      // The cast to a signed 32-bit type restores the sign before widening: FE FF FF FF gives -2,
      // not 4294967294.
      return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
    case FieldType::Short: return static_cast<int16_t>(static_cast<uint16_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8));
    // A Byte is unsigned, 0 to 255, so there is no sign to restore.
    default: return p[0];
  }
}

bool Record::setInt(const Field& f, int64_t value) {
  if (!isInteger(f.type)) return setNumber(f, Decimal(value));
  if (!fieldFits(f, bytes_.size())) return false;
  const IntRange r = rangeOf(f.type);
  // Tested before any byte is written, which keeps the old value on refusal. Without it 70000
  // would go into a Short as its low 16 bits, 4464.
  if (value < r.min || value > r.max) return false;
  storeLittleEndian(bytes_.data() + f.offset, bytesOf(f), static_cast<uint64_t>(value));
  return true;
}

double Record::getReal(const Field& f) const {
  if (f.type != FieldType::Real) return getNumber(f).toDouble();
  if (!fieldFits(f, bytes_.size())) return 0;
  return std::bit_cast<double>(loadLittleEndian(bytes_.data() + f.offset, 8));
}

void Record::setReal(const Field& f, double value) {
  if (f.type != FieldType::Real) {
    // There is no result to hand on, so a caller does not learn that the number was refused; the
    // field then keeps its value.
    setNumber(f, Decimal::fromDouble(value));
    return;
  }
  if (!fieldFits(f, bytes_.size())) return;
  storeLittleEndian(bytes_.data() + f.offset, 8, std::bit_cast<uint64_t>(value));
}

Decimal Record::getNumber(const Field& f) const {
  switch (f.type) {
    case FieldType::String: return Decimal::read(stringView(f));
    case FieldType::Decimal: return getDecimal(f);
    case FieldType::Real: return Decimal::fromDouble(getReal(f));
    // Long, Short and Byte arrive here, and getInt reads those directly without coming back to
    // getNumber.
    default: return Decimal(getInt(f));
  }
}

std::string Record::getText(const Field& f) const {
  if (f.type == FieldType::String) return std::string(clip(getString(f)));
  return getNumber(f).plain();
}

bool Record::setNumber(const Field& f, const Decimal& value) {
  // Checked here for every type because setString and setReal return nothing: without it, a field
  // outside the record would be reported as stored.
  if (!fieldFits(f, bytes_.size())) return false;
  switch (f.type) {
    case FieldType::String: {
      const std::string text = value.plain();
      if (text.size() > f.size) return false;  // cutting would change the number
      setString(f, text);
      return true;
    }
    case FieldType::Decimal: return setDecimal(f, value);
    case FieldType::Real: setReal(f, value.toDouble()); return true;
    default: {
      // There are two ways to be refused: the number has no int64_t value, or setInt finds it
      // outside the field's range, such as 300 for a Byte.
      const std::optional<int64_t> whole = value.toInt64();
      return whole.has_value() && setInt(f, *whole);
    }
  }
}

bool Record::setText(const Field& f, std::string_view text) {
  if (f.type == FieldType::String) {
    if (!fieldFits(f, bytes_.size())) return false;
    // An overlong text is cut here and still counts as stored, whereas setNumber refuses a number
    // whose text is too wide.
    setString(f, text);
    return true;
  }
  return setNumber(f, Decimal::read(text));
}

}  // namespace rt
