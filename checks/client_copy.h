// What a check takes from a client's record in the names file when the user picks the
// client in the check form: name, address, bank, account and draft data.
#pragma once

#include "runtime/value/record.h"

namespace checks {

// Copies the client into the check: texts left-aligned, cut or blank-padded to the
// check's fields; the date becomes today. The check's id, funds text, printed mark, MICR
// symbols and payee address keep their values; the client's record is not changed. The
// draft day goes into CHE:X1 as its plain text ("15", "0", "-2").
void copyClientIntoCheck(const rt::Record& client, rt::Record& check);

}  // namespace checks
