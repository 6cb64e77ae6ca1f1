#include "runtime/value/picture.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/value/record.h"

namespace rt {
namespace {

// ---- Parsing ------------------------------------------------------------------------

struct ParseCase {
  const char* picture;
  PictureKind kind;
  bool valid;
  int width;
  int places = 0;
};

TEST(PictureParse, KindsWidthsAndUnknownTexts) {
  const ParseCase cases[] = {
      {"@s15", PictureKind::Text, true, 15},
      {"@S1000", PictureKind::Text, true, 1000},
      {"S40", PictureKind::Text, true, 40},  // entry picture without "@"
      {"s20", PictureKind::Text, true, 20},
      {"@s12b", PictureKind::Text, true, 12},
      {"@s15   ", PictureKind::Text, true, 15},
      {"@n$*10.2", PictureKind::Number, true, 10, 2},
      {"@N30.9", PictureKind::Number, true, 30, 9},
      {"@n-13", PictureKind::Number, true, 13, 0},
      {"@n_7.0", PictureKind::Number, true, 7, 0},
      {"@D1", PictureKind::Date, true, 8},
      {"@d4", PictureKind::Date, true, 18},
      {"@P(###)-###-####P", PictureKind::Pattern, true, 14},
      {"@p##:##p", PictureKind::Pattern, true, 5},
      {"@P###Pb", PictureKind::Pattern, true, 3},
      // Not pictures: taken as a text of no width, never an error.
      {"", PictureKind::Text, false, 0},
      {"@", PictureKind::Text, false, 0},
      {"@x12", PictureKind::Text, false, 0},
      {"@s", PictureKind::Text, false, 0},
      {"@s99999999999", PictureKind::Text, false, 0},
      {"@n10.2xyz", PictureKind::Text, false, 0},
      {"@n10.99", PictureKind::Text, false, 0},
      {"@d9", PictureKind::Text, false, 0},
      {"@P###", PictureKind::Text, false, 0},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.picture);
    Picture p = Picture::parse(c.picture);
    EXPECT_EQ(p.kind(), c.kind);
    EXPECT_EQ(p.valid(), c.valid);
    EXPECT_EQ(p.width(), c.width);
    EXPECT_EQ(p.places(), c.places);
  }
}

// ---- Formatting -----------------------------------------------------------------------

struct FormatCase {
  const char* picture;
  const char* value;
  const char* expected;
  bool textValue = false;  // the value is a text (a text field) rather than a number
};

TEST(PictureFormat, EveryPictureOfTheProgram) {
  const FormatCase cases[] = {
      // Texts: cut or padded to the width.
      {"@s5", "abc", "abc  ", true},
      {"@S5", "abcdefg", "abcde", true},
      {"S4", "Rec#", "Rec#", true},
      {"@s12b", "   ", "", true},
      {"@s12b", "555-1212", "555-1212    ", true},
      {"@x", "unknown picture", "unknown picture", true},
      {"@s8", "-12.5", "-12.5   "},  // a number through a text picture: its plain form
      // Small integers, rounding half up, overflow as a row of "#".
      {"@n2", "5", " 5"},
      {"@n2", "99", "99"},
      {"@n2", "100", "##"},
      {"@n2", "-5", "-5"},
      {"@n2", "-10", "##"},
      {"@n2", "0", " 0"},
      {"@n2.0", "7.5", " 8"},
      {"@n3", "2.49", "  2"},
      {"@N3", "123", "123"},
      {"@n4", "12.50", "  13"},
      {"@n4", "1000", "1000"},  // grouped form too wide: shown ungrouped
      {"@n4", "99999", "####"},
      {"@N4", "0", "   0"},
      {"@n4b", "0", ""},
      {"@n4b", "0.4", ""},
      {"@n4b", "3", "   3"},
      // Grouping unless "_".
      {"@n-13", "123456", "      123,456"},
      {"@n-13", "-42", "          -42"},
      {"@n-15.0", "8005551212", "  8,005,551,212"},
      {"@n_7.0", "1234567", "1234567"},
      {"@n_7.0", "12", "     12"},
      {"@n_8", "12345678", "12345678"},
      {"@n_8", "123456789", "########"},
      // Places.
      {"@n7.5", "0.065", "0.06500"},
      {"@n7.5", "0.123456", "0.12346"},
      {"@n7.5", "-0.5", "-.50000"},  // leading zero dropped to fit
      {"@n7.5", "12.5", "#######"},
      {"@n-5.3", "0.0655", "0.066"},
      {"@n-5.3", "-0.065", "-.065"},
      {"@N30.9", "1234567.123456789", "           1,234,567.123456789"},
      {"@n-10.2", "1234.5", "  1,234.50"},
      {"@n-10.2", "-1234.5", " -1,234.50"},
      {"@n-10.2", "0", "      0.00"},
      {"@n-10.2", "-0.004", "      0.00"},
      {"@n-10.2", "-0.005", "     -0.01"},
      {"@n-10.2", "1234567.89", "1234567.89"},
      {"@n-10.2", "12345678.9", "##########"},
      {"@n-7.2", "-99.99", " -99.99"},
      {"@n-7.2", "-9999.99", "#######"},
      // Currency: "$" directly before the digits, after any sign.
      {"@n$10.2", "1234.5", " $1,234.50"},
      {"@n$10.2", "-12", "   -$12.00"},  // no "-" in the picture, the minus still shows
      {"@n$-10.2", "-1234.5", "-$1,234.50"},
      {"@n$7.2", "12.34", " $12.34"},
      {"@n$8.2", "1234.56", "$1234.56"},
      {"@n$*10.2", "1234.5", "*$1,234.50"},
      {"@n$*10.2", "5", "*****$5.00"},
      {"@n$*10.2", "0", "*****$0.00"},
      {"@n$*10.2", "99999.99", "$99,999.99"},
      {"@n$*10.2", "-99999.99", "-$99999.99"},
      {"@n$*10.2", "1234567", "##########"},
      // Zero fill goes after the sign and "$"; no width means as wide as needed.
      {"@n$08.2", "12.5", "$0012.50"},
      {"@n$08.2", "-12.5", "-$012.50"},
      {"@n.2", "1234.5", "1,234.50"},
      // No width: as wide as the value, its sign and "$" first.
      {"@n$-.2", "-1234567.891", "-$1,234,567.89"},
      {"@n_$", "-1234567", "-$1234567"},
      {"@n.0", "0.5", "1"},
      {"@nb", "-0.4", ""},  // rounds to zero
      {"@n06", "-42", "-00042"},  // zero fill: no grouping, zeros after the sign
      {"@n*6.1", "-4.25", "**-4.3"},
      // Beyond 64 bits, and the most places a picture takes.
      {"@n", "123456789012345678901234567890", "123,456,789,012,345,678,901,234,567,890"},
      {"@n-32", "-1234567890123456789012345678901", "-1234567890123456789012345678901"},
      {"@n20.15", "0.5", "   0.500000000000000"},
      {"@n17.15", "-0.000000000000001", "-.000000000000001"},  // leading zero dropped to fit
      {"@n17.15", "-1.000000000000001", "#################"},
      // Numbers held as text (amounts, counts and day numbers in text fields).
      {"@n-10.2", "12.5", "     12.50", true},
      {"@n-10.2", "", "      0.00", true},
      {"@N3", "  7", "  7", true},
      // Patterns: a number zero-padded, a text's digits right-aligned.
      {"@P###-###-####Pb", "8005551212", "800-555-1212"},
      {"@P###-###-####Pb", "0", ""},
      {"@P###-###-####P", "0", "000-000-0000"},
      {"@P###-###-####P", "5551212", "000-555-1212"},
      {"@P###-###-####P", "12345678901", "############"},
      {"@P###P", "-5", "###"},
      {"@P(###)-###-####P", "800.555.1212", "(800)-555-1212", true},
      {"@P(###)-###-####P", "", "(   )-   -    ", true},
      {"@P###-###-####P", "800-555-1212", "800-555-1212", true},
      {"@P##:##P", "0930", "09:30", true},
      {"@P##:##P", "930", " 9:30", true},
      {"@P###P", "12", " 12", true},
      {"@P###Pb", "   ", "", true},
      {"@P###Pb", "7", "  7", true},
      {"@P###Pb", "0  ", "", true},  // an extension of 0 prints blank, as the number would
      {"@P###Pb", "000", "", true},
      {"@P###P", "0", "  0", true},
      // Digits standing in the pattern itself are literals: they neither take a digit nor
      // count against a blank-when-zero value.
      {"@P1-###P", "7", "1-  7", true},
      {"@P1-###Pb", "0", "", true},
      {"@P1-###Pb", "x1y2", "1- 12", true},
      {"@P##P", "1 2 3", "##", true},
      {"@P##Pb", "0 0 0", "", true},
      {"@P1-###P", "42", "1-042"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " <- \"" + c.value + "\"");
    Picture p = Picture::parse(c.picture);
    std::string got = c.textValue ? formatValue(p, std::string_view(c.value))
                                  : formatValue(p, Decimal::read(c.value));
    EXPECT_EQ(got, c.expected);
  }
}

TEST(PictureFormat, TextMayStayWholeWhenAsked) {
  Picture p = Picture::parse("@S15");
  EXPECT_EQ(formatText(p, "0123456789ABCDEFGHIJ", true), "0123456789ABCDE");
  EXPECT_EQ(formatText(p, "0123456789ABCDEFGHIJ", false), "0123456789ABCDEFGHIJ");
  EXPECT_EQ(formatText(p, "short", false), "short          ");
}

// ---- Deformatting ---------------------------------------------------------------------

struct DeformatCase {
  const char* picture;
  const char* display;
  const char* stored;
};

TEST(PictureDeformat, DisplayBackToStoredText) {
  const DeformatCase cases[] = {
      {"@n$*10.2", "*$1,234.50", "1234.5"},
      {"@n$-10.2", "-$1,234.50", "-1234.5"},
      {"@n-10.2", "(12.50)", "-12.5"},
      {"@n-10.2", "12.50-", "-12.5"},
      {"@n-10.2", " -1,234.567", "-1234.57"},
      {"@n-10.2", "+3", "3"},
      {"@n-10.2", "$12", "12"},
      {"@n-10.2", "", "0"},
      {"@n-10.2", "abc", "0"},
      {"@n-10.2", "--5", "0"},
      {"@n-10.2", "12abc", "12"},
      {"@n4", "12.5", "13"},
      {"@N30.9", "1.5e3", "1500"},
      {"@N3", "007", "7"},
      {"@s5", "hello world", "hello world"},
      {"@x", " as typed ", " as typed "},
      {"@P###-###-####P", "800-555-1212", "8005551212"},
      {"@P###-###-####P", "8005551212", "8005551212"},
      {"@P(###)-###-####P", "(800) 555-1212", "8005551212"},
      {"@P(###)-###-####P", "(   )-555-1212", "5551212"},
      {"@P##:##P", "09:30", "0930"},
      {"@P##:##P", " 9:30", "930"},
      {"@P###P", "12 ", "12"},
      {"@P###-###-####Pb", "", ""},
      // A digit that is a literal of the pattern is no part of the value.
      {"@P1-###P", "1-234", "234"},
      {"@P1-###P", "234", "234"},
  };
  for (const DeformatCase& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " <- \"" + c.display + "\"");
    EXPECT_EQ(deformatToText(c.picture, c.display), c.stored);
  }
}

TEST(PictureDeformat, ReadsAtMost255Characters) {
  std::string longText(300, 'x');
  EXPECT_EQ(deformatToText("@s300", longText).size(), kMaxDeformatLength);
  std::string digits(300, '9');
  EXPECT_EQ(deformatToText("@P#P", digits).size(), kMaxDeformatLength);
  // Far more digits than any decimal holds: a value, never a crash.
  EXPECT_FALSE(deformatToText("@n-10.2", digits).empty());
}

// ---- Dates ----------------------------------------------------------------------------

class PictureDate : public ::testing::Test {
 protected:
  // The window for two-digit years then runs from 1946 to 2045.
  void SetUp() override {
    setClockForTesting([] { return makeDate(6, 15, 2026); });
  }
  void TearDown() override { setClockForTesting(nullptr); }
};

TEST_F(PictureDate, FormsOfOneDay) {
  struct Case {
    const char* picture;
    DayNumber day;
    const char* expected;
  };
  const Case cases[] = {
      {"@d1", makeDate(12, 12, 2026), "12/12/26"},
      {"@D1", makeDate(1, 5, 2001), "01/05/01"},
      {"@d2", makeDate(1, 5, 2001), "01/05/2001"},
      {"@d3", makeDate(12, 12, 2026), "Dec 12, 2026"},
      {"@d4", makeDate(12, 12, 2026), "December 12, 2026"},
      {"@d4", makeDate(9, 30, 1999), "September 30, 1999"},
      {"@d3", makeDate(5, 1, 1805), "May 1, 1805"},
      {"@d2", makeDate(10, 9, 12026), "10/09/12026"},
      {"@d1", makeDate(10, 9, 2100), "10/09/00"},
      {"@d1", 0, ""},
      {"@d4", 0, ""},
      {"@d1", -3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    EXPECT_EQ(formatDate(Picture::parse(c.picture), c.day), c.expected);
  }
  // A day number held as text (an appointment date) reads as a number first.
  EXPECT_EQ(formatValue(Picture::parse("@d1"), std::to_string(makeDate(7, 4, 2026))), "07/04/26");
  EXPECT_EQ(formatValue(Picture::parse("@d1"), std::string_view("")), "");
}

TEST_F(PictureDate, EntryForms) {
  struct Case {
    const char* display;
    DayNumber expected;
  };
  const Case cases[] = {
      {"12/31/1999", makeDate(12, 31, 1999)},
      {"12/31/99", makeDate(12, 31, 1999)},
      {"1/5/26", makeDate(1, 5, 2026)},
      {" 01/05/26 ", makeDate(1, 5, 2026)},
      {"1/1/45", makeDate(1, 1, 2045)},  // 19 years ahead: still this century
      {"1/1/46", makeDate(1, 1, 1946)},  // 80 years back
      {"12/31/2099", makeDate(12, 31, 2099)},
      {"12-31-1999", makeDate(12, 31, 1999)},
      {"12.31.1999", makeDate(12, 31, 1999)},
      {"123199", makeDate(12, 31, 1999)},
      {"12311999", makeDate(12, 31, 1999)},
      {"December 12, 2026", makeDate(12, 12, 2026)},
      {"dec 12 26", makeDate(12, 12, 2026)},
      {"02/29/2024", makeDate(2, 29, 2024)},
      {"02/29/2023", 0},
      {"13/01/2020", 0},
      {"00/10/2020", 0},
      {"04/31/2020", 0},
      {"12/31/199", 0},
      {"01/01/1700", 0},
      {"", 0},
      {"        ", 0},
      {"abc", 0},
      {"12/31", 0},
      {"12/31/1999/5", 0},
      {"1234567", 0},
      {"Smarch 1, 2020", 0},
      {"12/31/99x", 0},
      {"01/01/1801", makeDate(1, 1, 1801)},
      {"12/31/9999", makeDate(12, 31, 9999)},
      {"12/31/10000", 0},
      {"Dec. 12, 2026", makeDate(12, 12, 2026)},
      // A "-" is a separator between parts, never a sign, and no part stands alone.
      {"-1/-1/-1", 0},
      {"12//31/1999", 0},
      {"/12/31/1999", 0},
      {"12/31/1999-", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    EXPECT_EQ(deformatDate(c.display), c.expected);
  }
}

TEST_F(PictureDate, RoundTripsThroughTheShortForm) {
  for (int year : {1946, 1999, 2000, 2026, 2045}) {
    for (int month : {1, 2, 12}) {
      DayNumber d = makeDate(month, 28, year);
      SCOPED_TRACE(formatDate(Picture::parse("@d2"), d));
      EXPECT_EQ(deformatDate(formatDate(Picture::parse("@d1"), d)), d);
      EXPECT_EQ(deformatDate(formatDate(Picture::parse("@d4"), d)), d);
    }
  }
}

// ---- Fields of a record -----------------------------------------------------------------

constexpr Field kApptDate = stringField("TST:APPOINTMENTDATE", 0, 20, "@d1");
constexpr Field kApptTime = stringField("TST:APPOINTMENTTIME", 20, 5, "@P##:##P");
constexpr Field kPaid = stringField("TST:PAID", 25, 20, "@n-10.2");
constexpr Field kFed = stringField("TST:FEDNUMBER", 45, 25, "@S15");
constexpr Field kExt = stringField("TST:EXT", 70, 3, "@N3");
constexpr Field kPhone = decimalField("TST:PHONE", 73, 11, 0, "@P###-###-####Pb");
constexpr Field kFilledAmount = decimalField("TST:AMOUNT", 79, 7, 2, "@n$*10.2");
constexpr Field kDate = dateField("TST:DATE", 83);
constexpr Field kShortDate = shortField("TST:CHECKDATE", 87);
constexpr Field kDraftDay = decimalField("TST:DRAFTDAY", 89, 3, 0, "@n2.0");
constexpr Field kSalesTax = decimalField("TST:SALESTAX", 91, 7, 5, "@n7.5");
constexpr const Field* kPictureFields[] = {&kApptDate,     &kApptTime, &kPaid,      &kFed,      &kExt,  &kPhone,
                                           &kFilledAmount, &kDate,     &kShortDate, &kDraftDay, &kSalesTax};
const Layout kPictureLayout{"TST", "TST", 95, kPictureFields, {}, {}, {}};

class PictureField : public PictureDate {
 protected:
  Record rec{kPictureLayout};
};

TEST_F(PictureField, DatePictureOnTextAndNumberFields) {
  const DayNumber d = makeDate(12, 31, 1999);
  ASSERT_TRUE(deformat("@d1", "12/31/1999", rec, kApptDate));
  EXPECT_EQ(rec.getText(kApptDate), std::to_string(d));
  EXPECT_EQ(format("@d1", rec, kApptDate), "12/31/99");

  ASSERT_TRUE(deformat("@D1", "12/31/1999", rec, kDate));
  EXPECT_EQ(rec.getInt(kDate), d);
  EXPECT_EQ(format("@d1", rec, kDate), "12/31/99");
  EXPECT_FALSE(deformat("@d1", "not a date", rec, kDate));
  EXPECT_EQ(rec.getInt(kDate), d);
  ASSERT_TRUE(deformat("@d1", " ", rec, kDate));
  EXPECT_EQ(rec.getInt(kDate), 0);
  EXPECT_EQ(format("@d1", rec, kDate), "");

  // A real day number does not fit a SHORT: refused, the field keeps its value.
  ASSERT_TRUE(rec.setInt(kShortDate, 77));
  EXPECT_FALSE(deformat("@d1", "12/31/1999", rec, kShortDate));
  EXPECT_EQ(rec.getInt(kShortDate), 77);
}

// A date field shows what its day number shows through the same picture, whatever the
// day (none, before the first, the last a LONG holds), the field's width and the storage
// the text is written into.
TEST_F(PictureField, DateFieldsShowTheirDayNumbers) {
  const int64_t days[] = {makeDate(7, 4, 2026), makeDate(12, 31, 1999), 1, 77, 0, -3, -32768, INT32_MAX};
  for (const char* picture : {"@d1", "@d2", "@d3", "@d4", "@d1b"}) {
    for (const Field* field : {&kDate, &kShortDate}) {
      for (const int64_t day : days) {
        if (!rec.setInt(*field, day)) continue;  // past a SHORT
        SCOPED_TRACE(std::string(picture) + " " + std::string(field->label) + " " + std::to_string(day));
        const std::string shown = formatValue(Picture::parse(picture), Decimal(day));
        for (std::string before : {std::string(), std::string(64, 'x')}) {
          formatInto(before, fieldPicture(picture, *field), rec, *field);
          EXPECT_EQ(before, shown);
        }
      }
    }
  }
  ASSERT_TRUE(rec.setInt(kDate, makeDate(7, 4, 2026)));
  EXPECT_EQ(format("@d4", rec, kDate), "July 4, 2026");
}

TEST_F(PictureField, NumbersAndPatterns) {
  ASSERT_TRUE(rec.setDecimal(kPhone, Decimal::read("8005551212")));
  EXPECT_EQ(format("@P###-###-####Pb", rec, kPhone), "800-555-1212");
  ASSERT_TRUE(deformat("@P###-###-####Pb", "555-123-4567", rec, kPhone));
  EXPECT_EQ(rec.getDecimal(kPhone), Decimal::read("5551234567"));
  ASSERT_TRUE(deformat("@P###-###-####Pb", "", rec, kPhone));
  EXPECT_EQ(format("@P###-###-####Pb", rec, kPhone), "");

  ASSERT_TRUE(deformat("@n$*10.2", "*$1,234.56", rec, kFilledAmount));
  EXPECT_EQ(rec.getDecimal(kFilledAmount), Decimal::read("1234.56"));
  EXPECT_EQ(format("@n$*10.2", rec, kFilledAmount), "*$1,234.56");
  EXPECT_FALSE(deformat("@n$*10.2", "123456.78", rec, kFilledAmount));  // beyond DECIMAL(7,2)
  EXPECT_EQ(rec.getDecimal(kFilledAmount), Decimal::read("1234.56"));

  ASSERT_TRUE(deformat("@n-10.2", "$1,234.50", rec, kPaid));
  EXPECT_EQ(rec.getText(kPaid), "1234.5");
  EXPECT_EQ(format("@n-10.2", rec, kPaid), "  1,234.50");

  ASSERT_TRUE(deformat("@P##:##P", "09:30", rec, kApptTime));
  EXPECT_EQ(rec.getText(kApptTime), "0930");
  EXPECT_EQ(format("@P##:##P", rec, kApptTime), "09:30");

  // A number too long for its text field is refused rather than stored cut.
  ASSERT_TRUE(deformat("@N3", "42", rec, kExt));
  EXPECT_FALSE(deformat("@N3", "1234", rec, kExt));
  EXPECT_EQ(rec.getText(kExt), "42");
}

TEST_F(PictureField, TextPictures) {
  rec.setString(kFed, "0123456789ABCDEFGHIJ");
  EXPECT_EQ(format("@S15", rec, kFed), "0123456789ABCDE");
  EXPECT_EQ(format("@S15", rec, kFed, false), "0123456789ABCDEFGHIJ     ");
  // An unknown picture shows the field at its own width.
  EXPECT_EQ(format("@zz", rec, kFed), "0123456789ABCDEFGHIJ     ");
  // A text is cut to its field on store, as any stored text is.
  ASSERT_TRUE(deformat("@s40", "a text longer than the field of twenty-five", rec, kFed));
  EXPECT_EQ(rec.getString(kFed), "a text longer than the fi");
  ASSERT_TRUE(rec.setDecimal(kFilledAmount, Decimal::read("1234.50")));
  EXPECT_EQ(format("@s8", rec, kFilledAmount), "1234.5  ");
}

// ---- What an entry takes ---------------------------------------------------------------

// A date entry refuses what is no date from 1801 to 9999 through every date picture, on a
// date field and on a date held as text alike: the field keeps the date it held.
TEST_F(PictureField, DateEntriesRefuseWhatIsNoDate) {
  const char* const refused[] = {
      "02/30/2026", "13/45/26",   "00/00/00",   "t",          "12/31/10000", "-1/-1/-1",       "1/-1/26",
      "01/01/-26",  "12//31/26",  "/12/31/26",  "12/31/26/",  "02/29/2023",  "04/31/2020",     "12/31/199",
      "01/01/0026", "12/31/1800", "123/01/26",  "12/31/99x",  "1e5",         "Smarch 1, 2020", "12/31",
      "20260230",   "today",      "1.5",        "(12/31/26)", "12/31/26 5",
  };
  const DayNumber kept = makeDate(3, 1, 2024);
  for (const char* picture : {"@d1", "@D1", "@d2", "@d3", "@d4"}) {
    for (const Field* field : {&kDate, &kApptDate}) {
      ASSERT_TRUE(deformat(picture, "03/01/2024", rec, *field));
      for (const char* typed : refused) {
        SCOPED_TRACE(std::string(picture) + " " + std::string(field->label) + " <- \"" + typed + "\"");
        EXPECT_FALSE(deformat(picture, typed, rec, *field));
        EXPECT_EQ(rec.getNumber(*field), Decimal(kept));
      }
    }
  }
}

// What a date entry takes: every entry form within the years kept, two-digit years in the
// window around the clock's year (2026 here), and a blank entry as no date.
TEST_F(PictureField, DateEntriesTakeDatesAndBlanks) {
  const struct {
    const char* typed;
    DayNumber day;
  } cases[] = {
      {"02/29/2024", makeDate(2, 29, 2024)}, {"1/1/1801", makeDate(1, 1, 1801)},
      {"12/31/9999", makeDate(12, 31, 9999)}, {"1/1/45", makeDate(1, 1, 2045)},
      {"1/1/46", makeDate(1, 1, 1946)},       {"12/31/99", makeDate(12, 31, 1999)},
      {"7-4-26", makeDate(7, 4, 2026)},       {"Dec 12, 2026", makeDate(12, 12, 2026)},
      {"123199", makeDate(12, 31, 1999)},     {"", 0},
      {"   ", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.typed + "\"");
    ASSERT_TRUE(rec.setInt(kDate, 77));
    ASSERT_TRUE(deformat("@d1", c.typed, rec, kDate));
    EXPECT_EQ(rec.getInt(kDate), c.day);
    ASSERT_TRUE(deformat("@d1", c.typed, rec, kApptDate));
    EXPECT_EQ(rec.getText(kApptDate), std::to_string(c.day));
  }
}

// The window of two-digit years moves with the day the clock gives, not the day the test
// runs: 80 years back, 19 ahead.
TEST(PictureDateWindow, TwoDigitYearsFollowTheClock) {
  const struct {
    int year;
    const char* typed;
    int expected;
  } cases[] = {{1990, "1/1/09", 2009}, {1990, "1/1/10", 1910}, {2085, "1/1/04", 2104}, {2085, "1/1/05", 2005}};
  for (const auto& c : cases) {
    setClockForTesting([y = c.year] { return makeDate(6, 15, y); });
    EXPECT_EQ(enteredDate(c.typed), makeDate(1, 1, c.expected)) << c.year << " " << c.typed;
  }
  setClockForTesting(nullptr);
}

// An amount entry takes a whole amount of digits and one point, dressed as its picture
// shows it, or refuses it and the field keeps its value: no letters, no exponent, no sign
// where the picture has none, nothing that shows as "#" or does not fit the field.
TEST_F(PictureField, AmountEntriesTakeWholeAmountsOrRefuse) {
  const struct {
    const Field& field;
    const char* picture;
    const char* typed;
    const char* stored;  // nullptr: refused
  } cases[] = {
      {kPaid, "@n-10.2", "abc", nullptr},
      {kPaid, "@n-10.2", "-1e5", nullptr},
      {kPaid, "@n-10.2", "1.0e5", nullptr},
      {kPaid, "@n-10.2", "12abc", nullptr},
      {kPaid, "@n-10.2", "--5", nullptr},
      {kPaid, "@n-10.2", "$", nullptr},
      {kPaid, "@n-10.2", "-", nullptr},
      {kPaid, "@n-10.2", "1.2.3", nullptr},
      {kPaid, "@n-10.2", "9,999,999.99", nullptr},
      {kPaid, "@n-10.2", "-1,000,000", nullptr},
      {kPaid, "@n-10.2", "999999.995", nullptr},  // 1,000,000.00 once rounded
      {kPaid, "@n-10.2", "999,999.99", "999999.99"},
      {kPaid, "@n-10.2", "-999,999.99", "-999999.99"},
      {kPaid, "@n-10.2", "$1,234.50", "1234.5"},
      {kPaid, "@n-10.2", "(12.50)", "-12.5"},
      {kPaid, "@n-10.2", "12.50-", "-12.5"},
      {kPaid, "@n-10.2", "+3", "3"},
      {kPaid, "@n-10.2", ".5", "0.5"},
      {kPaid, "@n-10.2", "12.345", "12.35"},
      {kPaid, "@n-10.2", "", "0"},
      {kFilledAmount, "@n$*10.2", "-5", nullptr},
      {kFilledAmount, "@n$*10.2", "(5)", nullptr},
      {kFilledAmount, "@n$*10.2", "5-", nullptr},
      {kFilledAmount, "@n$*10.2", "100,000.00", nullptr},  // beyond DECIMAL(7,2)
      {kFilledAmount, "@n$*10.2", "*$99,999.99", "99999.99"},
      {kFilledAmount, "@n$*10.2", " ", "0"},
      {kDraftDay, "@n2.0", "100", nullptr},  // the field holds it, the picture shows "##"
      {kDraftDay, "@n2.0", "31", "31"},
      {kSalesTax, "@n7.5", "10", nullptr},
      {kSalesTax, "@n7.5", "0.065", "0.065"},
      {kExt, "@N3", "1234", nullptr},
      {kExt, "@N30.9", "1.5e3", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " " + std::string(c.field.label) + " <- \"" + c.typed + "\"");
    ASSERT_TRUE(rec.setNumber(c.field, Decimal(7)));
    EXPECT_EQ(deformat(c.picture, c.typed, rec, c.field), c.stored != nullptr);
    EXPECT_EQ(rec.getNumber(c.field), c.stored ? Decimal::read(c.stored) : Decimal(7));
  }
}

// The largest amount a number picture shows is the edge of what it shows: that amount (and
// its negative, where the picture has a sign) shows in figures, a cent more does not.
TEST(PictureAmounts, LargestShownIsTheEdgeOfWhatShows) {
  const struct {
    const char* picture;
    const char* largest;
  } cases[] = {{"@n-10.2", "999999.99"}, {"@n$*10.2", "999999.99"}, {"@n$-10.2", "99999.99"},
               {"@n$10.2", "999999.99"}, {"@n-7.2", "999.99"},     {"@n7.5", "9.99999"},
               {"@n2.0", "99"},          {"@n3", "999"},           {"@n_7.0", "9999999"},
               {"@n$14.2", "9999999999.99"}, {"@n-13", "999999999999"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    const Picture pic = Picture::parse(c.picture);
    const Decimal largest = Decimal::read(c.largest);
    const Decimal beyond = largest + Decimal::fromUnits(1, pic.places());
    ASSERT_EQ(largestShown(pic), largest);
    EXPECT_EQ(formatNumber(pic, largest).find('#'), std::string::npos);
    EXPECT_TRUE(showsAmount(pic, largest));
    EXPECT_FALSE(showsAmount(pic, beyond));
    EXPECT_FALSE(showsAmount(pic, -beyond));
    if (pic.takesNegative()) {
      EXPECT_EQ(formatNumber(pic, -largest).find('#'), std::string::npos);
      EXPECT_TRUE(showsAmount(pic, -largest));
    }
  }
  EXPECT_FALSE(largestShown(Picture::parse("@s10")));
  EXPECT_FALSE(largestShown(Picture::parse("@n")));
  EXPECT_TRUE(showsAmount(Picture::parse("@n"), Decimal::read("1e20")));
}

// A field holds the smaller of what its digits and its picture hold; a text field what
// its number picture shows.
TEST(PictureAmounts, LargestAmountOfAField) {
  EXPECT_EQ(largestAmount(kFilledAmount), Decimal::read("99999.99"));
  EXPECT_EQ(largestAmount(kPaid), Decimal::read("999999.99"));
  EXPECT_EQ(largestAmount(kSalesTax), Decimal::read("9.99999"));
  EXPECT_EQ(largestAmount(kDraftDay), Decimal(99));
  EXPECT_TRUE(holdsAmount(kPaid, Decimal::read("-999999.99")));
  EXPECT_FALSE(holdsAmount(kPaid, Decimal::read("-1000000")));
  EXPECT_FALSE(holdsAmount(kFilledAmount, Decimal::read("100000")));
}

// A list's cell formatted again in the storage of what it showed before, longer, shorter or
// of the very width the picture gives (a column's cell in the row before), shows what a
// fresh format shows, whatever the picture and field.
TEST_F(PictureField, ACellFormattedInPlaceShowsWhatAFreshOneShows) {
  rec.setString(kFed, "0123456789ABCDEFGHIJ");
  rec.setString(kApptTime, "930");
  ASSERT_TRUE(rec.setDecimal(kFilledAmount, Decimal::read("-12.5")));
  ASSERT_TRUE(rec.setInt(kDate, makeDate(7, 4, 2026)));
  const struct {
    const char* picture;
    const Field& field;
  } cells[] = {{"@S15", kFed}, {"@s30", kFed}, {"@s3b", kExt},       {"@zz", kFed},
               {"@n$*10.2", kFilledAmount}, {"@P##:##P", kApptTime}, {"@d3", kDate}, {"@s12", kFilledAmount},
               {"@P(###)-###-####P", kFed},  {"@P###P", kFed},           {"@P#-##Pb", kFilledAmount}};
  for (const auto& c : cells) {
    const Picture pic = fieldPicture(c.picture, c.field);
    const std::string sameWidth(static_cast<size_t>(pic.width()), 'x');
    for (std::string before : {std::string(), std::string(64, 'x'), std::string("ab"), sameWidth}) {
      formatInto(before, pic, rec, c.field);
      EXPECT_EQ(before, format(pic, rec, c.field)) << c.picture;
    }
  }
  std::string cut(40, 'x');
  formatInto(cut, fieldPicture("@S15", kFed), rec, kFed, false);
  EXPECT_EQ(cut, "0123456789ABCDEFGHIJ     ");
  std::string full(25, 'x');
  formatInto(full, fieldPicture("@S25", kFed), rec, kFed, false);
  EXPECT_EQ(full, "0123456789ABCDEFGHIJ     ");
}

}  // namespace
}  // namespace rt
