// Pictures: the display and entry forms of values ("@s15", "@n$-10.2", "@d1",
// "@P(###)-###-####P"). One module parses a picture text and formats and deformats
// values through it, for windows, reports and comma-separated files alike.
//
// Kinds and their rules:
//  - Text "@s<width>": the value cut or blank-padded to the width (a caller may ask
//    not to cut, as the comma-separated export does).
//  - Number "@n[$][-|_][*|0][width][.places]":
//      * the value is rounded half up to the places (exact, never through double);
//      * thousands are grouped with "," unless "_" is given;
//      * a negative value always shows its "-", whether or not the picture has one,
//        since hiding it would misstate the amount; the "-" sits first, then "$",
//        then the digits ("-$1,234.50");
//      * the result is right-aligned in the width, padded with blanks, or with "*"
//        ("*" fill) in front of the sign, or with zeros ("0" fill) after the sign
//        and "$";
//      * a value too wide for the width drops its grouping, then its leading "0"
//        before the point; if it still does not fit, it prints as a row of "#" of
//        the picture's width, never as a cut number;
//      * width 0 (no width given) means as wide as the value needs.
//  - Date "@d1" mm/dd/yy, "@d2" mm/dd/yyyy, "@d3" "Dec 12, 2026", "@d4"
//    "December 12, 2026". Day number 0 (no date) formats as an empty text. Entry
//    accepts m/d/yy, mm/dd/yyyy ("/", "-" or "." between the parts), mmddyy and
//    mmddyyyy digits, and the month-name forms; a one- or two-digit year falls in the
//    two-digit-year window; anything else (a day that the month does not have, a year
//    of three or of five digits, a part with a sign) reads as 0, and an entry refuses it.
//  - Pattern "@P...P": "#" is a digit position, every other character a literal. A
//    number fills the positions zero-padded on the left; a text gives its digits in
//    order, right-aligned, blank-padded on the left. More digits than positions print
//    as a row of "#". Entry takes the digits at the "#" positions when the display
//    has the pattern's layout, otherwise every digit in order.
//  - A trailing "b" on any picture ("@P###-###-####Pb", "@n4b", "@s12b") shows a
//    zero, empty or blank value as an empty text.
//
// The picture letter is case-insensitive, trailing blanks are ignored, and the
// leading "@" may be missing ("S40"). A text that is no picture (or widths beyond
// kMaxPictureWidth) is taken as a text picture of no width, which a field formats at
// its own width: an unknown picture never fails.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/value/date.h"
#include "runtime/value/decimal.h"
#include "runtime/value/layout.h"
#include "runtime/value/record.h"

namespace rt {

enum class PictureKind { Text, Number, Date, Pattern };

inline constexpr int kMaxPictureWidth = 4000;
// Deformat reads at most this many characters of a display text.
inline constexpr size_t kMaxDeformatLength = 255;

class Picture {
 public:
  static Picture parse(std::string_view text);

  PictureKind kind() const { return kind_; }
  // False when the text was no picture and was taken as a text picture of no width.
  bool valid() const { return valid_; }
  // Display width in characters; 0 when the picture sets none.
  int width() const { return width_; }
  bool blankWhenZero() const { return blankWhenZero_; }

  // Number pictures.
  int places() const { return places_; }
  bool currency() const { return currency_; }
  bool grouping() const { return grouping_; }
  char fill() const { return fill_; }  // ' ', '*' or '0'
  // The picture has a sign ("@n-7.2"): only then does its entry take a negative number.
  bool takesNegative() const { return negative_; }

  // Date pictures: 1 to 4.
  int dateForm() const { return dateForm_; }

  // Pattern pictures: the characters between the "P"s and the count of "#" in them.
  const std::string& pattern() const { return pattern_; }
  int digitPositions() const { return digitPositions_; }

 private:
  PictureKind kind_ = PictureKind::Text;
  bool valid_ = false;
  int width_ = 0;
  bool blankWhenZero_ = false;
  int places_ = 0;
  bool currency_ = false;
  bool grouping_ = true;
  char fill_ = ' ';
  bool negative_ = false;
  int dateForm_ = 0;
  std::string pattern_;
  int digitPositions_ = 0;

  friend struct PictureParser;
};

// --- Formatting one kind of value through a picture of its kind -----------------------

// Cut or blank-padded to the width; with cutToWidth false a longer text stays whole.
std::string formatText(const Picture& pic, std::string_view text, bool cutToWidth = true);
std::string formatNumber(const Picture& pic, const Decimal& value);
std::string formatDate(const Picture& pic, DayNumber day);
// The same into `out`, whose storage a list's cell reuses row after row.
void formatDateInto(std::string& out, const Picture& pic, DayNumber day);
std::string formatPattern(const Picture& pic, const Decimal& value);
std::string formatPatternText(const Picture& pic, std::string_view text);
// The same into `out` (not holding `text`), as a list's cell reuses its storage.
void formatPatternInto(std::string& out, const Picture& pic, const Decimal& value);
void formatPatternTextInto(std::string& out, const Picture& pic, std::string_view text);

// --- Formatting any value through any picture -----------------------------------------

// A text value: number and date pictures read it as a number first (a date picture
// takes that number as a day number).
std::string formatValue(const Picture& pic, std::string_view text, bool cutToWidth = true);
// A numeric value: a text picture shows its plain form.
std::string formatValue(const Picture& pic, const Decimal& value, bool cutToWidth = true);
// Any field of a record. A text picture of no width uses a text field's own width.
std::string format(std::string_view picture, const Record& record, const Field& field,
                   bool cutToWidth = true);
// The same with the picture parsed once for many records (a list's column).
Picture fieldPicture(std::string_view picture, const Field& field);
std::string format(const Picture& fieldPic, const Record& record, const Field& field, bool cutToWidth = true);
// The same written into `out`, whose storage a text cell reuses (a list's row shown again).
void formatInto(std::string& out, const Picture& fieldPic, const Record& record, const Field& field,
                bool cutToWidth = true);

// --- Deformatting display text -------------------------------------------------------

// "$", ",", "*" and blanks dropped; a leading "+", a leading or trailing "-", or
// enclosing parentheses give the sign; the rest is read as a number and rounded half up
// to the picture's places.
Decimal deformatNumber(const Picture& pic, std::string_view display);
// 0 for a blank or invalid date.
DayNumber deformatDate(std::string_view display);
// The digits entered at the "#" positions.
std::string deformatPattern(const Picture& pic, std::string_view display);

// The stored value as text: a text as entered, a number or a date (its day number) in
// plain form, a pattern's digits. Reads at most kMaxDeformatLength characters. What is
// no number or no date reads as 0, as a comma-separated file's value does.
std::string deformatToText(std::string_view picture, std::string_view display);

// --- What an entry takes --------------------------------------------------------------
//
// A window's entry takes what the user typed whole or refuses it, never a part of it or a
// 0 in its place: the entry then shows again the value it held.

// A number typed into a number picture's entry, in the forms deformatNumber reads, made
// of digits and one point (no exponent, nothing after the number); a blank text is 0.
// Nothing when it is no such number, is negative and the picture has no sign, or does
// not show in the picture's width (showsAmount).
std::optional<Decimal> enteredNumber(const Picture& pic, std::string_view display);
// A date typed, in the entry forms of a date picture, from 1 January 1801 to 31 December
// 9999; a blank text is 0, no date. Nothing for any other text.
std::optional<DayNumber> enteredDate(std::string_view display);
// The stored value as text, as deformatToText gives it, of what an entry takes; nothing
// when the entry refuses the text.
std::optional<std::string> enteredText(std::string_view picture, std::string_view display);

// --- Amounts and the room pictures and fields give them -------------------------------

// The largest amount a number picture of some width shows, of either sign: as many
// digits before the point as the width leaves beside the "$", the places and the sign,
// when the picture has one, without grouping. Nothing for other pictures and no width.
std::optional<Decimal> largestShown(const Picture& pic);
// The amount, rounded to the picture's places, is no larger than largestShown (the sign
// of a negative amount counted in a picture without one): it never shows as "#". True
// for other pictures and no width.
bool showsAmount(const Picture& pic, const Decimal& value);
// The largest amount a field holds of either sign: a decimal's digits, within what its
// picture shows; a text field's number picture. 0 for a field with neither.
Decimal largestAmount(const Field& field);
// The amount fits the field and shows in its picture.
bool holdsAmount(const Field& field, const Decimal& value);

// The most characters an entry of this picture takes for `field`: a text picture's width,
// no more than a text field holds nor deformat reads. 0 (no limit) for the other
// pictures, whose entry accepts the forms told above and refuses what does not fit.
size_t entryLimit(const Picture& pic, const Field& field);

// Stores what an entry takes into any field: a text field takes enteredText's result, a
// numeric field the value (dates as day numbers). False, leaving the field unchanged,
// when the entry refuses the text (enteredNumber, enteredDate) or the value does not fit
// the field.
bool deformat(std::string_view picture, std::string_view display, Record& record,
              const Field& field);

}  // namespace rt
