#include "runtime/value/text.h"

#include <gtest/gtest.h>

#include <string>

namespace rt {
namespace {

TEST(Text, Trimming) {
  struct Case {
    const char* in;
    const char* clipped;
    const char* leftTrimmed;
    const char* trimmed;
  };
  const Case cases[] = {
      {"  ab c  ", "  ab c", "ab c  ", "ab c"},
      {"abc", "abc", "abc", "abc"},
      {"    ", "", "", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(clip(c.in), c.clipped);
    EXPECT_EQ(leftTrim(c.in), c.leftTrimmed);
    EXPECT_EQ(trim(c.in), c.trimmed);
    EXPECT_EQ(isBlank(c.in), std::string_view(c.trimmed).empty());
  }
  // Long fields are told blank a run at a time: a mark anywhere in them, at a run's edge
  // or at either end, is still found.
  for (const size_t width : {31u, 32u, 33u, 64u, 65u, 100u}) {
    const std::string blanks(width, ' ');
    EXPECT_TRUE(isBlank(blanks)) << width;
    for (const size_t at : {size_t{0}, size_t{31}, size_t{32}, width - 1}) {
      if (at >= width) continue;
      std::string marked = blanks;
      marked[at] = 'x';
      EXPECT_FALSE(isBlank(marked)) << width << " " << at;
    }
  }
}

TEST(Text, WidthAndRepetition) {
  EXPECT_EQ(padTo("abc", 5), "abc  ");
  EXPECT_EQ(padTo("abcdef", 4), "abcd");
  EXPECT_EQ(padTo("", 0), "");
  EXPECT_EQ(centre("ab", 5), "  ab ");  // the odd blank on the left
  EXPECT_EQ(centre("abc", 5), " abc ");
  EXPECT_EQ(centre("abcdef", 3), "abc");
  EXPECT_EQ(centre("", 3), "   ");
  EXPECT_EQ(repeatChar('-', 4), "----");
  EXPECT_EQ(repeatChar('x', 0), "");
}

TEST(Text, Comparisons) {
  struct Case {
    const char* a;
    const char* b;
    int clipped;
    int noCase;
  };
  const Case cases[] = {
      {"abc  ", "abc", 0, 0},
      {"ab", "abc", -1, -1},
      {"abc", "ABC", 1, 0},
      {"\xE9", "z", 1, 1},             // bytes compare unsigned
      {"\xC9lan", "\xE9LAN", -1, 0},   // code-page capitals
      {"a b", "a", 1, 1},              // inner blanks count
      {"", "   ", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compareClipped(c.a, c.b), c.clipped) << c.a << '|' << c.b;
    EXPECT_EQ(compareClipped(c.b, c.a), -c.clipped) << c.a << '|' << c.b;
    EXPECT_EQ(compareNoCase(c.a, c.b), c.noCase) << c.a << '|' << c.b;
  }
}

}  // namespace
}  // namespace rt
