/*
 * Feeds Decimal tables of inputs with expected results and compares mostly the plain() text, so
 * the arithmetic and rounding checks also lean on read() and plain() being right. When many tests
 * fail at once, start with the read and text tests. The limits that recur are thirty-one
 * significant digits and fifteen places, with halves rounded away from zero. Decimals too large
 * stop at thirty-one nines, while conversions to 64-bit integers give nullopt instead.
 */
#include "runtime/value/decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace rt {
namespace {

// Thirty-one nines, the magnitude at which values saturate. It must be defined before kNegLargest,
// which is built from it, and both must outlive the case tables that keep their c_str() pointers.
const std::string kLargest(31, '9');
const std::string kNegLargest = "-" + kLargest;

// Shorthand that keeps the leniency of read(): a mistyped literal gives its numeric prefix or 0
// and not an error, so check new test values with care.
Decimal d(const char* text) { return Decimal::read(text); }

TEST(DecimalRead, FollowsTheRuntimeRule) {
  struct Case {
    const char* text;
    const char* plain;
  };
  const Case cases[] = {
      {"1,234.50", "1"},          // stops at the comma
      {"$12", "0"},               // no digits before the first misfit
      {"  -3.25e2", "-325"},      // leading blanks, sign, exponent after the point
      {"1.5e3", "1500"},
      {"1.5E-2", "0.015"},
      {"15e3", "15"},             // an exponent needs a point before it
      {"1.e2", "100"},
      {"1.5e", "1.5"},            // "e" without digits is not part of the number
      {"1.5e-", "1.5"},
      {"12.50", "12.5"},
      {"-12345678901234567890123.450", "-12345678901234567890123.45"},  // past 64 bits
      {"-.5", "-0.5"},
      {"0.000", "0"},
      {"-0", "0"},
      {"12abc", "12"},
      {"+5", "0"},
      {"- 5", "0"},
      {"", "0"},
      {"     ", "0"},
      {"-", "0"},
      {".", "0"},
      {"007.250", "7.25"},
      // Fifteen places at most, rounded half up.
      {"0.1234567890123456789", "0.123456789012346"},
      {"0.0000000000000005", "0.000000000000001"},
      {"0.0000000000000004", "0"},
      // Thirty-one significant digits at most: places go first.
      {"12345678901234567890.123456789019", "12345678901234567890.12345678902"},
      // Overlong whole parts and exponents saturate; tiny ones vanish.
      {"123456789012345678901234567890123456789", kLargest.c_str()},
      {"-1.5e99999999999999999999", kNegLargest.c_str()},
      {"1.5e-99999999999999999999", "0"},
      {"0.00000000000000000000000000000000000000000000001e60", "10000000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(Decimal::read(c.text).plain(), c.plain) << '"' << c.text << '"';
}

// The whole part saturates; a 1 in place 100,001 is far beyond the fifteen kept and vanishes; the
// long fraction keeps fifteen sevens, and the sixteenth lifts the last one to 8.
TEST(DecimalRead, HugeInputStaysBounded) {
  const std::string digits(100000, '7');
  EXPECT_EQ(Decimal::read(digits).plain(), kLargest);
  EXPECT_EQ(Decimal::read("0." + std::string(100000, '0') + "1").plain(), "0");
  EXPECT_EQ(Decimal::read("0." + digits).plain(), "0.777777777777778");
}

// Stricter than read(), which stops at the first misfit: "12a" reads as 12 but is not numeric.
// Blanks around the number are allowed, blanks alone are not.
TEST(DecimalRead, NumericTestNeedsTheWholeText) {
  struct Case {
    const char* text;
    bool numeric;
  };
  const Case cases[] = {
      {"12", true},     {" 12.5 ", true}, {"-3", true},   {"1.5e3", true},  {"1.", true},
      {"12a", false},   {"", false},      {"   ", false}, {"-", false},     {".", false},
      {"1,000", false}, {"15e3", false},  {"1.5e", false}, {"$1", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Decimal::isNumeric(c.text), c.numeric) << '"' << c.text << '"';
}

TEST(DecimalText, PlainForm) {
  struct Case {
    int64_t units;
    int scale;
    const char* plain;
  };
  // The value is units divided by ten to the scale: -325 at scale 2 is -3.25. Trailing zeros go
  // only after the point, so -100 at scale 1 is -10 and keeps its whole zero.
  const Case cases[] = {
      {1250, 2, "12.5"}, {1200, 2, "12"},     {0, 2, "0"},         {-325, 2, "-3.25"},
      {5, 3, "0.005"},   {-5, 3, "-0.005"},   {7, 0, "7"},         {-100, 1, "-10"},
  };
  for (const Case& c : cases) EXPECT_EQ(Decimal::fromUnits(c.units, c.scale).plain(), c.plain);
}

TEST(DecimalRounding, HalfUpAwayFromZero) {
  struct Case {
    const char* value;
    int places;
    const char* rounded;
  };
  const Case cases[] = {
      {"2.345", 2, "2.35"},  {"-2.345", 2, "-2.35"}, {"2.344", 2, "2.34"}, {"0.005", 2, "0.01"},
      {"2.5", 0, "3"},       {"-2.5", 0, "-3"},      {"9.995", 2, "10"},   {"1.2", 5, "1.2"},
  };
  for (const Case& c : cases) EXPECT_EQ(d(c.value).rounded(c.places).plain(), c.rounded) << c.value;
  EXPECT_EQ(d("-3.9").truncated().plain(), "-3");
  EXPECT_EQ(Decimal::fromUnits(12345, 20).plain(), "0");  // beyond fifteen places
  EXPECT_EQ(Decimal::fromUnits(15, 16).plain(), "0.000000000000002");
  EXPECT_EQ(Decimal::fromUnits(12, -3).plain(), "12000");
}

TEST(DecimalArithmetic, ExactResults) {
  struct Case {
    const char* a;
    char op;
    const char* b;
    const char* result;
  };
  // Ten to the 25th divided by 3 has 25 whole digits, which leaves room for six places among the
  // thirty-one digits; 2 / 3 is under no such pressure and gets the full fifteen, its last 6
  // rounded to 7.
  const Case cases[] = {
      {"0.1", '+', "0.2", "0.3"},
      {"999.99", '+', "1", "1000.99"},
      {"-5.25", '+', "2.5", "-2.75"},
      {"2.5", '-', "-5.25", "7.75"},
      {"12.34567", '*', "98765.43", "1219325.4061881"},  // rate(7,5) x amount(7,2)
      {"-1.5", '*', "2", "-3"},
      {"0.00000001", '*', "0.00000015", "0.000000000000002"},  // rounded to fifteen places
      {"1", '/', "3", "0.333333333333333"},
      {"2", '/', "3", "0.666666666666667"},
      {"-2", '/', "3", "-0.666666666666667"},
      {"10", '/', "4", "2.5"},
      {"10000000000000000000000000", '/', "3", "3333333333333333333333333.333333"},
      {"7", '/', "0", "0"},  // division by zero yields 0
      {"0", '/', "0", "0"},
      {kLargest.c_str(), '+', "1", kLargest.c_str()},  // saturates, never wraps
      {"10000000000000000", '*', "10000000000000000", kLargest.c_str()},
      {"-10000000000000000", '*', "10000000000000000", kNegLargest.c_str()},
      {"1000000000000000000000000000000", '/', "0.001", kLargest.c_str()},
  };
  for (const Case& c : cases) {
    Decimal r;
    switch (c.op) {
      case '+': r = d(c.a) + d(c.b); break;
      case '-': r = d(c.a) - d(c.b); break;
      case '*': r = d(c.a) * d(c.b); break;
      default: r = d(c.a) / d(c.b); break;
    }
    EXPECT_EQ(r.plain(), c.result) << c.a << ' ' << c.op << ' ' << c.b;
  }
}

TEST(DecimalArithmetic, LongProductsGiveUpPlacesWithOneRounding) {
  // The exact product has 32 digits; 25 whole digits leave room for 6 places.
  const Decimal a = d("1234567890123456789012345.678901");
  // The exact product ends in .5183515; dropping the last 5 lifts .518351 to .518352, and the
  // negative product below mirrors it.
  EXPECT_EQ((a * d("1.5")).plain(), "1851851835185185183518518.518352");
  EXPECT_EQ((-a * d("1.5")).plain(), "-1851851835185185183518518.518352");
  EXPECT_EQ((d("0.999999999999999") * d("0.999999999999999")).plain(), "0.999999999999998");
}

TEST(DecimalCompare, AcrossScalesAndSigns) {
  EXPECT_EQ(d("1.50"), d("1.5"));
  EXPECT_EQ(d("-0"), Decimal());
  EXPECT_LT(d("-2"), d("-1.5"));
  EXPECT_LT(d("-1"), d("0.5"));
  EXPECT_LT(d("0.999"), d("1"));
  EXPECT_GT(d("100"), d("99.999999999999999"));
  // Of one scale, compared by their units: signs and values beyond 64 bits.
  EXPECT_LT(d("-2.25"), d("-2.24"));
  EXPECT_LT(d("-7"), d("3"));
  // These differ only in the thirty-first digit, so a comparison by way of double would call them
  // equal.
  EXPECT_GT(d("1234567890123456789012345678901"), d("1234567890123456789012345678900"));
  EXPECT_LT(d("-1234567890123456789012345678901"), d("-1234567890123456789012345678900"));
  // Of two scales: brought to one where that fits, compared digit by digit where not.
  EXPECT_LT(d("1234567890123456789012.5"), d("1234567890123456789013"));
  EXPECT_GT(d("-1234567890123456789012.5"), d("-1234567890123456789013"));
  // Giving the 31-digit value fifteen places would take 46 digits, more than a Decimal holds, so
  // the two cannot be brought to one scale.
  EXPECT_GT(d("1234567890123456789012345678901"), d("0.000000000000001"));
  EXPECT_LT(d("-1234567890123456789012345678901"), d("-0.000000000000001"));
  EXPECT_LT(d("-1234567890123456.000000000000001"), d("-1234567890123456"));
}

// fits() rounds to the places first and counts digits afterwards: 999.995 becomes 1000.00, six
// digits where five are allowed. The places count against the digits too, so 1 with five places is
// 100000 units and fails for three digits.
TEST(DecimalFit, DigitsAndPlacesAfterRounding) {
  struct Case {
    const char* value;
    int digits, places;
    bool fits;
  };
  const Case cases[] = {
      {"999.99", 5, 2, true},   {"-999.99", 5, 2, true},  {"1000.99", 5, 2, false},
      {"999.995", 5, 2, false}, {"999.994", 5, 2, true},  {"9999999999", 11, 0, true},
      {"99999999999.4", 11, 0, true}, {"99999999999.5", 11, 0, false}, {"1", 3, 5, false},
  };
  for (const Case& c : cases) EXPECT_EQ(d(c.value).fits(c.digits, c.places), c.fits) << c.value;
}

TEST(DecimalConvert, IntegersAndDoubles) {
  // toInt64() drops the fraction, while scaledTo() rounds: 2.345 is 234.5 hundredths, hence 235.
  EXPECT_EQ(d("-3.9").toInt64(), -3);
  EXPECT_EQ(d("9223372036854775807").toInt64(), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(d("9223372036854775808").toInt64(), std::nullopt);
  EXPECT_EQ(d("2.345").scaledTo(2), 235);
  EXPECT_EQ(d("-2.345").scaledTo(2), -235);
  EXPECT_EQ(d("12").scaledTo(5), 1200000);
  EXPECT_EQ(d("1e30").scaledTo(0), 1);  // no point, so no exponent
  EXPECT_EQ(d("1.0e30").scaledTo(0), std::nullopt);

  // The double nearest 0.1 is not exactly 0.1, yet the result must read as typed and not carry the
  // binary remainder.
  EXPECT_EQ(Decimal::fromDouble(0.1).plain(), "0.1");
  EXPECT_EQ(Decimal::fromDouble(-1234.5678).plain(), "-1234.5678");
  EXPECT_EQ(Decimal::fromDouble(1e-20).plain(), "0");
  EXPECT_EQ(Decimal::fromDouble(1e300).plain(), kLargest);
  EXPECT_EQ(Decimal::fromDouble(-INFINITY).plain(), "-" + kLargest);
  EXPECT_EQ(Decimal::fromDouble(NAN).plain(), "0");
  EXPECT_EQ(d("2.5").toDouble(), 2.5);
  EXPECT_EQ(d("-0.1").toDouble(), -0.1);
}

}  // namespace
}  // namespace rt
