// The pay-to look-up of the windows that take a payee's name (the contact window, the
// check form, a client's check data): the name typed is looked up among the payees, and
// a name the payee file does not know offers the payee picker.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "runtime/value/record.h"
#include "shell/procedure.h"

namespace shell {

enum class PayeeFound {
  InFile,  // a payee of that name (letter case aside)
  Picked,  // none; the picker handed one back
  None,    // none, and none picked (the picker closed empty or cancelled, or is not in the program)
};

// Looks `payTo` up by PAY:KEYPAYTO in the PAYEE file, which the caller holds open; a read
// that fails counts as no such payee. Without one, `call` runs the payee picker
// ("VORNA009") with the request it is given, as the caller's own calls run. Found or
// picked, the PAYEE buffer holds the payee.
PayeeFound lookUpPayee(std::string_view payTo, const std::function<int32_t(ProcedureFn, int32_t)>& call);

// The same for the name in `payTo` of `rec`: a payee picked there writes its name over it.
PayeeFound lookUpPayTo(rt::Record& rec, const rt::Field& payTo, const std::function<int32_t(ProcedureFn, int32_t)>& call);

}  // namespace shell
