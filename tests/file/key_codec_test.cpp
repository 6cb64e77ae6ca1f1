// The byte form of keys must order exactly as the keys do, and position texts must carry
// a record's place intact within 512 characters.
#include <gtest/gtest.h>

#include "runtime/file/key_codec.h"
#include "runtime/file/position.h"
#include "runtime/value/record.h"
#include "tests/file/file_fixture.h"

using namespace fixture;

namespace {

// Both keys of a comparison start from a new record, so fields that fill leaves alone are the same
// on each side and only what it sets can move the order.
std::string keyOf(const rt::Key& key, const std::function<void(rt::Record&)>& fill) {
  rt::Record r(PEOPLE);
  fill(r);
  return rt::keys::encode(key, r.bytes());
}

// std::string::compare promises only the sign of its result, not its size, so the sign is brought
// to -1, 0 or 1 to match a case's order.
int sign(int v) { return (v > 0) - (v < 0); }

// std::string compares its bytes as unsigned, so 0xC9 comes after 'Z' (0x5A) even where char is
// signed, and a key that is the beginning of another comes first.
int compareKeys(const std::string& a, const std::string& b) { return sign(a.compare(b)); }

TEST(KeyCodec, TextsCompareInCapitalsWithoutTrailingBlanks) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  };
  // Only trailing blanks are dropped: "ab c" sorts before "abc" because its blank (0x20) meets 'C'
  // (0x43). "a\x01" must still follow "a", which padding the shorter text with blanks would turn
  // around, as 0x01 is below 0x20.
  const Case cases[] = {
      {"abc", "ABC", 0},
      {"\xE9mile", "\xC9MILE", 0},  // émile / ÉMILE through the code page's capitals
      {"\xFF", "\x9F", 0},          // ÿ / Ÿ
      {"abc   ", "abc", 0},
      {"", "   ", 0},
      {"ab", "abc", -1},
      {"ab c", "abc", -1},
      {"a b", "a", 1},
      {"Z", "\xE9", -1},  // É (0xC9) after Z
      {"a\x01", "a", 1},
      {"1", "A", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    auto ka = keyOf(PEO_KEYNAME, [&](rt::Record& r) { r.setString(PEO_NAME, c.a); });
    auto kb = keyOf(PEO_KEYNAME, [&](rt::Record& r) { r.setString(PEO_NAME, c.b); });
    EXPECT_EQ(compareKeys(ka, kb), c.order);
  }
}

TEST(KeyCodec, ComponentsFollowOneAnotherAndDescendingOnesTurnAround) {
  // KEYCITY: city ascending, then number descending.
  struct Case {
    const char* cityA;
    int numA;
    const char* cityB;
    int numB;
    int order;
  };
  // With equal cities the number decides, turned around: 5 sorts after 7. "Os" with 1 against
  // "Oslo" with 9 must give -1 although the numbers alone would give 1, so the end of the city has
  // to settle the order before any byte of the number counts.
  const Case cases[] = {
      {"Oslo", 5, "Oslo", 7, 1},    {"Oslo", -5, "Oslo", 7, 1},
      {"Oslo", 7, "Oslo", 7, 0},    {"Oslo", 1000, "Rome", -1000, -1},
      {"Os", 1, "Oslo", 9, -1},     {"Oslo", 0, "OSLO  ", 0, 0},
      {"Oslo", INT32_MIN, "Oslo", INT32_MAX, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cityA) + "/" + std::to_string(c.numA) + " vs " + c.cityB + "/" +
                 std::to_string(c.numB));
    auto ka = keyOf(PEO_KEYCITY, [&](rt::Record& r) {
      r.setString(PEO_CITY, c.cityA);
      r.setInt(PEO_NUMBER, c.numA);
    });
    auto kb = keyOf(PEO_KEYCITY, [&](rt::Record& r) {
      r.setString(PEO_CITY, c.cityB);
      r.setInt(PEO_NUMBER, c.numB);
    });
    EXPECT_EQ(compareKeys(ka, kb), c.order);
  }
}

TEST(KeyCodec, NumbersOrderByValue) {
  // KEYCODE: a SHORT, then a DECIMAL(7,2).
  struct Case {
    int codeA;
    const char* amountA;
    int codeB;
    const char* amountB;
    int order;
  };
  // Plain two's complement bytes would put -1 (0xFFFF) after 1, and among negative amounts the
  // larger magnitude comes first: -12.5 before -3.25. 12.5 and 12.50 are one value and must give
  // one key.
  const Case cases[] = {
      {-1, "0", 1, "0", -1},          {-32768, "0", 32767, "0", -1},
      {0, "-0.01", 0, "0", -1},       {0, "-12.5", 0, "-3.25", -1},
      {0, "12.5", 0, "12.50", 0},     {0, "99999.99", 0, "-99999.99", 1},
      {0, "0.1", 0, "0.09", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.amountA) + " vs " + c.amountB);
    // The inner lambda copies code and amount, since it runs after the outer call that held them
    // has returned.
    auto fill = [](int code, const char* amount) {
      return [=](rt::Record& r) {
        r.setInt(PEO_CODE, code);
        r.setDecimal(PEO_AMOUNT, rt::Decimal::read(amount));
      };
    };
    EXPECT_EQ(compareKeys(keyOf(PEO_KEYCODE, fill(c.codeA, c.amountA)),
                          keyOf(PEO_KEYCODE, fill(c.codeB, c.amountB))),
              c.order);
  }
}

TEST(KeyCodec, OptionalKeysLeaveOutOnlyAllBlankOrZeroRecords) {
  rt::Record r(PEOPLE);
  EXPECT_FALSE(rt::keys::stored(PEO_KEYCODE, r.bytes()).has_value());
  EXPECT_FALSE(rt::keys::stored(PEO_KEYNUMBER, r.bytes()).has_value());
  EXPECT_TRUE(rt::keys::stored(PEO_KEYNAME, r.bytes()).has_value()) << "not optional";
  // One component that is not zero is enough to store the key: the code is still 0 here.
  r.setDecimal(PEO_AMOUNT, rt::Decimal::read("0.01"));
  EXPECT_TRUE(rt::keys::stored(PEO_KEYCODE, r.bytes()).has_value());
  std::fill_n(r.bytes(), r.size(), 0);  // a never-written image counts as blank
  EXPECT_FALSE(rt::keys::stored(PEO_KEYCODE, r.bytes()).has_value());
}

TEST(Position, TextsRoundTripWithinTheirLimit) {
  // Every byte value appears, among them zero, '|' and '%', which the text itself uses. At three
  // characters an escape, 256 bytes would take 768, so a key like this needs a denser form to fit
  // whole.
  std::string binary;
  for (int i = 0; i < 256; ++i) binary += static_cast<char>(i);
  const rt::pos::Position cases[] = {
      {rt::pos::kFileOrder, 12, "", false},
      {0, 1, "SMITH\0\0", false},
      {3, 2147483647, binary, false},
      {1, 5, std::string(100, '%'), false},
  };
  for (const auto& p : cases) {
    std::string text = rt::pos::format(p);
    SCOPED_TRACE(text);
    EXPECT_LE(text.size(), rt::pos::kMaxLength);
    auto back = rt::pos::parse(text);
    // Stops the test here on failure, since the lines below read through back.
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->order, p.order);
    EXPECT_EQ(back->pointer, p.pointer);
    EXPECT_EQ(back->key, p.key);
    EXPECT_FALSE(back->keyCut);
  }
  // A key too long for the text keeps its beginning and says so.
  rt::pos::Position longKey{2, 9, std::string(400, '\x01'), false};
  // Even at six bits a character, 400 bytes would need 534 characters, more than the limit.
  std::string text = rt::pos::format(longKey);
  EXPECT_LE(text.size(), rt::pos::kMaxLength);
  auto back = rt::pos::parse(text);
  ASSERT_TRUE(back.has_value());
  EXPECT_TRUE(back->keyCut);
  // Compares as many bytes as came back, so the test does not fix where the cut falls.
  EXPECT_EQ(back->key, longKey.key.substr(0, back->key.size()));
  // Only the key may be shortened; the pointer must come back whole.
  EXPECT_EQ(back->pointer, 9);
}

TEST(Position, MalformedTextsAreRefused) {
  // The texts fail in different ways: parts left out, an order that is no number, a negative
  // pointer, another prefix, an escape with a wrong or absent hex digit, an unknown mark before
  // the key, and characters that the b form does not take.
  for (const char* bad : {"", "P1", "P1|F|", "P1|F|1|", "P1|x|1|=", "P1|F|-1|=", "P2|F|1|=",
                          "P1|0|1|=%G0", "P1|0|1|=%4", "P1|0|1|?abc", "P1|0|1|b!!"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(rt::pos::parse(bad).has_value());
  }
  EXPECT_FALSE(rt::pos::parse(std::string(600, 'P')).has_value());
}

}  // namespace
