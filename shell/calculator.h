// The calculator a form opens beside an amount field; it returns what its display shows.
//
//   ORD:SHIPPING := ShowCalculator("Shipping Calculator", 0, false, true) rounded to cents
#pragma once

#include <string>

#include "runtime/value/decimal.h"

namespace shell {

// Runs the calculator window modally over the caller's window and returns its display's
// value when the window closes, by Exit, Esc or the close box (a blank display gives 0).
// The value is read exactly as shown, so an amount comes back with the digits the user
// saw. The title becomes `caption` unless `fixedCaption` is set or the caption is blank.
// With `freshStart` false and a `start` that is not 0, the display starts with `start`
// and typing continues it; otherwise it starts blank.
rt::Decimal ShowCalculator(const std::string& caption, const rt::Decimal& start, bool fixedCaption,
                           bool freshStart);

}  // namespace shell
