// What the check form and the draft form do alike to the check they edit.
#pragma once

#include "runtime/value/record.h"

namespace checks {

// As the form opens, before the copy that tells whether the user changed the check, so
// that none of this counts as a change: the MICR symbols "C" and "A", and the amount to
// pay of a check that came in with an amount but none entered (an imported one), which
// saving would otherwise set to zero.
void startEditing(rt::Record& check);

// The check pays exactly the amount entered: the amount paid cannot be typed itself.
void payAmountEntered(rt::Record& check);

}  // namespace checks
