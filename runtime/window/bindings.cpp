/*
 * Ties window controls to program variables and record fields. Each function returns a Binding
 * whose first closure gives the text to show and whose second takes the entered text, returning
 * false when it is refused. The closures hold references, so the variable, record and field must
 * outlive the Binding. Bindings to a record field also carry a closure that exposes the field's
 * raw bytes, and bindField adds an entry limit.
 */
#include <algorithm>
#include <charconv>

#include "runtime/value/picture.h"
#include "runtime/value/text.h"
#include "runtime/window/window.h"

namespace rt {
namespace {

std::optional<long> readWhole(std::string_view text) {
  text = trim(text);
  // Blank entry counts as 0, not as an error.
  if (text.empty()) return 0;
  long v = 0;
  const char* first = text.data();
  // std::from_chars does not accept a leading plus sign, so it is stepped over here.
  if (*first == '+') ++first;
  auto [end, ec] = std::from_chars(first, text.data() + text.size(), v);
  // The number must use up the whole text: "12a" is refused, and so is a value too large for long.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// A field's own bytes in its record: what a control bound to it shows depends on nothing else.
std::function<std::string_view()> fieldBytes(const Record& record, const Field& field) {
  // The address is worked out at each call because swapImage can give the record another buffer.
  return [&record, &field] {
    return std::string_view(reinterpret_cast<const char*>(record.bytes()) + field.offset, field.size);
  };
}

bool ticked(std::string_view text) {
  const std::string_view t = trim(text);
  // Anything except blank and a lone "0" counts as ticked, so both the "1" shown by the check
  // bindings and the "X" they store qualify.
  return !t.empty() && t != "0";
}

}  // namespace

Binding bindText(std::string& variable) {
  return {[&variable] { return std::string(clip(variable)); },
          [&variable](std::string_view t) {
            variable = std::string(t);
            return true;
          }};
}

Binding bindText(std::string& variable, size_t width) {
  return {[&variable] { return std::string(clip(variable)); },
          [&variable, width](std::string_view t) {
            // Keeps the variable at its fixed width, unlike the overload without a width, which
            // stores the text at its own length.
            variable = padTo(t, width);
            return true;
          }};
}

Binding bindNumber(long& variable) {
  return {[&variable] { return std::to_string(variable); },
          [&variable](std::string_view t) {
            auto v = readWhole(t);
            // Returning before the assignment leaves the variable as it was.
            if (!v) return false;
            variable = *v;
            return true;
          }};
}

Binding bindDecimal(Decimal& variable, int places) {
  // Rounds what is shown and leaves the variable alone; an entered value is rounded before it is
  // stored.
  return {[&variable, places] { return variable.rounded(places).plain(); },
          [&variable, places](std::string_view t) {
            // Blank text is let through to Decimal::read; other text must be numeric.
            if (!isBlank(t) && !Decimal::isNumeric(t)) return false;
            variable = Decimal::read(t).rounded(places);
            return true;
          }};
}

Binding bindSpin(long& variable, long low, long high) {
  return {[&variable] { return std::to_string(variable); },
          [&variable, low, high](std::string_view t) {
            auto v = readWhole(t);
            if (!v) return false;
            // With limits 1 and 10, an entry of 15 stores 10. std::clamp requires that low is not
            // above high.
            variable = std::clamp(*v, low, high);  // out-of-range input is clamped, not refused
            return true;
          }};
}

Binding bindCheck(std::string& variable) {
  return {[&variable] { return std::string(ticked(variable) ? "1" : ""); },
          [&variable](std::string_view t) {
            // Keeps the variable's present width, but at least 1 so that an empty variable has
            // room for the "X".
            const size_t width = std::max<size_t>(variable.size(), 1);
            variable = padTo(ticked(t) ? "X" : "", width);
            return true;
          }};
}

Binding bindCheck(Record& record, const Field& field) {
  return {[&record, &field] { return std::string(ticked(record.getString(field)) ? "1" : ""); },
          [&record, &field](std::string_view t) {
            // setString pads to the field's width, so unticking leaves the whole field blank.
            record.setString(field, ticked(t) ? "X" : "");
            return true;
          },
          std::nullopt, 0, fieldBytes(record, field)};
}

Binding bindFlag(bool& variable) {
  return {[&variable] { return std::string(variable ? "1" : ""); },
          [&variable](std::string_view t) {
            variable = ticked(t);
            return true;
          }};
}

Binding bindField(Record& record, const Field& field, std::string picture) {
  const size_t limit = entryLimit(Picture::parse(picture), field);
  // Parsed once: a window shows its fields again at every refresh.
  return {[&record, &field, shown = fieldPicture(picture, field)] {
            return std::string(clip(format(shown, record, field)));
          },
          [&record, &field, picture](std::string_view t) { return deformat(picture, t, record, field); },
          std::nullopt, limit, fieldBytes(record, field)};
}

Binding bindPicture(std::string& variable, std::string picture) {
  return {[&variable, picture] { return std::string(clip(formatValue(Picture::parse(picture), variable))); },
          [&variable, picture](std::string_view t) {
            std::optional<std::string> taken = enteredText(picture, t);
            // No value means the entry was refused, and the variable stays unchanged.
            if (!taken) return false;
            variable = std::move(*taken);
            return true;
          }};
}

Binding bindPicture(Decimal& variable, std::string picture) {
  // Blanks are removed at both ends here, while the text overload keeps leading blanks because
  // they may belong to the text.
  return {[&variable, picture] { return std::string(trim(formatValue(Picture::parse(picture), variable))); },
          [&variable, picture](std::string_view t) {
            const std::optional<std::string> taken = enteredText(picture, t);
            if (!taken) return false;
            variable = Decimal::read(*taken);
            return true;
          }};
}

}  // namespace rt
