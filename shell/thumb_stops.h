// Scroll-thumb stops of a record list. A list cannot place its thumb from a row count, so it
// divides the range between its first and last key values into 100 stops: thumb position k
// stands for stop k, and a drag to k locates the first record at or after stop k.
//
// The generator state belongs to the caller (one per list, or a local), so two program
// threads never share it. A list calls a setup routine once, then the matching next routine
// 100 times, storing stop k in entry k of its table:
//
//   shell::TextStops gen;
//   shell::SetupTextStops(gen, 15, shell::kStopUpper, 0, firstKey, lastKey);
//   for (int k = 1; k <= 100; ++k) table[k - 1] = shell::NextTextStop(gen);
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/value/decimal.h"

namespace shell {

inline constexpr int kStopCount = 100;

// ---- Numeric and date keys ----

// Kept in exact decimals: a key may hold an amount, and stop 1 and stop 100 must give back
// the bounds exactly.
struct NumericStops {
  rt::Decimal low, high, step;
  int calls = 0;
};

void SetupNumericStops(NumericStops& gen, const rt::Decimal& low, const rt::Decimal& high);
// Call 1 gives the low bound, call 100 the high bound, call c between them
// low + step x (c - 1). Calls past 100 keep giving the high bound.
rt::Decimal NextNumericStop(NumericStops& gen);

// ---- Text keys ----

// Character classes of the stop alphabet, as flag bits.
inline constexpr long kStopUpper = 1;        // letters with a case partner, upper case
inline constexpr long kStopPunctuation = 2;  // the blank and 29 punctuation characters
inline constexpr long kStopDigits = 4;       // "0123456789"
inline constexpr long kStopLower = 8;        // lower-case letters too; only with kStopUpper

struct TextStops {
  std::string set;        // the alphabet in ascending code order, at most 255 characters
  std::string prefix;     // what the two bounds have in common; stands before every stop
  std::string lowStop;    // the 4 characters of the low bound after the prefix
  std::string highStop;   // likewise of the high bound
  int64_t lowValue = 0;   // the stops read as 4-digit numbers in base set size + 1
  int64_t step = 0;
  int calls = 0;
};

// Appends one character to the alphabet; a full alphabet (255) takes no more.
void AddTextStopChar(TextStops& gen, unsigned char c);

// length: the key field's length L. flags: the classes above (every list passes kStopUpper).
// override: when non-zero the flags become kStopUpper.
// ARGUMENT ORDER: the low bound (the first key) comes before the high bound (the last key),
// as for SetupNumericStops; every caller passes them in this order. Bounds given the other
// way round give stops that run downwards.
// A high bound shorter than the key (trailing blanks aside) is filled with the alphabet's
// last character up to L + 1 characters, so that the last stop lies beyond every key that
// starts with it.
void SetupTextStops(TextStops& gen, long length, long flags, unsigned char override,
                    std::string_view low, std::string_view high);
// The prefix followed by 4 characters. Call 1 gives the low stop, call 100 (and any later
// call) the high stop. With an empty alphabet every stop between them is the low stop.
std::string NextTextStop(TextStops& gen);

}  // namespace shell
