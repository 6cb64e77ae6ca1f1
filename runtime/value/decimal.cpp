// Exact decimal arithmetic, rounding and conversions to integers.
#include "runtime/value/decimal.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

#include "runtime/value/decimal_detail.h"

namespace rt {

using detail::i128;
using detail::magnitude;
using detail::normalized;
using detail::pow10u;
using detail::u128;
using detail::Wide;

namespace detail {

namespace {

// Holds 10^0 to 10^38, the last power below 2^128. The final multiplication wraps, which is
// defined for an unsigned type, and its result is never stored.
constexpr std::array<u128, 39> kPowersOf10 = [] {
  std::array<u128, 39> t{};
  u128 r = 1;
  for (u128& p : t) {
    p = r;
    r *= 10;
  }
  return t;
}();

}  // namespace

// No bounds check: n must lie in 0..38, so callers limit the exponent first.
u128 pow10u(int n) { return kPowersOf10[static_cast<size_t>(n)]; }

Wide magnitude(const Decimal& d) {
  i128 u = d.units();
  // Adding 1 before negating keeps the smallest i128 in range, since its positive counterpart does
  // not exist in that type.
  return Wide(u < 0 ? static_cast<u128>(-(u + 1)) + 1 : static_cast<u128>(u));
}

// Brings any magnitude and scale into the range a Decimal holds: surplus places are rounded half
// away from zero, and a whole part that is too long saturates at the largest value.
Decimal normalized(Wide mag, bool negative, int scale) {
  static const Wide kLimit = Wide::pow10(Decimal::kMaxDigits);  // first value too long
  if (scale < 0) {
    if (mag.isZero()) return Decimal();
    if (-scale > Decimal::kMaxDigits) {
      mag = kLimit;  // saturates below
    } else {
      mag = mag * Wide::pow10(-scale);
    }
    scale = 0;
  }
  if (scale <= Decimal::kMaxScale && compare(mag, kLimit) < 0) {
    const i128 units = static_cast<i128>(mag.toU128());
    return Decimal::fromUnits(negative ? -units : units, scale);
  }
  const int length = mag.digits();
  int drop = std::max({scale - Decimal::kMaxScale, length - Decimal::kMaxDigits, 0});
  // Only decimal places can be dropped, never whole digits. With 33 digits at scale 1 just one
  // goes, and the 32 left saturate below.
  drop = std::min(drop, scale);
  if (drop > 0) {
    // With more digits dropped than there are, the value is under a tenth of the last kept place.
    // At equal counts the first digit still decides: 7 with one digit dropped becomes 1.
    if (drop > length) {
      mag = Wide();
    } else {
      // All but the first dropped digit go at once, 19 digits per 64-bit division.
      for (int rest = drop - 1; rest > 0; rest -= 19) {
        mag.divSmall(static_cast<uint64_t>(pow10u(std::min(rest, 19))));
      }
      // The remainder is the highest dropped digit, which alone decides the rounding: 12345 less
      // three digits is cut to 123, then to 12 with remainder 3, and stays 12.
      const uint64_t firstDropped = mag.divSmall(10);
      if (firstDropped >= 5) mag = mag + Wide(1);
    }
    scale -= drop;
  }
  if (compare(mag, kLimit) >= 0) {
    if (scale > 0) {
      mag.divSmall(10);  // rounding up gave 10^31: the dropped digit is a zero
      --scale;
    } else {
      mag = kLimit - Wide(1);
    }
  }
  const i128 units = static_cast<i128>(mag.toU128());
  return Decimal::fromUnits(negative ? -units : units, scale);
}

}  // namespace detail

// Units in range are stored directly and the rest go through normalized, which calls back only
// with values that fit, so the recursion ends.
Decimal Decimal::fromUnits(Int128 units, int scale) {
  static const u128 kLimit = pow10u(kMaxDigits);
  const u128 mag = units < 0 ? static_cast<u128>(-(units + 1)) + 1 : static_cast<u128>(units);
  if (scale >= 0 && scale <= kMaxScale && mag < kLimit) {
    Decimal d;
    d.units_ = units;
    // Zero always gets scale 0, whatever scale was asked for.
    d.scale_ = units == 0 ? 0 : scale;
    return d;
  }
  return normalized(Wide(mag), units < 0, scale);
}

Decimal Decimal::operator-() const { return fromUnits(-units_, scale_); }

namespace {

struct Aligned {
  Wide a, b;
  int scale;
};

// Exact, as only the coarser operand is scaled up: 1.5 and 0.25 become 150 and 25 at scale 2.
Aligned align(const Decimal& a, const Decimal& b) {
  const int s = std::max(a.scale(), b.scale());
  return {magnitude(a) * Wide::pow10(s - a.scale()), magnitude(b) * Wide::pow10(s - b.scale()), s};
}

// Works on magnitudes and picks the sign separately, so the smaller is always taken from the
// larger: 1.5 - 2.25 gives 225 - 150 = 75 with b's flipped sign, -0.75.
Decimal addSigned(const Decimal& a, const Decimal& b, bool negateB) {
  const bool negA = a.isNegative();
  const bool negB = b.isNegative() != negateB && !b.isZero();
  const Aligned al = align(a, b);
  if (negA == negB) return normalized(al.a + al.b, negA, al.scale);
  if (compare(al.a, al.b) >= 0) return normalized(al.a - al.b, negA, al.scale);
  return normalized(al.b - al.a, negB, al.scale);
}

}  // namespace

Decimal operator+(const Decimal& a, const Decimal& b) { return addSigned(a, b, false); }
Decimal operator-(const Decimal& a, const Decimal& b) { return addSigned(a, b, true); }

Decimal operator*(const Decimal& a, const Decimal& b) {
  return normalized(magnitude(a) * magnitude(b), a.isNegative() != b.isNegative(),
                    a.scale() + b.scale());
}

Decimal operator/(const Decimal& a, const Decimal& b) {
  // Dividing by zero yields zero, not an error.
  if (b.isZero() || a.isZero()) return Decimal();
  const bool negative = a.isNegative() != b.isNegative();
  // Each operand is multiplied by the other's power of ten, leaving a plain integer division: 1.5
  // / 0.25 is 1500 / 250 = 6, before the factor for the places.
  const Wide den = magnitude(b) * Wide::pow10(a.scale());
  auto quotient = [&](int places, Wide& q, Wide& r) {
    Wide::divMod(magnitude(a) * Wide::pow10(b.scale() + places), den, q, r);
  };
  Wide q, r;
  // First find how many places fit beside the whole part, then divide once at that
  // precision so that the result is rounded only once.
  quotient(Decimal::kMaxScale, q, r);
  const int excess = std::clamp(q.digits() - Decimal::kMaxDigits, 0, Decimal::kMaxScale);
  const int places = Decimal::kMaxScale - excess;
  if (excess > 0) quotient(places, q, r);
  // Rounds half up on the magnitude by doubling the remainder: 200 / 3 is 66 remainder 2, and 4 >=
  // 3 makes it 67.
  if (compare(r + r, den) >= 0) q = q + Wide(1);
  return normalized(q, negative, places);
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
  // Units of one size compare as they stand: a list compares a day or a count per row.
  if (a.scale_ == b.scale_) return a.units_ <=> b.units_;
  // Units brought to the finer scale compare the same way while they stay below 10^37,
  // as every value a field holds does (a thumb's stops against a whole level, say).
  const bool aFiner = a.scale_ > b.scale_;
  const Decimal& coarse = aFiner ? b : a;
  const int up = std::abs(a.scale_ - b.scale_);
  // Below this bound the scaled units stay under 10^37, which fits i128. For 2 against 1.75, up is
  // 2 and 200 is compared with 175.
  const u128 bound = pow10u(37 - up);
  if (coarse.units_ < static_cast<i128>(bound) && coarse.units_ > -static_cast<i128>(bound)) {
    const i128 scaled = coarse.units_ * static_cast<i128>(pow10u(up));
    return aFiner ? a.units_ <=> scaled : scaled <=> b.units_;
  }
  const int sa = a.isNegative() ? -1 : (a.isZero() ? 0 : 1);
  const int sb = b.isNegative() ? -1 : (b.isZero() ? 0 : 1);
  if (sa != sb) return sa <=> sb;
  const Aligned al = align(a, b);
  // Magnitudes carry no sign, so of two negative values the one with the larger magnitude is the
  // smaller.
  const int c = compare(al.a, al.b) * (sa < 0 ? -1 : 1);
  return c <=> 0;
}

// Rounds half away from zero and never pads: the result may have fewer places than asked for, so
// callers must read its scale.
Decimal Decimal::rounded(int places) const {
  places = std::clamp(places, 0, kMaxScale);
  if (places >= scale_) return *this;
  const int drop = scale_ - places;
  const u128 mag = magnitude(*this).toU128();
  u128 q = mag / pow10u(drop);
  // Looks at the highest dropped digit only: 2.345 to two places has q = 234 and digit 5, giving
  // 2.35.
  if ((mag / pow10u(drop - 1)) % 10 >= 5) ++q;
  const i128 units = static_cast<i128>(q);
  return fromUnits(units_ < 0 ? -units : units, places);
}

// Integer division cuts toward zero, so -2.7 becomes -2.
Decimal Decimal::truncated() const { return fromUnits(units_ / static_cast<i128>(pow10u(scale_)), 0); }

bool Decimal::fits(int digits, int places) const {
  if (digits <= 0 || places < 0 || places > digits) return false;
  const Decimal r = rounded(places);
  // Counts the places the rounded value really has. For 5 digits with 2 places, 999.99 passes as
  // 99999 < 10^5, while 999.995 rounds to 1000.00 and fails.
  const int exponent = digits - places + r.scale();
  // Any Decimal is shorter than this, and returning here also keeps the exponent inside the power
  // table.
  if (exponent > kMaxDigits) return true;
  return magnitude(r).toU128() < pow10u(exponent);
}

std::optional<int64_t> Decimal::toInt64() const {
  const i128 whole = truncated().units();
  if (whole < std::numeric_limits<int64_t>::min() || whole > std::numeric_limits<int64_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int64_t>(whole);
}

// Gives the value as a count of units of 10^-places, rounded if it is finer: 12.5 at two places is
// 1250.
std::optional<int64_t> Decimal::scaledTo(int places) const {
  if (places < 0) return std::nullopt;
  const Decimal r = rounded(places);
  i128 units = r.units();
  constexpr i128 kMax = std::numeric_limits<int64_t>::max();
  constexpr i128 kMin = std::numeric_limits<int64_t>::min();
  for (int s = r.scale(); s < places; ++s) {
    // Checked before multiplying, so units never leave the 64-bit range inside the loop.
    if (units > kMax / 10 || units < kMin / 10) return std::nullopt;
    units *= 10;
  }
  // Still needed when the loop does not run, because the rounded units may already be too large.
  if (units > kMax || units < kMin) return std::nullopt;
  return static_cast<int64_t>(units);
}

}  // namespace rt
