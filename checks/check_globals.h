// Globals of the check area that its procedures share across program threads.
#pragma once

#include <string>

#include "runtime/value/decimal.h"

namespace checks {

// The id of the check the posting list last had in its buffer, a whole number of at most
// seven digits; 0 at start. The posting list is its only writer; the check prints may
// name it in their filters.
inline rt::Decimal CheckID;

// The last check number used, as typed (ten characters at most), blank at start: the
// blank-check numbering gives the next number after it and advances it; the draft checks
// start from it. Kept only while the program runs.
inline std::string LastCheckNumber;
// The characters a check number holds.
inline constexpr size_t kCheckNumberLength = 10;

}  // namespace checks
