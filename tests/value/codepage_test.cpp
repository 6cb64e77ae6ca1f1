/*
 * Checks upper and lower case and the UTF-8 conversion of the Windows-1252 code page, in which a
 * character is one byte. The case functions are compared for all 256 bytes with letter sets built
 * here by hand, so the expectation does not lean on the tables under test. The conversions are
 * checked with sample pairs in both directions, then with a round trip of each byte that has a
 * character, and last with input that cannot be converted.
 */
#include "runtime/value/codepage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace rt {
namespace {

// Ends at 0xDE because 0xDF, the sharp s, has no upper-case partner. Together these are 60
// letters.
std::set<int> expectedUppers() {
  std::set<int> s{0x8A, 0x8C, 0x8E, 0x9F};
  for (int c = 'A'; c <= 'Z'; ++c) s.insert(c);
  for (int c = 0xC0; c <= 0xDE; ++c) {
    if (c != 0xD7) s.insert(c);  // the multiplication sign is no letter
  }
  return s;
}

// Valid only for members of expectedUppers. Most pairs lie 0x20 apart, such as 0xC0 and 0xE0, but
// 0x8A goes to 0x9A and 0x9F to 0xFF.
int partnerOf(int up) {
  switch (up) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return up + 0x20;
  }
}

TEST(CodePage, CaseTablesCoverExactlyTheLettersWithPartners) {
  const std::set<int> uppers = expectedUppers();
  std::set<int> lowers;
  // Derived from the upper-case set, so bytes without a partner end up in neither set and must
  // pass through both functions unchanged.
  for (int up : uppers) lowers.insert(partnerOf(up));
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would not
  // end.
  for (int c = 0; c < 256; ++c) {
    const auto ch = static_cast<unsigned char>(c);
    const bool isUp = uppers.count(c) != 0, isLow = lowers.count(c) != 0;
    EXPECT_EQ(isUpperLetter(ch), isUp) << c;
    EXPECT_EQ(isCasedLetter(ch), isUp || isLow) << c;
    if (isUp) {
      EXPECT_EQ(lowerChar(ch), partnerOf(c)) << c;
      EXPECT_EQ(upperChar(ch), ch) << c;
    } else if (isLow) {
      EXPECT_EQ(upperChar(lowerChar(ch)), upperChar(ch)) << c;
      // Going up and down again must return the same byte, for example 0xFF to 0x9F and back to
      // 0xFF.
      EXPECT_EQ(lowerChar(upperChar(ch)), ch) << c;
    } else {
      EXPECT_EQ(upperChar(ch), ch) << c;
      EXPECT_EQ(lowerChar(ch), ch) << c;
    }
  }
  EXPECT_EQ(upperChar(0xFF), 0x9F);
  EXPECT_FALSE(isCasedLetter(0xDF));  // sharp s
  EXPECT_FALSE(isCasedLetter(0xB5));  // micro sign
  // The literals are split because a hex escape takes in all hex digits that follow: "\xdfE" would
  // be read as one number.
  EXPECT_EQ(upper("m\xfcller stra\xdf" "e \xe9t\xe9 \xff"), "M\xdcLLER STRA\xdf" "E \xc9T\xc9 \x9f");
  EXPECT_EQ(lower("\xc0 LA CARTE \x8a"), "\xe0 la carte \x9a");
}

TEST(CodePage, DisplayConversion) {
  struct Case {
    std::string cp1252, utf8;
  };
  const Case cases[] = {
      {"A", "A"},
      {"\x80", "\xE2\x82\xAC"},       // euro sign
      {"\xA3", "\xC2\xA3"},           // pound sign
      {"\x9F", "\xC5\xB8"},           // Y with diaeresis
      {"\x8A", "\xC5\xA0"},           // S with caron
      {"\x99", "\xE2\x84\xA2"},       // trade mark
      {"\x85", "\xE2\x80\xA6"},       // ellipsis
      {"\xE9", "\xC3\xA9"},
      {"\xFF", "\xC3\xBF"},
      {"\xA0", "\xC2\xA0"},
      {"caf\xE9 \x93x\x94", "caf\xC3\xA9 \xE2\x80\x9Cx\xE2\x80\x9D"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toUtf8(c.cp1252), c.utf8);
    EXPECT_EQ(fromUtf8(c.utf8), c.cp1252);
  }
  // These five bytes have no character and become U+FFFD. That loses which byte it was, so the
  // round trip below has to leave them out.
  for (int undefinedByte : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
    EXPECT_EQ(toUtf8(std::string(1, static_cast<char>(undefinedByte))), "\xEF\xBF\xBD");
  }
}

TEST(CodePage, EveryDefinedByteSurvivesTheRoundTrip) {
  for (int c = 0; c < 256; ++c) {
    if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) continue;
    // Built with a count, so that byte 0 also gives a string of length one.
    const std::string one(1, static_cast<char>(c));
    EXPECT_EQ(fromUtf8(toUtf8(one)), one) << c;
  }
}

TEST(CodePage, ForeignOrBrokenUtf8BecomesQuestionMarks) {
  struct Case {
    std::string utf8, cp1252;
  };
  // A well-formed character that the code page lacks costs one mark, however many bytes it has.
  // Broken input costs one mark per bad byte: the surrogate gives three. In "\xC3\x28" only the
  // first byte is bad and "(" is kept.
  const Case cases[] = {
      {"\xE6\x97\xA5", "?"},             // a character outside the code page
      {"\xF0\x9F\x98\x80!", "?!"},       // four-byte sequence
      {"\xC3", "?"},                     // cut short
      {"\xC3\x28", "?("},                // bad continuation
      {"\xC0\xAF", "??"},                // overlong
      {"\xED\xA0\x80", "???"},           // surrogate
      {"\xFF", "?"},
      {"\xC2\x81", "?"},                 // a control the code page lacks
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fromUtf8(c.utf8), c.cp1252);
    // A mark of the caller's choosing tells them from a "?" of the text itself.
    std::string marked = c.cp1252;
    std::replace(marked.begin(), marked.end(), '?', '\x1A');
    // The added "?" also follows the cut-off "\xC3" directly and must not be swallowed as its
    // second byte.
    EXPECT_EQ(fromUtf8(c.utf8 + "?", '\x1A'), marked + "?");
    // Only the form counts here: these three are valid UTF-8 although the code page cannot show
    // them.
    EXPECT_EQ(isUtf8(c.utf8), c.utf8 == "\xE6\x97\xA5" || c.utf8 == "\xF0\x9F\x98\x80!" || c.utf8 == "\xC2\x81");
  }
  EXPECT_TRUE(isUtf8(""));
  EXPECT_TRUE(isUtf8("plain ASCII, caf\xC3\xA9 \xE2\x82\xAC \xEF\xBF\xBD"));
  EXPECT_FALSE(isUtf8("caf\xE9"));  // the code page's own byte
}

}  // namespace
}  // namespace rt
