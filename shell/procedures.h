// The program's table of procedures by name. Each area's library (contacts, checks,
// invoices, cards) registers its procedures at program start; a caller looks its callee up
// by name, so no area links another and the shell links none. A control whose procedure is
// not in the table stays disabled.
#pragma once

#include <string_view>

#include "shell/procedure.h"

namespace shell {

// Registers `fn` under `name` ("VORNA001"); a later registration of the same name wins.
// Called before the program's threads start.
void registerProcedure(std::string_view name, ProcedureFn fn);
// The procedure of that name; nullptr when it is not part of the program.
ProcedureFn findProcedure(std::string_view name);
// Removes a name (tests that prove a missing procedure's control stays disabled).
void unregisterProcedure(std::string_view name);

}  // namespace shell
