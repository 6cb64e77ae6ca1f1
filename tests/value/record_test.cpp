/*
 * Checks how a Record keeps typed fields in one byte buffer described by a constexpr Layout, with
 * memos and blobs outside that buffer's size. The tests share the layout below but build their own
 * records, so no state passes between them. They write through a setter, then look at its bool
 * result, the value read back and sometimes the raw bytes. Throughout, a refused write returns
 * false and leaves the field as it was. Several expectations spell out offsets and limits of the
 * layout, so a changed field means changed expectations.
 */
#include "runtime/value/record.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

namespace rt {
namespace {

// A small record: every field type, four reserved bytes at the end, one memo and one blob.
constexpr Field kName = stringField("TST:NAME", 0, 10);
// Five digits, two of them after the point, packed into bytes 10 to 12; the largest value is
// 999.99.
constexpr Field kAmount = decimalField("TST:AMOUNT", 10, 5, 2);
constexpr Field kRate = decimalField("TST:RATE", 13, 7, 5);
constexpr Field kCount = longField("TST:COUNT", 17);
constexpr Field kSmall = shortField("TST:SMALL", 21);
constexpr Field kFlag = byteField("TST:FLAG", 23);
constexpr Field kReal = realField("TST:REAL", 24);
constexpr Field kWhen = dateField("TST:WHEN", 32);
// Six characters wide, so "-12345" just fits and "1234567" does not.
constexpr Field kNumText = stringField("TST:NUMTEXT", 36, 6);
// The last field ends at byte 41, which leaves 42 to 45 covered by no field.
constexpr uint16_t kRecordSize = 46;

// The layout holds pointers to the constants above, so the lookup tests can compare addresses
// rather than contents.
constexpr const Field* kFields[] = {&kName, &kAmount, &kRate, &kCount, &kSmall,
                                    &kFlag, &kReal,   &kWhen, &kNumText};
constexpr Key kByName = makeKey("TST:KEYNAME", {asc(kName)});
constexpr const Key* kKeys[] = {&kByName};
constexpr Memo kNotes{"TST:NOTES", 0, 10, "Tst:Notes"};
constexpr const Memo* kMemos[] = {&kNotes};
constexpr Blob kPicture{"TST:PICTURE", 0};
constexpr const Blob* kBlobs[] = {&kPicture};
constexpr Layout kLayout{"TEST", "TST", kRecordSize, kFields, kKeys, kMemos, kBlobs};

// Copies a field's raw bytes out of the record. Nothing is checked here, so the field must lie
// wholly inside the record.
std::vector<unsigned char> image(const Record& r, const Field& f) {
  return {r.bytes() + f.offset, r.bytes() + f.offset + f.size};
}

TEST(Record, ClearBlanksTextsAndZeroesEverythingElse) {
  Record r(kLayout);
  r.setString(kName, "Smith");
  r.setInt(kCount, 7);
  r.setMemo(kNotes, "note");
  r.setBlob(kPicture, "\x01\x02");
  // Written through the raw buffer because no field reaches it; a clear that went field by field
  // would leave it set.
  r.bytes()[44] = 0x55;  // a reserved byte
  r.clear();

  ASSERT_EQ(r.size(), kRecordSize);
  for (size_t i = 0; i < r.size(); ++i) {
    // These ranges are kName (0 to 9) and kNumText (36 to 41) and must follow the layout if it
    // changes.
    const bool inText = i < 10 || (i >= 36 && i < 42);
    EXPECT_EQ(r.bytes()[i], inText ? ' ' : 0) << i;
  }
  EXPECT_EQ(r.memo(kNotes), "");
  EXPECT_EQ(r.blob(kPicture), "");
  EXPECT_TRUE(r.sameAs(Record(kLayout), true));
}

// getString gives the full width with its padding, while getText drops trailing blanks but keeps
// leading ones.
TEST(Record, TextsAreCutOrPadded) {
  Record r(kLayout);
  r.setString(kName, "Abcdefghijklm");
  EXPECT_EQ(r.getString(kName), "Abcdefghij");
  r.setString(kName, "Al");
  EXPECT_EQ(r.getString(kName), "Al        ");
  EXPECT_EQ(r.getText(kName), "Al");
  EXPECT_TRUE(r.setText(kName, "  Bo"));
  EXPECT_EQ(r.getText(kName), "  Bo");
}

TEST(Record, DecimalsRoundHalfUpAndRefuseOverflow) {
  Record r(kLayout);
  struct Case {
    const char* value;
    bool stored;
    const char* after;
  };
  const Case cases[] = {
      {"2.345", true, "2.35"},  {"-2.345", true, "-2.35"}, {"999.99", true, "999.99"},
      {"1000", false, "999.99"}, {"999.995", false, "999.99"}, {"-999.994", true, "-999.99"},
  };
  // The cases share one record and depend on their order: "1000" is refused and still reads 999.99
  // because the case before it stored that.
  for (const Case& c : cases) {
    // Rounding comes before the size check: 999.995 becomes 1000.00, which needs six digits, while
    // -999.994 becomes -999.99 and fits. Halves go away from zero, so -2.345 gives -2.35.
    EXPECT_EQ(r.setDecimal(kAmount, Decimal::read(c.value)), c.stored) << c.value;
    EXPECT_EQ(r.getDecimal(kAmount).plain(), c.after) << c.value;
  }
  // A counter at its limit: adding one is refused and the field keeps 999.99.
  ASSERT_TRUE(r.setDecimal(kAmount, Decimal::read("999.99")));
  EXPECT_FALSE(r.setDecimal(kAmount, r.getDecimal(kAmount) + 1));
  // A half-byte of 0 comes first, then the five digits, one to each half-byte.
  EXPECT_EQ(image(r, kAmount), (std::vector<unsigned char>{0x09, 0x99, 0x99}));

  ASSERT_TRUE(r.setDecimal(kRate, Decimal::read("0.07125")));
  ASSERT_TRUE(r.setDecimal(kAmount, Decimal::read("123.45")));
  // The product keeps all seven decimals (five plus two) and is not rounded to the places of
  // either field.
  EXPECT_EQ((r.getDecimal(kRate) * r.getDecimal(kAmount)).plain(), "8.7958125");
}

TEST(Record, IntegersAreRangeCheckedAndLittleEndian) {
  struct Case {
    const Field* field;
    int64_t value;
    bool stored;
  };
  const Case cases[] = {
      {&kCount, INT32_MAX, true}, {&kCount, INT32_MIN, true},  {&kCount, int64_t{INT32_MAX} + 1, false},
      {&kSmall, 32767, true},     {&kSmall, -32768, true},     {&kSmall, 32768, false},
      {&kSmall, 80000, false},    {&kFlag, 255, true},         {&kFlag, 0, true},
      {&kFlag, 256, false},       {&kFlag, -1, false},         {&kWhen, 82529, true},
  };
  for (const Case& c : cases) {
    Record r(kLayout);
    // A known 3 goes in first, so a refused value shows as 3. Had 80000 been cut to 16 bits
    // instead, the SHORT would read 14464.
    ASSERT_TRUE(r.setInt(*c.field, 3));
    EXPECT_EQ(r.setInt(*c.field, c.value), c.stored) << c.field->label << ' ' << c.value;
    EXPECT_EQ(r.getInt(*c.field), c.stored ? c.value : 3) << c.field->label << ' ' << c.value;
  }
  Record r(kLayout);
  r.setInt(kCount, 0x01020304);
  EXPECT_EQ(image(r, kCount), (std::vector<unsigned char>{0x04, 0x03, 0x02, 0x01}));
  r.setInt(kSmall, -2);
  EXPECT_EQ(image(r, kSmall), (std::vector<unsigned char>{0xFE, 0xFF}));
}

TEST(Record, RealsAreLittleEndianDoubles) {
  Record r(kLayout);
  r.setReal(kReal, 1.0);
  // 1.0 is 0x3FF0000000000000 as an IEEE double, stored lowest byte first.
  EXPECT_EQ(image(r, kReal), (std::vector<unsigned char>{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
  r.setReal(kReal, -0.125);
  EXPECT_EQ(r.getReal(kReal), -0.125);
  EXPECT_EQ(r.getText(kReal), "-0.125");
}

// Whole-number fields drop the fraction before the range check, so 255.99 fits the BYTE as 255,
// whereas decimal fields round.
TEST(Record, NumbersIntoAnyField) {
  struct Case {
    const Field* field;
    const char* number;
    bool stored;
    const char* text;  // the field's text afterwards
  };
  const Case cases[] = {
      {&kCount, "12.9", true, "12"},        // the fraction is dropped
      {&kCount, "-12.9", true, "-12"},
      {&kSmall, "80000", false, "0"},       // a day number does not fit SHORT
      {&kFlag, "255.99", true, "255"},
      {&kNumText, "12.50", true, "12.5"},   // texts get the plain form
      {&kNumText, "-12345", true, "-12345"},
      {&kNumText, "1234567", false, ""},    // too wide: refused, not cut
      {&kAmount, "1.005", true, "1.01"},
      {&kReal, "2.5", true, "2.5"},
      {&kName, "42", true, "42"},
  };
  for (const Case& c : cases) {
    // A new record for each case, so a refused number leaves the blank state: "0" in a numeric
    // field, "" in a text.
    Record r(kLayout);
    EXPECT_EQ(r.setNumber(*c.field, Decimal::read(c.number)), c.stored) << c.field->label << ' ' << c.number;
    EXPECT_EQ(r.getText(*c.field), c.text) << c.field->label << ' ' << c.number;
  }
  Record r(kLayout);
  r.setNumber(kNumText, Decimal(7));
  EXPECT_EQ(r.getString(kNumText), "7     ");  // left aligned
}

// A true result means the text was taken, not that it was all a number: "1,234.50" stops at the
// comma and stores 1, and "abc" stores 0. Only a value out of the field's range is refused here,
// as 99999 is for a SHORT.
TEST(Record, TextsIntoAnyFieldAndBack) {
  struct Case {
    const Field* field;
    const char* text;
    bool stored;
    const char* number;  // getNumber afterwards
  };
  const Case cases[] = {
      {&kAmount, "1,234.50", true, "1"},
      {&kAmount, "  12.345", true, "12.35"},
      {&kCount, "abc", true, "0"},
      {&kWhen, "82529", true, "82529"},
      {&kSmall, "99999", false, "0"},
      {&kNumText, "  42.5", true, "42.5"},
      {&kNumText, "", true, "0"},
      {&kName, "$12", true, "0"},
  };
  for (const Case& c : cases) {
    Record r(kLayout);
    EXPECT_EQ(r.setText(*c.field, c.text), c.stored) << c.field->label << ' ' << c.text;
    EXPECT_EQ(r.getNumber(*c.field).plain(), c.number) << c.field->label << ' ' << c.text;
  }
}

// Both fields start inside the 46 bytes but end beyond them, at 48 and 50. Reads then give 0 or an
// empty text, and the final comparison shows that no part of a value was written.
TEST(Record, FieldOutsideTheRecordIsRefused) {
  constexpr Field kBeyond = longField("TST:BEYOND", 44);  // 44..47 in a 46-byte record
  constexpr Field kWideText = stringField("TST:WIDE", 40, 10);
  Record r(kLayout);
  EXPECT_FALSE(r.setInt(kBeyond, 1));
  EXPECT_EQ(r.getInt(kBeyond), 0);
  EXPECT_FALSE(r.setText(kWideText, "x"));
  EXPECT_EQ(r.getString(kWideText), "");
  EXPECT_TRUE(r.sameAs(Record(kLayout)));
}

TEST(Record, MemosBlobsAndComparison) {
  Record a(kLayout), b(kLayout);
  a.setMemo(kNotes, "0123456789abc");
  EXPECT_EQ(a.memo(kNotes), "0123456789");  // cut to the memo's maximum
  EXPECT_FALSE(a.sameAs(b));
  b.setMemo(kNotes, "0123456789");
  EXPECT_TRUE(a.sameAs(b));
  // The length is given because the first byte is zero; built from the bare literal, the string
  // would be empty.
  a.setBlob(kPicture, std::string("\0\xFF", 2));
  // Blobs count in the comparison only when the second argument is true.
  EXPECT_TRUE(a.sameAs(b));
  EXPECT_FALSE(a.sameAs(b, true));
  b.setString(kName, "x");
  EXPECT_FALSE(a.sameAs(b));
}

// Each lookup searches its own kind and wants the whole name: the memo's label is not found as a
// field, nor a field's label as a key.
TEST(Record, LookupIgnoresCase) {
  EXPECT_EQ(findField(kLayout, "tst:Amount"), &kAmount);
  EXPECT_EQ(findField(kLayout, "TST:AMOUNTX"), nullptr);
  EXPECT_EQ(findField(kLayout, "TST:NOTES"), nullptr);
  EXPECT_EQ(findMemo(kLayout, "tst:notes"), &kNotes);
  EXPECT_EQ(findMemo(kLayout, "TST:Notes"), &kNotes);
  EXPECT_EQ(findKey(kLayout, "Tst:KeyName"), &kByName);
  EXPECT_EQ(findKey(kLayout, "TST:NAME"), nullptr);
  EXPECT_EQ(findBlob(kLayout, "tst:picture"), &kPicture);
}

}  // namespace
}  // namespace rt
