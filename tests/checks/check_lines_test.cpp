// The texts every check print builds: the MICR line as text and as placed for the bank,
// the city-state-zip line and the drafts-left countdown.
#include <gtest/gtest.h>

#include "checks/check_lines.h"

namespace testing_checks {
namespace {

using checks::MicrValues;

struct MicrCase {
  const char* name;
  MicrValues values;
  const char* line;        // MicrLine, trailing blanks left out
  const char* positioned;  // the positioned line, nullptr when it cannot be printed
};

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class MicrLines : public testing::TestWithParam<MicrCase> {};

TEST_P(MicrLines, AreBuiltFromTheFiveValues) {
  const MicrCase& c = GetParam();
  const std::string line = checks::MicrLine(c.values);
  EXPECT_EQ(line.size(), 70u);
  EXPECT_EQ(trimmed(line), c.line);
  const auto positioned = checks::PositionedMicrLine(c.values);
  if (!c.positioned) {
    EXPECT_FALSE(positioned.has_value());
    return;
  }
  ASSERT_TRUE(positioned.has_value());
  EXPECT_EQ(*positioned, c.positioned);
  // Position n is the n-th character from the end: the transit field in 33-43, the
  // on-us symbol in 14, 1-13 and 44 blank, the check number's last symbol in 45.
  const std::string& p = *positioned;
  auto atPosition = [&p](size_t n) { return p[p.size() - n]; };
  EXPECT_EQ(atPosition(14), c.values.onUs[0]);
  EXPECT_EQ(atPosition(33), c.values.transitSymbol[0]);
  EXPECT_EQ(atPosition(43), c.values.transitSymbol[0]);
  EXPECT_EQ(atPosition(44), ' ');
  EXPECT_EQ(atPosition(45), c.values.onUs[0]);
  EXPECT_EQ(p.substr(p.size() - 13), std::string(13, ' '));
}

const std::string kPad13(13, ' ');

INSTANTIATE_TEST_SUITE_P(
    Checks, MicrLines,
    testing::Values(
        MicrCase{"Typical", {"C", "1001      ", "A", "123456789", "445566              "},
                 "C1001C A123456789A 445566C",
                 "C1001C A123456789A            445566C             "},
        // The longest of each: 46 characters of text; on paper the account reaches 32.
        MicrCase{"Longest", {"C", "1234567890", "A", "123456789", "123456789012345678  "},
                 "C1234567890C A123456789A 123456789012345678C",
                 "C1234567890C A123456789A123456789012345678C             "},
        MicrCase{"TwentyCharacterAccount", {"C", "1234567890", "A", "123456789", "12345678901234567890"},
                 "C1234567890C A123456789A 12345678901234567890C", nullptr},
        // A short transit keeps its blanks before the closing symbol; numbers are trimmed.
        MicrCase{"ShortTransit", {"C", "77        ", "A", "123456   ", "9                   "},
                 "C77C A123456   A 9C",
                 "C77C A123456   A                 9C             "},
        MicrCase{"BlankCheckNumber", {"C", "          ", "A", "123456789", "445566              "},
                 "CC A123456789A 445566C",
                 "CC A123456789A            445566C             "},
        // Other symbols typed into the form are kept as typed.
        MicrCase{"OwnSymbols", {"c", "5", "a", "111000025", "42"}, "c5c a111000025a 42c",
                 "c5c a111000025a                42c             "}),
    [](const testing::TestParamInfo<MicrCase>& i) { return i.param.name; });

TEST(CityStateZipLine, JoinsTrimsAndCutsAtThirty) {
  const struct {
    const char* city;
    const char* state;
    const char* zip;
    const char* line;
  } cases[] = {
      {"Springfield    ", "IL", "62701       ", "Springfield, IL 62701"},
      {"Fifteen Letters", "NY", "123456789012", "Fifteen Letters, NY 1234567890"},  // ten of the zip
      {"               ", "  ", "            ", ","},
      {"Ely", "M", "5", "Ely, M  5"},
  };
  for (const auto& c : cases) {
    const std::string line = checks::CityStateZipLine(c.city, c.state, c.zip);
    EXPECT_EQ(line.size(), 30u) << c.city;
    EXPECT_EQ(trimmed(line), c.line) << c.city;
  }
}

TEST(DraftsLeft, CountDownByOneWhenTheyReadAsANumberOtherThanZero) {
  const struct {
    const char* before;
    const char* after;
  } cases[] = {{"12", "11"}, {"1", "0"},       {"0", "0"},         {"", ""},          {"   ", "   "},
               {"abc", "abc"}, {"-3", "-4"},   {"2.5", "1.5"},     {"  7 left", "6"}, {"0.00", "0.00"},
               {"1000", "999"}};
  for (const auto& c : cases) EXPECT_EQ(checks::countedDown(c.before), c.after) << '"' << c.before << '"';
}

}  // namespace
}  // namespace testing_checks
