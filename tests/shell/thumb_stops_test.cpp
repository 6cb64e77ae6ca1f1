/*
 * Checks the generators that spread 100 stops between a low and a high key bound, one for decimals
 * and one for text in the code page. A setup call fills a plain struct from the bounds, and each
 * next call then hands out one stop and moves that struct on, so the calls must come in sequence.
 * Two helpers run a generator from its setup to its last stop and return the whole table. The
 * tests compare such tables with worked values, or step a generator by hand to look at its fields
 * and at calls beyond the end.
 */
#include "shell/thumb_stops.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/value/codepage.h"

namespace {

using rt::Decimal;

// Stop k lands at index k - 1, so front() is the low bound and back() the high one. The generator
// is local, which makes each table start from a fresh setup.
std::vector<Decimal> numericTable(const Decimal& low, const Decimal& high) {
  shell::NumericStops gen;
  shell::SetupNumericStops(gen, low, high);
  std::vector<Decimal> table;
  for (int k = 1; k <= shell::kStopCount; ++k) table.push_back(shell::NextNumericStop(gen));
  return table;
}

// The override comes last here so that it can default to 0, but SetupTextStops takes it before the
// bounds. Mind the order when passing it on.
std::vector<std::string> textTable(long length, long flags, std::string_view low, std::string_view high,
                                   unsigned char override = 0) {
  shell::TextStops gen;
  shell::SetupTextStops(gen, length, flags, override, low, high);
  std::vector<std::string> table;
  for (int k = 1; k <= shell::kStopCount; ++k) table.push_back(shell::NextTextStop(gen));
  return table;
}

// The step is (99 - 0) / 99 = 1: a hundred stops have ninety-nine gaps between them.
TEST(NumericStops, ZeroToNinetyNineStepsByOne) {
  const auto table = numericTable(0, 99);
  for (int k = 1; k <= 100; ++k) EXPECT_EQ(table[k - 1], Decimal(k - 1)) << "stop " << k;
}

TEST(NumericStops, EndsAreTheBoundsExactly) {
  struct Case {
    const char *low, *high, *stop2;
  };
  // stop2 is low + (high - low) / 99 with 15 decimals. For 12.34 to 99999.99 the step is 99987.65
  // / 99 = 1009.976262626262626, which gives 1022.316262626262626. For 100 to 1 it is -99 / 99 =
  // -1, which gives 99.
  const Case cases[] = {
      {"0", "1", "0.010101010101010"},      // a step with no finite decimal form
      {"12.34", "99999.99", "1022.316262626262626"},
      {"-50", "50", "-48.989898989898990"},
      {"7", "7", "7"},                      // one key value: every stop the same
      {"100", "1", "99"},                   // bounds reversed: stops run downwards
      {"80000", "80099", "80001"},          // day numbers of dates
  };
  for (const Case& c : cases) {
    const auto table = numericTable(Decimal::read(c.low), Decimal::read(c.high));
    EXPECT_EQ(table.front(), Decimal::read(c.low)) << c.low;
    // The end must be the bound itself, not a sum of steps: 99 times 0.010101010101010 is only
    // 0.99999999999999, which would leave out the key value 1.
    EXPECT_EQ(table.back(), Decimal::read(c.high)) << c.low;
    EXPECT_EQ(table[1], Decimal::read(c.stop2)) << c.low;
  }
}

TEST(NumericStops, CallsPastTheLastKeepTheHighBound) {
  shell::NumericStops gen;
  shell::SetupNumericStops(gen, 0, 990);
  // Uses up all 100 stops, so the call after the loop is the 101st. It must not go on to 1000,
  // although the step is 10.
  for (int k = 1; k <= 100; ++k) shell::NextNumericStop(gen);
  EXPECT_EQ(shell::NextNumericStop(gen), Decimal(990));
  // The same struct is used again without being cleared, so setup has to reset the position as
  // well as the bounds.
  shell::SetupNumericStops(gen, 5, 10);  // a new setup starts over
  EXPECT_EQ(shell::NextNumericStop(gen), Decimal(5));
}

TEST(TextStops, AlphabetFollowsTheClassFlags) {
  // Setup builds the alphabet before any stop is taken, so it can be read from the struct right
  // away. The bounds play no part in it.
  auto alphabet = [](long flags) {
    shell::TextStops gen;
    shell::SetupTextStops(gen, 10, flags, 0, "A", "B");
    return gen.set;
  };
  std::string upper;
  // Collected in byte order, which is also the order the alphabet must have. The 60 letters are
  // A-Z, the 30 from 0xC0 to 0xDE without 0xD7, and 0x8A, 0x8C, 0x8E and 0x9F.
  for (int c = 1; c <= 255; ++c)
    if (rt::isUpperLetter(static_cast<unsigned char>(c))) upper.push_back(static_cast<char>(c));
  EXPECT_EQ(upper.size(), 60u);
  EXPECT_EQ(alphabet(shell::kStopUpper), upper);
  // The last character matters on its own: it is the one that pads a short high bound.
  EXPECT_EQ(static_cast<unsigned char>(alphabet(shell::kStopUpper).back()), 0xDE);
  EXPECT_EQ(alphabet(shell::kStopDigits), "0123456789");
  EXPECT_EQ(alphabet(shell::kStopPunctuation), " !\"#$%&'()*+,-./:;=?@[\\]^_`|~\xA3");
  EXPECT_EQ(alphabet(shell::kStopLower), "");  // lower case only together with upper case

  // 10 digits, 60 upper-case letters and their 60 lower-case partners make 130.
  const std::string all = alphabet(shell::kStopUpper | shell::kStopLower | shell::kStopDigits);
  EXPECT_EQ(all.size(), 130u);
  EXPECT_EQ(all.substr(0, 12), "0123456789AB");
  EXPECT_NE(all.find('z'), std::string::npos);
  EXPECT_NE(all.find('\xFF'), std::string::npos);        // y with diaeresis, partner of 0x9F
  EXPECT_EQ(all.find('\xDF'), std::string::npos);        // sharp s has no partner
  EXPECT_EQ(all.find('\xB5'), std::string::npos);        // nor has micro
  EXPECT_EQ(all.find('<'), std::string::npos);           // never in any class

  shell::TextStops gen;
  // The digit flag is passed too, to show that an override replaces the flags and does not add to
  // them.
  shell::SetupTextStops(gen, 10, shell::kStopDigits, 1, "A", "B");  // override: upper case only
  EXPECT_EQ(gen.set, upper);
}

TEST(TextStops, ExamplesAndEdges) {
  struct Case {
    const char* what;
    long length, flags;
    const char *low, *high;
    const char *first, *last;
  };
  // A stop is the common prefix of the bounds plus four characters. MORGAN and MORRIS share MOR,
  // so the first stop adds "GAN" and a blank, the last "RIS" and one 0xDE. The filler 0xDE goes
  // only into positions inside the key length: SMITHS fills a key of 6, so the rest of its last
  // stop is blank. Flags are given as numbers: 1 is upper case, 4 digits, 9 upper with lower case.
  const Case cases[] = {
      {"no common prefix", 15, 1, "BAKER", "YOUNG", "BAKE", "YOUN"},
      {"common prefix", 15, 1, "MORGAN", "MORRIS", "MORGAN ", "MORRIS\xDE"},
      {"lower-case bounds", 15, 1, "baker", "young", "BAKE", "YOUN"},
      {"lower case kept when in the set", 15, 9, "baker", "young", "bake", "youn"},
      {"short high bound padded", 15, 1, "ADAMS", "B", "ADAM", "B\xDE\xDE\xDE"},
      {"blank high bound", 5, 1, "ADAMS", "", "ADAM", "\xDE\xDE\xDE\xDE"},
      {"full-length high bound not padded", 4, 1, "ABCD", "WXYZ", "ABCD", "WXYZ"},
      {"bounds longer than the key are cut", 3, 1, "ABCDEF", "ABCXYZ", "ABC    ", "ABC    "},
      {"prefix up to the key's end", 6, 1, "SMITH", "SMITHS", "SMITH    ", "SMITHS   "},
      {"digits", 5, 4, "10000", "99999", "1000", "9999"},
  };
  for (const Case& c : cases) {
    const auto table = textTable(c.length, c.flags, c.low, c.high);
    EXPECT_EQ(table.front(), c.first) << c.what;
    EXPECT_EQ(table.back(), c.last) << c.what;
  }
}

TEST(TextStops, PrefixStandsBeforeEveryStopAndStopsNeverDecrease) {
  struct Case {
    long length, flags;
    const char *low, *high, *prefix;
    // A low stop that reads as 0 (nothing after the prefix) spells as the alphabet's
    // first character, like digit 1, so the first few stops may step back a little.
    bool ordered;
  };
  const Case cases[] = {
      {15, 1, "BAKER", "YOUNG", "", true},
      {15, 1, "MORGAN", "MORRIS", "MOR", true},
      {15, 1, "ADAMS", "B", "", true},
      {12, 7, "10 MAIN ST", "99 ZEPHYR", "", true},
      {15, 1, "\xC0LVAREZ", "\xDAMAN", "", true},  // letters beyond A-Z
      {5, 1, "ANNA", "ANNA", "ANNA", false},      // one key value
  };
  for (const Case& c : cases) {
    const auto table = textTable(c.length, c.flags, c.low, c.high);
    const std::string prefix = c.prefix;
    for (size_t k = 0; k < table.size(); ++k) {
      // The width is fixed even where the key has less room: ANNA in a key of 5 leaves one
      // position, yet four characters follow the prefix.
      ASSERT_EQ(table[k].size(), prefix.size() + 4) << c.low << " stop " << k + 1;
      ASSERT_EQ(table[k].substr(0, prefix.size()), prefix) << c.low << " stop " << k + 1;
      // Byte order of the code page; the alphabet is ascending in it.
      const auto asBytes = [](const std::string& s) {
        // As unsigned bytes 0xC0 ranks above 'Z', the order the alphabet has, whatever the sign of
        // char.
        return std::basic_string<unsigned char>(s.begin(), s.end());
      };
      if (c.ordered && k > 0) {
        EXPECT_LE(asBytes(table[k - 1]), asBytes(table[k])) << c.low << " stop " << k + 1;
      }
    }
  }
}

TEST(TextStops, MiddleStopsSpellTheBaseNumber) {
  // Digits only: base 11, "0" is digit 1 ... "9" digit 10. Low "0000" = 1*1464, high
  // "9999" = 10*1464, where 1464 = 11^3 + 11^2 + 11 + 1; step = 13176 / 99 = 133.
  shell::TextStops gen;
  shell::SetupTextStops(gen, 4, shell::kStopDigits, 0, "0000", "9999");
  EXPECT_EQ(gen.lowValue, 1464);
  // Whole-number division: 13176 / 99 is 133.09 and the fraction is dropped.
  EXPECT_EQ(gen.step, 133);
  EXPECT_EQ(shell::NextTextStop(gen), "0000");
  // 1464 + 133 = 1597 = 1*1331 + 2*121 + 2*11 + 2 -> "0111"
  EXPECT_EQ(shell::NextTextStop(gen), "0111");
  // Two stops are already taken, so this uses up the rest. Steps alone would end at 1464 + 99 *
  // 133 = 14631, nine short of "9999" at 14640, so the last stop has to come from the high bound.
  for (int k = 3; k <= 100; ++k) shell::NextTextStop(gen);
  EXPECT_EQ(shell::NextTextStop(gen), "9999");  // calls past the last keep the high stop
}

TEST(TextStops, BlanksAfterTheLastCharacterCountZero) {
  shell::TextStops gen;
  shell::SetupTextStops(gen, 10, shell::kStopUpper, 0, "AB", "ZZZZ");
  // The base is 61: 60 letters plus the value 0 for a blank. A is 1 and B is 2, and the two blanks
  // still hold their places, which gives 63 * 3721 = 234423.
  EXPECT_EQ(gen.lowValue, (1 * 61 + 2) * 61 * 61);  // "AB  " in base 61
}

TEST(TextStops, EmptyAlphabetGivesTheLowStop) {
  // Flags 0 select no characters, so there is nothing to spell a middle stop with and the low stop
  // is repeated. The high stop gets a blank, as there is no highest letter to pad with.
  const auto table = textTable(10, 0, "ABC", "XYZ");
  EXPECT_EQ(table.front(), "ABC ");
  EXPECT_EQ(table[50], "ABC ");
  EXPECT_EQ(table.back(), "XYZ ");
}

TEST(TextStops, GeneratorsAreIndependent) {
  shell::TextStops a, b;
  shell::SetupTextStops(a, 15, shell::kStopUpper, 0, "BAKER", "YOUNG");
  shell::NextTextStop(a);
  // Set up and used between two calls on a, so any position or alphabet shared by the generators
  // would spoil the second stop of a.
  shell::SetupTextStops(b, 15, shell::kStopUpper, 0, "MORGAN", "MORRIS");
  EXPECT_EQ(shell::NextTextStop(b), "MORGAN ");
  const auto expected = textTable(15, shell::kStopUpper, "BAKER", "YOUNG");
  EXPECT_EQ(shell::NextTextStop(a), expected[1]);
}

}  // namespace
