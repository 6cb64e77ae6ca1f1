/*
 * Checks pack() and unpack() against exact byte images: a sign half-byte first, then one decimal
 * digit per half-byte, highest digit first. The position of the point is not stored, so both calls
 * need the same digits and places.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "runtime/value/decimal.h"

namespace rt {
namespace {

using Bytes = std::vector<unsigned char>;

TEST(Packed, ByteImages) {
  struct Case {
    const char* value;
    int digits, places;
    Bytes image;
  };
  const Case cases[] = {
      {"123.45", 5, 2, {0x01, 0x23, 0x45}},
      {"-123.45", 5, 2, {0xF1, 0x23, 0x45}},
      {"0", 5, 2, {0x00, 0x00, 0x00}},
      {"-0.001", 5, 2, {0x00, 0x00, 0x00}},  // rounds to zero, stored positive
      {"2.345", 7, 2, {0x00, 0x00, 0x02, 0x35}},
      {"-2.345", 7, 2, {0xF0, 0x00, 0x02, 0x35}},
      {"12.34567", 7, 5, {0x01, 0x23, 0x45, 0x67}},
      {"5555555555", 11, 0, {0x00, 0x55, 0x55, 0x55, 0x55, 0x55}},
      {"999", 3, 0, {0x09, 0x99}},
  };
  for (const Case& c : cases) {
    Bytes out(c.image.size(), 0xAA);
    // Stops the test before pack() runs, since the buffer is sized from the image and a larger
    // packed size would write past its end.
    ASSERT_EQ(static_cast<size_t>(packedSize(c.digits)), c.image.size());
    EXPECT_TRUE(pack(Decimal::read(c.value), out.data(), c.digits, c.places)) << c.value;
    EXPECT_EQ(out, c.image) << c.value;
    // What comes back is the rounded value: 2.345 stored with two places returns as 2.35.
    EXPECT_EQ(unpack(out.data(), c.digits, c.places), Decimal::read(c.value).rounded(c.places)) << c.value;
  }
}

TEST(Packed, RefusesWhatDoesNotFitAndWritesNothing) {
  struct Case {
    const char* value;
    int digits, places;
  };
  // The value is rounded before its digits are counted, so 999.995 needs six; 1 in 33 digits is
  // refused for the digit count itself.
  const Case cases[] = {
      {"1000", 5, 2}, {"999.995", 5, 2}, {"-1000", 5, 2}, {"1000", 3, 0}, {"1", 3, 4}, {"1", 33, 0},
  };
  for (const Case& c : cases) {
    std::array<unsigned char, 20> out;
    out.fill(0xAA);
    EXPECT_FALSE(pack(Decimal::read(c.value), out.data(), c.digits, c.places)) << c.value;
    for (unsigned char b : out) EXPECT_EQ(b, 0xAA) << c.value;
  }
}

TEST(Packed, DamagedBytesReadDeterministically) {
  struct Case {
    Bytes image;
    int digits, places;
    const char* value;
  };
  const Case cases[] = {
      {{0x0A, 0xBC}, 3, 0, "999"},          // half-bytes above 9 read as 9
      {{0xF0, 0x01}, 3, 0, "-1"},
      {{0x70, 0x12}, 3, 1, "-1.2"},         // any sign half-byte but 0 is negative
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 11, 0, "-99999999999"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(unpack(c.image.data(), c.digits, c.places).plain(), c.value);
  }
}

}  // namespace
}  // namespace rt
