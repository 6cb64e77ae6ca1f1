// Exact decimal numbers: money, counts and rates never pass through floating point.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// The compiler's 128-bit integer, named once so that pedantic builds stay quiet.
__extension__ typedef __int128 Int128;

// A signed decimal value held as an integer count of units of 10^-scale.
// Intermediate results keep up to kMaxDigits significant digits; every value that
// reaches a field is rounded half up (away from zero) to the field's places.
//
// Overflow rule: a value that does not fit its field, after rounding to the field's
// places, is refused; the setter returns false and the field keeps its previous value.
// Nothing is ever wrapped or cut to its low-order digits. Arithmetic itself gives up
// places first (rounding half up) to stay within kMaxDigits; a whole part longer than
// kMaxDigits digits saturates at kMaxDigits nines with its sign, which no field accepts
// short of a 31-digit one.
class Decimal {
 public:
  static constexpr int kMaxDigits = 31;
  static constexpr int kMaxScale = 15;

  constexpr Decimal() = default;
  constexpr Decimal(int64_t whole) : units_(whole), scale_(0) {}  // NOLINT: implicit on purpose

  // units x 10^-scale; scale is clamped to 0..kMaxScale by rounding half up.
  static Decimal fromUnits(Int128 units, int scale);

  // The runtime's reading of a number from a text: leading blanks, an optional "-",
  // digits, an optional "." and fraction digits, and after the point an optional
  // "e"/"E" exponent. Reading stops at the first character that does not fit; a
  // text without digits reads as 0 ("1,234.50" gives 1, "$12" gives 0).
  static Decimal read(std::string_view text);

  // True when the whole text (blanks trimmed at both ends) reads as a number.
  static bool isNumeric(std::string_view text);

  // Plain text: "-" before a negative, at least one digit before the point, the
  // fraction only when non-zero and without trailing zeros (12.50 -> "12.5").
  std::string plain() const;

  Int128 units() const { return units_; }
  int scale() const { return scale_; }
  bool isZero() const { return units_ == 0; }
  bool isNegative() const { return units_ < 0; }

  // Rounded half up (away from zero) to the given number of places.
  Decimal rounded(int places) const;
  // Fraction dropped (towards zero).
  Decimal truncated() const;
  // True when the value, rounded to `places`, fits `digits` digits with `places` places.
  bool fits(int digits, int places) const;
  // Whole part towards zero; nullopt when it does not fit 64 bits.
  std::optional<int64_t> toInt64() const;
  // Units of 10^-places after rounding half up; nullopt when out of 64-bit range.
  std::optional<int64_t> scaledTo(int places) const;
  // For REAL fields and the calculator's functions only; never for money.
  double toDouble() const;
  static Decimal fromDouble(double v);

  Decimal operator-() const;
  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a, const Decimal& b);
  friend Decimal operator*(const Decimal& a, const Decimal& b);
  // Division by zero yields 0 and is no error.
  friend Decimal operator/(const Decimal& a, const Decimal& b);
  Decimal& operator+=(const Decimal& b) { return *this = *this + b; }
  Decimal& operator-=(const Decimal& b) { return *this = *this - b; }
  Decimal& operator*=(const Decimal& b) { return *this = *this * b; }
  Decimal& operator/=(const Decimal& b) { return *this = *this / b; }

  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);
  friend bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }

 private:
  Int128 units_ = 0;
  int scale_ = 0;
};

// Packed decimal bytes of a DECIMAL(digits, places) field, digits odd: (digits+1)/2
// bytes, the sign in the high half of the first byte (0 positive, 0xF negative), then
// one digit per half byte, most significant first. Zero is always stored positive.
int packedSize(int digits);
Decimal unpack(const unsigned char* bytes, int digits, int places);
// Stores `value` rounded half up to `places`. Returns false and writes nothing when the
// rounded value does not fit the field: an amount too large is refused, never wrapped.
bool pack(const Decimal& value, unsigned char* bytes, int digits, int places);

}  // namespace rt
