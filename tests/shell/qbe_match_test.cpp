// The match types, their marks, the evaluators and the positioning of a key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/file/data_file.h"
#include "runtime/value/date.h"
#include "shell/qbe.h"
#include "tests/shell/qbe_fixture.h"

namespace {

using rt::Decimal;
using namespace shell;

// Match types are plain integers from 0 up to kMatchTypes, and the tables here are indexed by that
// number, so renumbering a type means reordering both the marks and the columns of the offered
// strings.
TEST(QbeTypes, NamesMarksAndWhatEachKindOffers) {
  EXPECT_EQ(MatchTypeName(LOC_MATCHTYPE_IGNOREFIELD), "LOC:MATCHTYPE:IGNOREFIELD");
  EXPECT_EQ(MatchTypeName(LOC_MATCHTYPE_EQYRMTH), "LOC:MATCHTYPE:EQYRMTH");
  // 18 is one past the last type, and a number outside the range gives an empty name instead of
  // failing.
  EXPECT_EQ(MatchTypeName(18), "");
  // The position in this array is the type's number. The loop below reads kMatchTypes entries, so
  // the array must grow with that constant or the loop reads past its end. The escaped values are
  // single bytes above the ASCII range; written as UTF-8 characters they would become several
  // bytes and no longer compare equal.
  const std::string marks[] = {"",     "=",    "\xB9", ">",    "<", "\xB3", "\xA3", "\xAB", "\xE0",
                               "\xAE", "\xAC", "\xD9", "\xDA", "m", "d",    "y",    "M",    "Y"};
  for (int t = 0; t < kMatchTypes; ++t) EXPECT_EQ(MatchTypeCaption(t), marks[t]) << t;
  // A negative type gives the same empty caption as type 0, so an empty caption alone does not
  // tell the two apart.
  EXPECT_EQ(MatchTypeCaption(-1), "");
  EXPECT_EQ(MatchMarkFont(LOC_MATCHTYPE_NOTEQUALS).name, "Symbol");
  EXPECT_EQ(MatchMarkFont(LOC_MATCHTYPE_EQMTH).name, "System");  // "m" reads as a letter

  struct Case {
    int kind;
    std::string offered;  // one character per type 0..17
  };
  // Ones mark what a kind offers. A number gets types 0 to 8 only, while a date gets those and the
  // five date parts, 13 to 17. A kind that is not known, such as 0 or 42, is offered everything
  // rather than nothing.
  const Case cases[] = {
      {kKindString, "111111111111100000"}, {kKindNumber, "111111111000000000"},
      {kKindPicture, "111111111110000000"}, {kKindDate, "111111111000011111"},
      {kKindText, "111000000111100000"},   {kKindCheck, "111000000000000000"},
      {kKindOption, "111000000000000000"}, {0, "111111111111111111"},
      {42, "111111111111111111"},
  };
  // The answers are collected into one string before comparing, so a failure shows the whole row
  // for the kind. It also catches a changed kMatchTypes, because the lengths would then differ.
  for (const Case& c : cases) {
    std::string got;
    for (int t = 0; t < kMatchTypes; ++t) got += MatchTypeOffered(c.kind, t) ? '1' : '0';
    EXPECT_EQ(got, c.offered) << "kind " << c.kind;
  }
}

// The upper limit matters only to the two range types; the other rows pass an empty one.
TEST(QbeMatchText, TableOfCases) {
  struct Case {
    int type;
    const char* field;
    const char* criterion;
    const char* upper;
    bool match;
  };
  // Order comparisons take the whole text, but ranges cut the field to the length of each limit.
  // "Mo" is therefore not less than or equal to "M", while "Dodd" is inside B to D because only
  // its "D" is compared with the upper limit. Trailing blanks of a criterion are dropped before
  // searching, so "ON " is found in "Jones", and an empty criterion is contained in any text. A
  // type without meaning for texts, or an unknown one such as 99, matches, so it never excludes a
  // record.
  const Case cases[] = {
      // A leading blank: equal, and therefore not unequal.
      {LOC_MATCHTYPE_EQUALS, " JONES", "JONES", "", true},
      {LOC_MATCHTYPE_NOTEQUALS, " JONES", "JONES", "", false},
      {LOC_MATCHTYPE_EQUALS, "Jones     ", "JONES", "", true},  // case and trailing blanks do not count
      {LOC_MATCHTYPE_EQUALS, "Jones", "jones", "", true},       // a criterion in small letters too
      {LOC_MATCHTYPE_EQUALS, "Jonesy", "JONES", "", false},
      {LOC_MATCHTYPE_NOTEQUALS, "Jonesy", "JONES", "", true},
      {LOC_MATCHTYPE_MORETHAN, "Smith", "M", "", true},
      {LOC_MATCHTYPE_MORETHAN, "M", "M", "", false},
      {LOC_MATCHTYPE_LESSTHAN, "Adams", "M", "", true},
      {LOC_MATCHTYPE_MOREOREQUAL, "M   ", "M", "", true},
      {LOC_MATCHTYPE_LESSOREQUAL, "Mo", "M", "", false},
      // Begins with: leading blanks removed, as many characters as the criterion has.
      {LOC_MATCHTYPE_BEGINSWITH, "Jones", "JO", "", true},
      {LOC_MATCHTYPE_BEGINSWITH, "jolly", "JO", "", true},
      {LOC_MATCHTYPE_BEGINSWITH, "  Jo", "JO", "", true},
      {LOC_MATCHTYPE_BEGINSWITH, "J", "JO", "", false},
      {LOC_MATCHTYPE_BEGINSWITH, "Ajo", "JO", "", false},
      {LOC_MATCHTYPE_ENDSWITH, "Jones     ", "ES", "", true},
      {LOC_MATCHTYPE_ENDSWITH, "Jonas", "ES", "", false},
      {LOC_MATCHTYPE_ENDSWITH, "S", "ES", "", false},
      // Ranges compare the field's first letters, as many as each limit has.
      {LOC_MATCHTYPE_INSIDERANGE, "Baker", "B", "D", true},
      {LOC_MATCHTYPE_INSIDERANGE, "Dodd", "B", "D", true},
      {LOC_MATCHTYPE_INSIDERANGE, "Evans", "B", "D", false},
      {LOC_MATCHTYPE_INSIDERANGE, "Adams", "B", "D", false},
      {LOC_MATCHTYPE_INSIDERANGE, "Dodd", "B", "d", true},    // an upper limit typed in small letters
      {LOC_MATCHTYPE_INSIDERANGE, "Evans", "B", "d", false},
      {LOC_MATCHTYPE_OUTSIDERANGE, "Evans", "B", "D", true},
      {LOC_MATCHTYPE_OUTSIDERANGE, "Adams", "B", "D", true},
      {LOC_MATCHTYPE_OUTSIDERANGE, "Dodd", "B", "D", false},
      {LOC_MATCHTYPE_OUTSIDERANGE, "evans", "b", "d", true},
      {LOC_MATCHTYPE_CONTAINS, "Jones", "ON ", "", true},
      {LOC_MATCHTYPE_CONTAINS, "Jones", "", "", true},
      {LOC_MATCHTYPE_NOTCONTAINS, "Jones", "ON", "", false},
      {LOC_MATCHTYPE_NOTCONTAINS, "Jones", "AN", "", true},
      {LOC_MATCHTYPE_IGNOREFIELD, "Jones", "XYZ", "", true},
      {LOC_MATCHTYPE_EQMTH, "Jones", "XYZ", "", true},  // no meaning for texts
      {99, "Jones", "XYZ", "", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchText(c.type, c.field, c.criterion, c.upper), c.match)
        << "type " << c.type << " \"" << c.field << "\" \"" << c.criterion << "\" \"" << c.upper << "\"";
}

TEST(QbeMatchNumber, TableOfCases) {
  // A default value fills the upper limit where the type does not use one, and as the field of a
  // date comparison it stands for a missing date.
  const Decimal none;
  const auto d = [](const char* text) { return Decimal::read(text); };
  // Dates go through the same evaluator as numbers, so a day number is wrapped in a Decimal here.
  const auto day = [](int m, int dd, int y) { return Decimal(rt::makeDate(m, dd, y)); };
  struct Case {
    int type;
    Decimal field, criterion, upper;
    bool match;
  };
  const Decimal march15 = day(3, 15, 1990);
  // Both limits of a range belong to it, so 10 and 20 are inside 10 to 20. Begins with divides
  // field and criterion by the scale and compares the whole parts: 5551234567 and 5550000000 over
  // 10000000 both give 555, while 5561234567 gives 556. Ends with compares as many final digits as
  // the criterion has, so 12345 ends with 45 and with 345, but 5 is too short to end with 45. A
  // value that is no valid date matches no month, whether it is missing or far too large.
  const Case cases[] = {
      {LOC_MATCHTYPE_EQUALS, d("25"), d("25.00"), none, true},
      {LOC_MATCHTYPE_EQUALS, d("25"), d("25.01"), none, false},
      {LOC_MATCHTYPE_NOTEQUALS, d("25"), d("25.01"), none, true},
      {LOC_MATCHTYPE_NOTEQUALS, d("0"), d("0"), none, false},
      {LOC_MATCHTYPE_MORETHAN, d("25.01"), d("25"), none, true},
      {LOC_MATCHTYPE_MORETHAN, d("25"), d("25"), none, false},
      {LOC_MATCHTYPE_LESSTHAN, d("-1"), d("0"), none, true},
      {LOC_MATCHTYPE_MOREOREQUAL, d("25"), d("25"), none, true},
      {LOC_MATCHTYPE_LESSOREQUAL, d("25.001"), d("25"), none, false},
      {LOC_MATCHTYPE_INSIDERANGE, d("10"), d("10"), d("20"), true},
      {LOC_MATCHTYPE_INSIDERANGE, d("20"), d("10"), d("20"), true},
      {LOC_MATCHTYPE_INSIDERANGE, d("20.5"), d("10"), d("20"), false},
      {LOC_MATCHTYPE_OUTSIDERANGE, d("9.99"), d("10"), d("20"), true},
      {LOC_MATCHTYPE_OUTSIDERANGE, d("15"), d("10"), d("20"), false},
      // Begins with: the upper limit is the scale of the leading part.
      {LOC_MATCHTYPE_BEGINSWITH, d("5551234567"), d("5550000000"), d("10000000"), true},
      {LOC_MATCHTYPE_BEGINSWITH, d("5561234567"), d("5550000000"), d("10000000"), false},
      // No scale: both sides divide by 0, which gives 0, and everything matches.
      {LOC_MATCHTYPE_BEGINSWITH, d("5561234567"), d("555"), d("0"), true},
      {LOC_MATCHTYPE_ENDSWITH, d("12345"), d("45"), none, true},
      {LOC_MATCHTYPE_ENDSWITH, d("12345"), d("345"), none, true},
      {LOC_MATCHTYPE_ENDSWITH, d("12345"), d("44"), none, false},
      {LOC_MATCHTYPE_ENDSWITH, d("5"), d("45"), none, false},
      {LOC_MATCHTYPE_ENDSWITH, d("12.5"), d("2.5"), none, true},
      // Dates as day numbers: parts of the date.
      {LOC_MATCHTYPE_EQMTH, day(3, 2, 2005), march15, none, true},
      {LOC_MATCHTYPE_EQMTH, day(3, 31, 1801), march15, none, true},
      {LOC_MATCHTYPE_EQMTH, day(4, 15, 1990), march15, none, false},
      {LOC_MATCHTYPE_EQMTH, none, march15, none, false},  // no date
      {LOC_MATCHTYPE_EQDAY, day(7, 15, 2020), march15, none, true},
      {LOC_MATCHTYPE_EQDAY, day(3, 16, 1990), march15, none, false},
      {LOC_MATCHTYPE_EQYEAR, day(12, 31, 1990), march15, none, true},
      {LOC_MATCHTYPE_EQYEAR, day(1, 1, 1991), march15, none, false},
      {LOC_MATCHTYPE_EQMTHDAY, day(3, 15, 2024), march15, none, true},
      {LOC_MATCHTYPE_EQMTHDAY, day(3, 16, 1990), march15, none, false},
      {LOC_MATCHTYPE_EQMTHDAY, day(4, 15, 1990), march15, none, false},
      {LOC_MATCHTYPE_EQYRMTH, day(3, 1, 1990), march15, none, true},
      {LOC_MATCHTYPE_EQYRMTH, day(3, 15, 1991), march15, none, false},
      {LOC_MATCHTYPE_EQMTH, march15 + Decimal::read("0.75"), march15, none, true},  // cut to whole days
      {LOC_MATCHTYPE_EQMTH, d("99999999999999"), march15, none, false},              // beyond any date
      {LOC_MATCHTYPE_IGNOREFIELD, d("1"), d("2"), none, true},
      {LOC_MATCHTYPE_CONTAINS, d("1"), d("2"), none, true},  // no meaning for numbers
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchNumber(c.type, c.field, c.criterion, c.upper), c.match)
        << "type " << c.type << " " << c.field.plain() << " " << c.criterion.plain() << " " << c.upper.plain();
}

// Equality allows a difference relative to the size of the values, so the same gap of 1 can be
// ignored between huge numbers and count between smaller ones.
TEST(QbeMatchNumber, EqualWithinFiftyBinaryOrdersOfTheLarger) {
  const auto d = [](const char* text) { return Decimal::read(text); };
  // 2^-50 of 10^20 is about 88818: a difference of 1 does not count, one of 10^6 does.
  EXPECT_TRUE(NearlyEqual(d("100000000000000000000"), d("100000000000000000001")));
  // A million is well above the tolerance of about 88818 at this size.
  EXPECT_FALSE(NearlyEqual(d("100000000000000000000"), d("100000000000001000000")));
  EXPECT_TRUE(MatchNumber(LOC_MATCHTYPE_EQUALS, d("100000000000000000001"), d("100000000000000000000"), {}));
  EXPECT_FALSE(MatchNumber(LOC_MATCHTYPE_NOTEQUALS, d("100000000000000000001"), d("100000000000000000000"), {}));
  // Against 0, which counts as 1, the smallest step of a field is a difference.
  EXPECT_FALSE(NearlyEqual(d("0"), d("0.000000000000001")));
  // The tolerance against 0 is 2^-50, about 8.9e-16, so the step of 1e-15 tested above lies just
  // outside it, while a difference of nothing lies within.
  EXPECT_TRUE(NearlyEqual(d("0"), d("0")));
  // At 10^10 the tolerance is only about 0.000009, so a difference of 1 counts.
  EXPECT_FALSE(NearlyEqual(d("10000000000"), d("10000000001")));
  // The tolerance must come from the magnitude: taken from a signed -5 it would be negative, and
  // even equal values would fail.
  EXPECT_TRUE(NearlyEqual(d("-5"), d("-5.0")));
}

// MatchOther takes no upper limit, so the range types have no rows here. Case and trailing blanks
// are ignored as in MatchText, but leading blanks count: " call back" does not begin with "CALL",
// although MatchText accepts "  Jo" for "JO".
TEST(QbeMatchOther, MemoTableOfCases) {
  struct Case {
    int type;
    const char* memo;
    const char* criterion;
    bool match;
  };
  const Case cases[] = {
      {LOC_MATCHTYPE_CONTAINS, "call back Tuesday", "BACK", true},
      {LOC_MATCHTYPE_ENDSWITH, "call back Tuesday", "TUESDAY", true},
      {LOC_MATCHTYPE_ENDSWITH, "call back Tuesday   ", "TUESDAY  ", true},
      {LOC_MATCHTYPE_ENDSWITH, "call back Tuesday", "MONDAY", false},
      {LOC_MATCHTYPE_BEGINSWITH, "call back Tuesday", "CALL", true},
      {LOC_MATCHTYPE_BEGINSWITH, "call back Tuesday", "BACK", false},
      {LOC_MATCHTYPE_BEGINSWITH, " call back", "CALL", false},  // a memo keeps its leading blanks
      {LOC_MATCHTYPE_NOTCONTAINS, "call back Tuesday", "FRIDAY", true},
      {LOC_MATCHTYPE_NOTCONTAINS, "call back Tuesday", "back", false},
      {LOC_MATCHTYPE_EQUALS, "call back", "CALL BACK", true},
      {LOC_MATCHTYPE_NOTEQUALS, "call back", "CALL BACK", false},
      {LOC_MATCHTYPE_IGNOREFIELD, "", "X", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchOther(c.type, c.memo, c.criterion), c.match) << c.type << " \"" << c.memo << "\" " << c.criterion;
}

// PositionSearchKey over a keyed file: where the scan starts and what it records as the
// stop field.
class QbePosition : public qbe_fixture::QbeTest {
 protected:
  // The base SetUp must run first, because it makes the fresh temporary folder the current one
  // before the file is created.
  void SetUp() override {
    QbeTest::SetUp();
    ASSERT_TRUE(file.create());
    ASSERT_TRUE(file.open());
    for (const char* name : {"Adams", "Baker", "Dodd", "Evans"}) add(name, rt::makeDate(3, 15, 1990));
    // These three dates surround the starts of a year and a month. In birth date order Hill, on
    // the last day of 1990, comes just before Farmer, and Farmer, on the last day of February,
    // just before Gray on 1 March. A start that is one day off would therefore read a different
    // name first.
    add("Farmer", rt::makeDate(2, 28, 1991));
    add("Gray", rt::makeDate(3, 1, 1991));
    add("Hill", rt::makeDate(12, 31, 1990));
  }
  // Clearing the record first keeps values of the previous contact out of this one.
  void add(const char* name, rt::DayNumber born) {
    file.rec.clear();
    file.rec.setString(qbe_fixture::CON_NAME, name);
    file.rec.setInt(qbe_fixture::CON_BORN, born);
    ASSERT_TRUE(file.add());
  }
  // Reads onward from wherever the file was last positioned, and replaces the contents of
  // file.rec, so anything to be checked in the record must be checked before this call.
  std::string nextName() { return file.next() ? file.rec.getText(qbe_fixture::CON_NAME) : "(end)"; }
  // Its record buffer carries the criterion into PositionSearchKey and later receives the records
  // read, which is why the tests set the criterion again for each case.
  rt::DataFile file{qbe_fixture::CONTACTS};
};

TEST_F(QbePosition, StartAndStopFieldByMatchType) {
  using qbe_fixture::CON_KEYNAME;
  using qbe_fixture::CON_NAME;
  struct Case {
    int type;
    const char* first;  // the first record the scan reads
    // Either the field number passed in, 7, when the scan can end once that field leaves the
    // matching part of the key, or 0 when it runs to the end of the file.
    int stop;
  };
  // More than starts at "Dodd" itself, which does not match, so the start is only a lower bound
  // and each record still has to be evaluated. Less than starts at the first record and relies on
  // the stop field to end the scan.
  const Case cases[] = {
      {LOC_MATCHTYPE_EQUALS, "Dodd", 7},     {LOC_MATCHTYPE_INSIDERANGE, "Dodd", 7},
      {LOC_MATCHTYPE_BEGINSWITH, "Dodd", 7}, {LOC_MATCHTYPE_MORETHAN, "Dodd", 0},
      {LOC_MATCHTYPE_MOREOREQUAL, "Dodd", 0}, {LOC_MATCHTYPE_LESSTHAN, "Adams", 7},
      {LOC_MATCHTYPE_LESSOREQUAL, "Adams", 7},
  };
  for (const Case& c : cases) {
    file.rec.clear();
    file.rec.setString(CON_NAME, "dodd");  // keys ignore case
    // -1 is neither of the expected results, so it shows whether the function wrote a stop field
    // at all.
    int stop = -1;
    ASSERT_TRUE(PositionSearchKey(file, CON_KEYNAME, CON_NAME, c.type, 7, stop)) << c.type;
    EXPECT_EQ(stop, c.stop) << c.type;
    EXPECT_EQ(nextName(), c.first) << c.type;
  }
  // Matches for these types are not one run of neighbouring keys: March, for example, recurs in
  // every year. The function then returns false and leaves the stop field untouched.
  for (int type : {LOC_MATCHTYPE_IGNOREFIELD, LOC_MATCHTYPE_NOTEQUALS, LOC_MATCHTYPE_OUTSIDERANGE,
                   LOC_MATCHTYPE_ENDSWITH, LOC_MATCHTYPE_CONTAINS, LOC_MATCHTYPE_NOTCONTAINS, LOC_MATCHTYPE_EQMTH,
                   LOC_MATCHTYPE_EQDAY, LOC_MATCHTYPE_EQMTHDAY}) {
    int stop = -1;
    EXPECT_FALSE(PositionSearchKey(file, CON_KEYNAME, CON_NAME, type, 7, stop)) << type;
    EXPECT_EQ(stop, -1) << type;
  }
}

TEST_F(QbePosition, YearAndMonthStartAtTheirFirstDayAndKeepTheCriterion) {
  using qbe_fixture::CON_BORN;
  using qbe_fixture::CON_KEYBORN;
  // This date lies after every birth date in the file. Positioning at the criterion itself would
  // find no record, so the expected names appear only if the scan starts at 1 January or 1 March
  // 1991.
  const rt::DayNumber criterion = rt::makeDate(3, 20, 1991);
  struct Case {
    int type;
    const char* first;
  };
  for (const Case& c : {Case{LOC_MATCHTYPE_EQYEAR, "Farmer"}, Case{LOC_MATCHTYPE_EQYRMTH, "Gray"}}) {
    file.rec.clear();
    file.rec.setInt(CON_BORN, criterion);
    int stop = 0;
    ASSERT_TRUE(PositionSearchKey(file, CON_KEYBORN, CON_BORN, c.type, 9, stop));
    EXPECT_EQ(stop, 9);
    // Checked before nextName, which overwrites the record. The first day serves only for
    // positioning and must not remain in the buffer.
    EXPECT_EQ(file.rec.getInt(CON_BORN), criterion);  // the user's criterion, not the 1st
    EXPECT_EQ(nextName(), c.first) << c.type;
  }
}

}  // namespace
