/*
 * Turns the key fields of a record image into a byte string whose plain byte order is the key's
 * order, so keys can be compared without knowing their types. encodePrefix lets encodeComponent
 * append each field's bytes and complements those of descending components; encode does so for the
 * whole key. successor gives the bound above all keys that start with a prefix. stored asks
 * leavesOut first, so an optional key with nothing but blank or zero fields yields no entry.
 */
#include "runtime/file/key_codec.h"

#include <cstdint>
#include <cstring>

#include "runtime/value/codepage.h"
#include "runtime/value/decimal.h"

namespace rt::keys {

namespace {

__extension__ typedef unsigned __int128 UInt128;

bool isPad(unsigned char c) { return c == ' ' || c == 0; }

// Trailing blanks (and the zero bytes of a never-written field) do not count.
size_t clippedLength(const unsigned char* p, size_t n) {
  while (n > 0 && isPad(p[n - 1])) --n;
  return n;
}

// Capitals, clipped, with 0x00 escaped as 00 FF and a 00 00 terminator: no encoding is a
// prefix of another, so components can follow one another and be complemented.
void encodeString(const unsigned char* p, size_t n, std::string& out) {
  n = clippedLength(p, n);
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = upperChar(p[i]);
    out += static_cast<char>(c);
    // 00 FF sorts above the terminator 00 00, so a string that goes on after a zero byte comes
    // after one that ends there.
    if (c == 0) out += '\xff';
  }
  out += '\0';
  out += '\0';
}

// A signed integer of `bytes` bytes, big-endian with the sign bit flipped.
void encodeSigned(Int128 v, int bytes, std::string& out) {
  auto u = static_cast<UInt128>(v);
  // The flip puts negative numbers below the others: in two bytes -1 becomes 7F FF and 0 becomes
  // 80 00.
  u ^= static_cast<UInt128>(1) << (bytes * 8 - 1);
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((u >> (i * 8)) & 0xff);
}

int64_t readLittle(const unsigned char* p, int bytes) {
  uint64_t u = 0;
  for (int i = bytes - 1; i >= 0; --i) u = (u << 8) | p[i];
  // Sign-extend from the field's width.
  int shift = 64 - bytes * 8;
  // The left shift brings the field's sign bit to the top and the right shift copies it down: the
  // bytes FE FF give -2.
  return static_cast<int64_t>(u << shift) >> shift;
}

Int128 decimalUnits(const Field& f, const unsigned char* p) {
  Decimal r = unpack(p, f.digits, f.places).rounded(f.places);
  Int128 u = r.units();
  // Brings the units up to the field's places, so that equal numbers encode equally: with 2
  // places, 15 at scale 1 becomes 150.
  for (int s = r.scale(); s < f.places; ++s) u *= 10;
  return u;
}

// IEEE bits made to sort as the numbers do; -0 sorts as 0.
void encodeReal(const unsigned char* p, std::string& out) {
  double d;
  std::memcpy(&d, p, sizeof d);
  if (d == 0) d = 0;
  uint64_t u;
  std::memcpy(&u, &d, sizeof u);
  // Negative numbers are inverted whole, since a larger magnitude has to sort lower; the others
  // only get the top bit set, which puts them above.
  u = (u >> 63) ? ~u : (u | (uint64_t{1} << 63));
  for (int i = 7; i >= 0; --i) out += static_cast<char>((u >> (i * 8)) & 0xff);
}

void encodeComponent(const Field& f, const unsigned char* image, std::string& out) {
  const unsigned char* p = image + f.offset;
  switch (f.type) {
    case FieldType::String: encodeString(p, f.size, out); break;
    case FieldType::Decimal: encodeSigned(decimalUnits(f, p), 16, out); break;
    case FieldType::Long: encodeSigned(readLittle(p, 4), 4, out); break;
    case FieldType::Short: encodeSigned(readLittle(p, 2), 2, out); break;
    case FieldType::Byte: out += static_cast<char>(p[0]); break;
    case FieldType::Real: encodeReal(p, out); break;
  }
}

bool isBlankOrZero(const Field& f, const unsigned char* image) {
  const unsigned char* p = image + f.offset;
  switch (f.type) {
    case FieldType::String: return clippedLength(p, f.size) == 0;
    case FieldType::Decimal: return decimalUnits(f, p) == 0;
    case FieldType::Long: return readLittle(p, 4) == 0;
    case FieldType::Short: return readLittle(p, 2) == 0;
    case FieldType::Byte: return p[0] == 0;
    case FieldType::Real: {
      double d;
      std::memcpy(&d, p, sizeof d);
      return d == 0;
    }
  }
  return false;
}

}  // namespace

std::string encodePrefix(const Key& key, const unsigned char* image, size_t components) {
  std::string out;
  for (const KeyComponent& c : key.parts()) {
    // A count of 0 gives an empty string, and one beyond the key's parts encodes them all.
    if (components-- == 0) break;
    size_t start = out.size();
    encodeComponent(*c.field, image, out);
    // Only the bytes this component added, from start on, are complemented; those before them keep
    // their order.
    if (c.descending)
      for (size_t i = start; i < out.size(); ++i) out[i] = static_cast<char>(~out[i]);
  }
  return out;
}

std::string encode(const Key& key, const unsigned char* image) {
  return encodePrefix(key, image, key.parts().size());
}

std::string successor(std::string prefix) {
  while (!prefix.empty() && static_cast<unsigned char>(prefix.back()) == 0xff) prefix.pop_back();
  // The prefix 41 FF becomes 42, which is above every string that begins with 41 FF. A prefix of
  // FF bytes alone ends up empty, meaning that no such bound exists.
  if (!prefix.empty()) prefix.back() = static_cast<char>(static_cast<unsigned char>(prefix.back()) + 1);
  return prefix;
}

bool leavesOut(const Key& key, const unsigned char* image) {
  if (!key.optional) return false;
  // A single field with a value is enough to keep the record in the key.
  for (const KeyComponent& c : key.parts())
    if (!isBlankOrZero(*c.field, image)) return false;
  return true;
}

std::optional<std::string> stored(const Key& key, const unsigned char* image) {
  if (leavesOut(key, image)) return std::nullopt;
  return encode(key, image);
}

}  // namespace rt::keys
