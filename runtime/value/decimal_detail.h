// Helpers shared by the decimal source files. Internal to the value module.
#pragma once

#include "runtime/value/decimal.h"
#include "runtime/value/wide.h"

namespace rt::detail {

// 10^n for n in 0..38.
u128 pow10u(int n);

// The magnitude of a decimal's units.
Wide magnitude(const Decimal& d);

// Builds a decimal from a magnitude of any size and any scale: at most kMaxScale places
// and kMaxDigits significant digits, dropping places with one rounding half up. A whole
// part beyond kMaxDigits digits saturates at the largest value of that many nines.
Decimal normalized(Wide mag, bool negative, int scale);

}  // namespace rt::detail
