// Any value and any field through any picture, and back.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "runtime/value/picture.h"
#include "runtime/value/text.h"

namespace rt {

namespace {

// A number taken as a day number; anything out of range is no date.
DayNumber dayFrom(const Decimal& v) {
  // The fraction is dropped before the range test, so 12.9 is day 12 and 0.9 is no date; a value
  // beyond 64 bits comes back empty and also gives 0.
  std::optional<int64_t> n = v.truncated().toInt64();
  if (!n || *n <= 0 || *n > INT32_MAX) return 0;
  return static_cast<DayNumber>(*n);
}

bool isIntegerField(const Field& f) {
  return f.type == FieldType::Long || f.type == FieldType::Short || f.type == FieldType::Byte;
}

// Caps what the user typed before it is parsed, so each reader below works on at most
// kMaxDeformatLength characters.
std::string_view limited(std::string_view display) {
  return display.substr(0, std::min(display.size(), kMaxDeformatLength));
}

// Written into `out`, whose storage a list's cell reuses row after row. A fixed-width
// field fills its column's width exactly, as the cell did in the row before: its bytes are
// copied over the old ones without the string's general replace.
void textInto(std::string& out, const Picture& pic, std::string_view text, bool cutToWidth) {
  // Width 0 means the picture sets no width and the text goes out whole. Otherwise a shorter text
  // is padded with blanks to the width, and a longer one is cut only when cutToWidth asks for it.
  const size_t width = static_cast<size_t>(pic.width());
  if (pic.blankWhenZero() && isBlank(text)) out.clear();
  else if (width == 0 || (text.size() > width && !cutToWidth)) out.assign(text);
  else if (text.size() >= width && out.size() == width) std::memmove(out.data(), text.data(), width);
  else out.assign(text.substr(0, width)).resize(width, ' ');
}

}  // namespace

std::string formatText(const Picture& pic, std::string_view text, bool cutToWidth) {
  std::string out;
  textInto(out, pic, text, cutToWidth);
  return out;
}

// Number and date pictures take the text through Decimal::read, which never fails: a text without
// digits counts as 0, which for a date picture means no date.
std::string formatValue(const Picture& pic, std::string_view text, bool cutToWidth) {
  switch (pic.kind()) {
    case PictureKind::Number:
      return formatNumber(pic, Decimal::read(text));
    case PictureKind::Date:
      return formatDate(pic, dayFrom(Decimal::read(text)));
    case PictureKind::Pattern:
      return formatPatternText(pic, text);
    case PictureKind::Text:
      break;
  }
  return formatText(pic, text, cutToWidth);
}

std::string formatValue(const Picture& pic, const Decimal& value, bool cutToWidth) {
  switch (pic.kind()) {
    case PictureKind::Number:
      return formatNumber(pic, value);
    case PictureKind::Date:
      return formatDate(pic, dayFrom(value));
    case PictureKind::Pattern:
      return formatPattern(pic, value);
    case PictureKind::Text:
      break;
  }
  // Zero has to be caught here, because its plain text "0" is not blank and formatText would show
  // it.
  if (pic.blankWhenZero() && value.isZero()) return {};
  return formatText(pic, value.plain(), cutToWidth);
}

Picture fieldPicture(std::string_view picture, const Field& field) {
  Picture pic = Picture::parse(picture);
  // A text picture without a width takes the field's size, so a 30-byte field gets "@s30". The
  // picture is parsed anew from that text, so its blank-when-zero flag must be carried over as "b"
  // or it would be lost.
  if (field.type == FieldType::String && pic.kind() == PictureKind::Text && pic.width() == 0)
    pic = Picture::parse("@s" + std::to_string(field.size) + (pic.blankWhenZero() ? "b" : ""));
  return pic;
}

// The order of the branches matters: dates in integer fields and patterns are taken first, then
// every other non-String field goes through its number, and what remains is a String field. A date
// picture over a Decimal or Real field therefore reaches formatValue and dayFrom.
void formatInto(std::string& out, const Picture& fieldPic, const Record& record, const Field& field, bool cutToWidth) {
  if (fieldPic.kind() == PictureKind::Date && isIntegerField(field)) {
    // A date field's day number, read as the integer it is stored as.
    const int64_t day = record.getInt(field);
    formatDateInto(out, fieldPic, day > 0 && day <= INT32_MAX ? static_cast<DayNumber>(day) : 0);
    return;
  }
  if (fieldPic.kind() == PictureKind::Pattern) {
    // A phone number in every row of a list: laid out in the cell's own storage.
    if (field.type == FieldType::String) formatPatternTextInto(out, fieldPic, record.stringView(field));
    else formatPatternInto(out, fieldPic, record.getNumber(field));
    return;
  }
  if (field.type != FieldType::String) {
    out = formatValue(fieldPic, record.getNumber(field), cutToWidth);
    return;
  }
  const std::string_view text = record.stringView(field);
  if (fieldPic.kind() != PictureKind::Text) {
    out = formatValue(fieldPic, text, cutToWidth);
    return;
  }
  // A text through a text picture, the commonest cell of all.
  textInto(out, fieldPic, text, cutToWidth);
}

std::string format(const Picture& fieldPic, const Record& record, const Field& field, bool cutToWidth) {
  std::string out;
  formatInto(out, fieldPic, record, field, cutToWidth);
  return out;
}

// Parses the picture on every call and fills in a missing width from the field. The overload above
// uses its Picture as given, so a caller with many rows can prepare it once with fieldPicture.
std::string format(std::string_view picture, const Record& record, const Field& field,
                   bool cutToWidth) {
  return format(fieldPicture(picture, field), record, field, cutToWidth);
}

// Has no way to report a refused entry, unlike enteredText, which returns nullopt when a number or
// date is not accepted. A date comes back as the digits of its day number.
std::string deformatToText(std::string_view picture, std::string_view display) {
  Picture pic = Picture::parse(picture);
  std::string_view d = limited(display);
  switch (pic.kind()) {
    case PictureKind::Number:
      return deformatNumber(pic, d).plain();
    case PictureKind::Date:
      return std::to_string(deformatDate(d));
    case PictureKind::Pattern:
      return deformatPattern(pic, d);
    case PictureKind::Text:
      break;
  }
  return std::string(d);
}

std::optional<std::string> enteredText(std::string_view picture, std::string_view display) {
  const Picture pic = Picture::parse(picture);
  const std::string_view d = limited(display);
  switch (pic.kind()) {
    case PictureKind::Number:
      if (const std::optional<Decimal> v = enteredNumber(pic, d)) return v->plain();
      return std::nullopt;
    case PictureKind::Date:
      if (const std::optional<DayNumber> day = enteredDate(d)) return std::to_string(*day);
      return std::nullopt;
    case PictureKind::Pattern:
      return deformatPattern(pic, d);
    case PictureKind::Text:
      break;
  }
  return std::string(d);
}

Decimal largestAmount(const Field& field) {
  const std::optional<Decimal> shown = largestShown(Picture::parse(field.picture));
  if (field.type != FieldType::Decimal) return shown.value_or(Decimal{});
  // Builds the field's limit as text: 9 digits with 2 places give "9999999.99". With as many
  // places as digits the whole part is empty and ".99" still reads as 0.99. The smaller of this
  // and the picture's limit is returned.
  std::string nines(static_cast<size_t>(std::max(field.digits - field.places, 0)), '9');
  if (field.places > 0) nines += "." + std::string(field.places, '9');
  const Decimal held = Decimal::read(nines);
  return shown && *shown < held ? *shown : held;
}

// Both the picture and the field must accept the amount. The field's test rounds first: with 5
// digits and 2 places 999.994 is held, while 999.995 becomes 1000.00 and is not.
bool holdsAmount(const Field& field, const Decimal& value) {
  if (!showsAmount(Picture::parse(field.picture), value)) return false;
  if (field.type != FieldType::Decimal) return true;
  return value.fits(field.digits, field.places);
}

// Only a text picture over a String field yields a length, the smallest of picture width, field
// size and kMaxDeformatLength; other pairs return 0.
size_t entryLimit(const Picture& pic, const Field& field) {
  if (pic.kind() != PictureKind::Text || field.type != FieldType::String) return 0;
  const size_t width = static_cast<size_t>(pic.width());
  return std::min({width == 0 ? field.size : width, size_t{field.size}, kMaxDeformatLength});
}

bool deformat(std::string_view picture, std::string_view display, Record& record,
              const Field& field) {
  const Picture pic = Picture::parse(picture);
  const std::string_view d = limited(display);
  // A String field keeps the converted text, not the typed one: a number entered as 12.50 is
  // stored as "12.5", and a date as the digits of its day number.
  if (field.type == FieldType::String) {
    const std::optional<std::string> text = enteredText(picture, d);
    if (!text) return false;
    // A text is cut to its field like any stored text; a number, date or digit string
    // that does not fit is refused rather than stored cut.
    if (pic.kind() != PictureKind::Text && text->size() > field.size) return false;
    record.setString(field, *text);
    return true;
  }
  switch (pic.kind()) {
    case PictureKind::Number: {
      const std::optional<Decimal> v = enteredNumber(pic, d);
      // An entry that is not accepted stops before setNumber, so the record is not touched; a
      // number too large for the field makes setNumber itself return false.
      return v && record.setNumber(field, *v);
    }
    case PictureKind::Date: {
      const std::optional<DayNumber> day = enteredDate(d);
      return day && record.setNumber(field, Decimal(*day));
    }
    case PictureKind::Pattern:
      // The pattern's characters are read as a number, so leading zeros are not kept in a numeric
      // field: "0123" is stored as 123.
      return record.setNumber(field, Decimal::read(deformatPattern(pic, d)));
    case PictureKind::Text:
      break;
  }
  return record.setText(field, d);
}

}  // namespace rt
