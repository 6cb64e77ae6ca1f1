// A 256-bit unsigned magnitude for the intermediate steps of decimal arithmetic: aligning
// scales, exact products and long division of 31-digit values need more than 128 bits.
// Internal to the value module.
#pragma once

#include <array>
#include <cstdint>

namespace rt::detail {

__extension__ typedef unsigned __int128 u128;
__extension__ typedef __int128 i128;

class Wide {
 public:
  Wide() = default;
  explicit Wide(u128 v) : limb_{static_cast<uint64_t>(v), static_cast<uint64_t>(v >> 64), 0, 0} {}

  bool isZero() const { return (limb_[0] | limb_[1] | limb_[2] | limb_[3]) == 0; }
  bool fitsU128() const { return (limb_[2] | limb_[3]) == 0; }
  u128 toU128() const { return (static_cast<u128>(limb_[1]) << 64) | limb_[0]; }

  friend int compare(const Wide& a, const Wide& b) {
    for (int i = 3; i >= 0; --i) {
      if (a.limb_[i] != b.limb_[i]) return a.limb_[i] < b.limb_[i] ? -1 : 1;
    }
    return 0;
  }

  // Callers keep every value below 10^70, so carries out of the top limb never happen.
  friend Wide operator+(const Wide& a, const Wide& b) {
    Wide r;
    u128 carry = 0;
    for (int i = 0; i < 4; ++i) {
      u128 s = static_cast<u128>(a.limb_[i]) + b.limb_[i] + carry;
      r.limb_[i] = static_cast<uint64_t>(s);
      carry = s >> 64;
    }
    return r;
  }
  // Requires a >= b.
  friend Wide operator-(const Wide& a, const Wide& b) {
    Wide r;
    uint64_t borrow = 0;
    for (int i = 0; i < 4; ++i) {
      uint64_t x = a.limb_[i], y = b.limb_[i];
      uint64_t d = x - y - borrow;
      borrow = (x < y || (x == y && borrow)) ? 1 : 0;
      r.limb_[i] = d;
    }
    return r;
  }
  friend Wide operator*(const Wide& a, const Wide& b) {
    Wide r;
    for (int i = 0; i < 4; ++i) {
      u128 carry = 0;
      for (int j = 0; i + j < 4; ++j) {
        u128 t = static_cast<u128>(a.limb_[i]) * b.limb_[j] + r.limb_[i + j] + carry;
        r.limb_[i + j] = static_cast<uint64_t>(t);
        carry = t >> 64;
      }
    }
    return r;
  }
  // Divides in place by a divisor of at most 64 bits and returns the remainder.
  uint64_t divSmall(uint64_t d) {
    u128 rem = 0;
    for (int i = 3; i >= 0; --i) {
      u128 cur = (rem << 64) | limb_[i];
      limb_[i] = static_cast<uint64_t>(cur / d);
      rem = cur % d;
    }
    return static_cast<uint64_t>(rem);
  }
  // Quotient and remainder by shift and subtract; the divisor must not be zero.
  static void divMod(const Wide& n, const Wide& d, Wide& q, Wide& r) {
    if (n.fitsU128() && d.fitsU128()) {
      q = Wide(n.toU128() / d.toU128());
      r = Wide(n.toU128() % d.toU128());
      return;
    }
    q = Wide();
    r = Wide();
    for (int bit = 255; bit >= 0; --bit) {
      r.shiftLeft1();
      r.limb_[0] |= (n.limb_[bit / 64] >> (bit % 64)) & 1U;
      if (compare(r, d) >= 0) {
        r = r - d;
        q.limb_[bit / 64] |= uint64_t{1} << (bit % 64);
      }
    }
  }
  // Largest power of ten that the type holds: 10^77 < 2^256.
  static constexpr int kMaxPow10 = 77;

  // 10^n for n in 0..kMaxPow10.
  static const Wide& pow10(int n) {
    static const std::array<Wide, kMaxPow10 + 1> table = [] {
      std::array<Wide, kMaxPow10 + 1> t;
      t[0] = Wide(1);
      for (int i = 1; i <= kMaxPow10; ++i) t[i] = t[i - 1] * Wide(10);
      return t;
    }();
    return table[n];
  }

  // Number of decimal digits; 0 for zero.
  int digits() const {
    int n = 0;
    while (n <= kMaxPow10 && compare(*this, pow10(n)) >= 0) ++n;
    return n;
  }

 private:
  void shiftLeft1() {
    for (int i = 3; i > 0; --i) limb_[i] = (limb_[i] << 1) | (limb_[i - 1] >> 63);
    limb_[0] <<= 1;
  }
  std::array<uint64_t, 4> limb_{};
};

}  // namespace rt::detail
