/*
 * Fills in and edits fields of the MAIL record the caller passes, directly in its buffer. Nothing
 * here saves the record or redisplays the window, so the caller does both after a change.
 */
#include "contacts/contact_fields.h"

#include <array>
#include <cstdint>

#include "runtime/value/decimal.h"
#include "runtime/value/text.h"
#include "shell/date_picker.h"
#include "shell/records/mail.h"

namespace contacts {

void primePhoneTypes(rt::Record& mail) {
  constexpr std::array<const char*, 5> kTypes{"Home Phone", "Work Phone", "Fax", "Cell Phone", "Voice Mail"};
  constexpr std::array<const rt::Field*, 5> kFields{&rec::MAI_PHONE1, &rec::MAI_PHONE2, &rec::MAI_PHONE3,
                                                    &rec::MAI_PHONE4, &rec::MAI_PHONE5};
  // A copy of a contact keeps the types its numbers were filed under; only a record with
  // no type at all (a new one) gets the defaults.
  for (const rt::Field* f : kFields)
    if (!rt::isBlank(mail.getString(*f))) return;
  // Types and fields pair by position, so both arrays must keep the same order.
  for (size_t i = 0; i < kFields.size(); ++i) mail.setString(*kFields[i], kTypes[i]);
}

void followNotes(rt::Record& mail) {
  mail.setString(rec::MAI_CHECK1, rt::isBlank(mail.memo(rec::MAI_NOTES3)) ? "" : "X");
}

void bindContactChecks(rt::Window& w, rt::Record& mail) {
  rt::Binding moreNotes = rt::bindCheck(mail, rec::MAI_CHECK1);
  // Accepts the click but stores nothing, so MAI_CHECK1 changes only through followNotes, which
  // the window's event handler must call before redisplaying the box.
  moreNotes.update = [](std::string_view) { return true; };
  w.bind(w.byEquate("?MoreNotes"), std::move(moreNotes));
  w.bind(w.byEquate("?AM"), rt::bindCheck(mail, rec::MAI_AM));
  w.bind(w.byEquate("?PM"), rt::bindCheck(mail, rec::MAI_PM));
}

void pickContactDate(rt::Record& mail, const std::string& caption) {
  bool accepted = false;
  // The stored day is not passed on: this calendar opens on today, whatever MAI_CONTDAY holds.
  const rt::DayNumber day = shell::PickDate(caption, 0, false, true, accepted);
  if (accepted) mail.setInt(rec::MAI_CONTDAY, day);
}

void pickAppointmentDate(rt::Record& mail, const std::string& caption, bool openOnToday) {
  int64_t held = 0;
  if (!openOnToday) {
    held = rt::Decimal::read(mail.getString(rec::MAI_APPOINTMENTDATE)).toInt64().value_or(0);
    // Checked before the narrowing cast below; a negative or too large number, say 3000000000,
    // counts as no date.
    if (held < 0 || held > INT32_MAX) held = 0;
  }
  bool accepted = false;
  const rt::DayNumber day = shell::PickDate(caption, static_cast<rt::DayNumber>(held), false, openOnToday, accepted);
  if (accepted) mail.setString(rec::MAI_APPOINTMENTDATE, std::to_string(day));
}

}  // namespace contacts
