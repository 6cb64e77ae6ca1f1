// The packed byte form of DECIMAL fields.
#include <algorithm>

#include "runtime/value/decimal.h"
#include "runtime/value/decimal_detail.h"

namespace rt {

namespace {

// Converts between a Decimal and the sign-first half-byte form a record stores. Both directions
// check the shape first, then walk the same numbering: half-byte 0 is the sign, half-byte n sits
// in byte n / 2, high half when n is even. Thus -12.34 with 5 digits and 2 places is F0 12 34.
constexpr unsigned char kNegativeSign = 0xF;

bool validShape(int digits, int places) {
  return digits >= 1 && digits <= Decimal::kMaxDigits && places >= 0 && places <= digits &&
         places <= Decimal::kMaxScale;
}

// Digit half-bytes after the sign: every byte holds two, less the sign's half of the first.
int digitNibbles(int digits) { return 2 * packedSize(digits) - 1; }

}  // namespace

int packedSize(int digits) { return (digits + 1) / 2; }

Decimal unpack(const unsigned char* bytes, int digits, int places) {
  if (!validShape(digits, places)) return Decimal();
  const int nibbles = digitNibbles(digits);
  Int128 units = 0;
  for (int n = 1; n <= nibbles; ++n) {
    const unsigned char byte = bytes[n / 2];
    const int nibble = (n % 2 == 0) ? (byte >> 4) : (byte & 0x0F);
    units = units * 10 + std::min(nibble, 9);  // a damaged half-byte reads as 9
  }
  const bool negative = (bytes[0] >> 4) != 0;
  return Decimal::fromUnits(negative ? -units : units, places);
}

bool pack(const Decimal& value, unsigned char* bytes, int digits, int places) {
  if (!validShape(digits, places)) return false;
  const int nibbles = digitNibbles(digits);
  // An even digit count has one half-byte fewer than its digits: 4 digits take 2 bytes and leave
  // 3, so the smaller number is the limit.
  if (!value.fits(std::min(digits, nibbles), places)) return false;
  const Decimal r = value.rounded(places);
  detail::u128 mag = detail::magnitude(r).toU128() * detail::pow10u(places - r.scale());
  const int size = packedSize(digits);
  std::fill(bytes, bytes + size, 0);
  for (int n = nibbles; n >= 1 && mag != 0; --n) {
    const auto digit = static_cast<unsigned char>(mag % 10);
    mag /= 10;
    bytes[n / 2] |= (n % 2 == 0) ? static_cast<unsigned char>(digit << 4) : digit;
  }
  // Tested after rounding, so -0.004 at two places is stored as an unsigned 0.
  if (r.isNegative()) bytes[0] |= kNegativeSign << 4;
  return true;
}

}  // namespace rt
