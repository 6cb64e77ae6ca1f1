// What the two windows that edit a whole contact (the contact form and the contact and
// appointment windows) do alike to the MAIL buffer.
#pragma once

#include <string>

#include "runtime/value/record.h"
#include "runtime/window/window.h"

namespace contacts {

// A new contact's five phone types: "Home Phone", "Work Phone", "Fax", "Cell Phone",
// "Voice Mail". A record that already has a type (a copied contact) keeps its types.
void primePhoneTypes(rt::Record& mail);

// "More Notes" shows whether the additional notes hold text: MAI:CHECK1 "X" or blank,
// whatever the box was set to.
void followNotes(rt::Record& mail);

// Binds the window's "More Notes" (?MoreNotes), "AM" (?AM) and "PM" (?PM) boxes: "More
// Notes" shows what MAI:CHECK1 holds, and what it holds follows the notes alone.
void bindContactChecks(rt::Window& window, rt::Record& mail);

// The calendar for the contact day, and for the appointment date, which is kept as the
// day number's digits, left-aligned. A cancelled calendar leaves the date as it was.
// `openOnToday` false opens the appointment calendar on the appointment's own date.
void pickContactDate(rt::Record& mail, const std::string& caption);
void pickAppointmentDate(rt::Record& mail, const std::string& caption, bool openOnToday);

}  // namespace contacts
