// The month calendar a form opens beside a date field.
//
//   bool accepted = false;
//   const rt::DayNumber d = shell::PickDate("Contact Date", 0, false, true, accepted);
//   if (accepted) contactDate = d;  // a cancelled calendar leaves the field as it was
#pragma once

#include <string>

#include "runtime/value/date.h"

namespace shell {

// Runs the calendar modally over the caller's window. It opens on today when
// `openOnToday` is set or `start` is 0, else on `start`. Enter, OK and a double click on a
// day return the highlighted date, and so does closing the window by its close box; Esc
// and Cancel return 0. `accepted` tells the two apart: false only when the user
// cancelled. The title becomes `caption` unless `fixedCaption` is set or it is blank.
rt::DayNumber PickDate(const std::string& caption, rt::DayNumber start, bool fixedCaption, bool openOnToday,
                       bool& accepted);
// The same for a caller that takes 0 as "cancelled".
rt::DayNumber PickDate(const std::string& caption, rt::DayNumber start, bool fixedCaption, bool openOnToday);

}  // namespace shell
