// How the calculator writes and reads the numbers of its display and memory.
//
// A result shows with up to 14 significant digits, without trailing zeros or a trailing
// point, in at most 16 characters. A longer plain text loses fraction digits at its end;
// a value whose plain text cannot keep its whole part, or any significant digit, in 16
// characters shows as "1.2345678901e20" instead, which reads back as the same number.
#pragma once

#include <string>
#include <string_view>

#include "runtime/value/decimal.h"

namespace shell {

inline constexpr size_t kCalculatorWidth = 16;

std::string calculatorText(double value);  // value must be finite
std::string calculatorText(const rt::Decimal& value);

// The display read as a REAL: leading blanks, a "-", digits, a point and its digits and,
// after the point, an exponent; reading stops at the first character that does not fit
// (so "1.5.3" reads as 1.5). No digits read as 0.
double calculatorReal(std::string_view text);

// True when the text has an exponent: it is beyond what packed decimals hold exactly.
bool hasExponent(std::string_view text);

}  // namespace shell
