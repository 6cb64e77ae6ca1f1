// Scroll-thumb stops: 100 numeric or text values spread between a list's first and last keys.
#include "shell/thumb_stops.h"

#include <algorithm>
#include <array>

#include "runtime/value/codepage.h"

namespace shell {

namespace {

constexpr size_t kStopWidth = 4;   // characters of a text stop after the prefix
constexpr size_t kMaxSetSize = 255;

// The blank and the punctuation characters of the kStopPunctuation class.
constexpr std::array<unsigned char, 30> kPunctuation{
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E,
    0x2F, 0x3A, 0x3B, 0x3D, 0x3F, 0x40, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F, 0x60, 0x7C, 0x7E, 0xA3};

bool isPunctuation(unsigned char c) {
  return std::find(kPunctuation.begin(), kPunctuation.end(), c) != kPunctuation.end();
}

// Digits are tested first, then punctuation, then cased letters. Every letter needs kStopUpper:
// kStopLower widens that class to both cases but admits nothing on its own.
bool inClasses(unsigned char c, long flags) {
  if (c >= '0' && c <= '9') return (flags & kStopDigits) != 0;
  if (isPunctuation(c)) return (flags & kStopPunctuation) != 0;
  if (rt::isCasedLetter(c))
    return (flags & kStopUpper) != 0 && (rt::isUpperLetter(c) || (flags & kStopLower) != 0);
  return false;
}

// Text of blanks alone makes find_last_not_of return npos, and the result is then empty.
std::string clipped(std::string_view text) {
  const size_t end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

// Characters [from, from + 4) of a key, blank beyond its end.
std::string stopAt(const std::string& key, size_t from) {
  std::string stop(kStopWidth, ' ');
  for (size_t i = 0; i < kStopWidth && from + i < key.size(); ++i) stop[i] = key[from + i];
  return stop;
}

// One more than the alphabet's size, because digit 0 is kept for places that hold no alphabet
// character. A full alphabet gives base 256, so a 4-digit value stays below 2^32 and fits an
// int64_t.
int64_t base(const TextStops& gen) { return static_cast<int64_t>(gen.set.size()) + 1; }

// 1-based place of a character in the alphabet, 0 when it is not there.
int64_t digitOf(const TextStops& gen, char c) {
  const size_t at = gen.set.find(c);
  return at == std::string::npos ? 0 : static_cast<int64_t>(at) + 1;
}

// A stop read as a 4-digit number; places after its last non-blank character count 0.
int64_t valueOf(const TextStops& gen, const std::string& stop) {
  // Trailing blanks must count 0 even when the blank itself is in the alphabet, where digitOf
  // would give it a place of its own.
  const size_t used = clipped(stop).size();
  int64_t value = 0;
  // With the alphabet A to Z the base is 27, and "AB" with two blanks gives 1 x 19683 + 2 x 729 =
  // 21141.
  for (size_t i = 0; i < kStopWidth; ++i) value = value * base(gen) + (i < used ? digitOf(gen, stop[i]) : 0);
  return value;
}

// The inverse of valueOf, where digit 0 becomes the alphabet's first character.
std::string spell(const TextStops& gen, int64_t value) {
  std::string stop(kStopWidth, ' ');
  // Digits come off the low end, so the stop is filled from right to left. The alphabet must not
  // be empty here; NextTextStop returns before calling when it is.
  for (size_t i = kStopWidth; i-- > 0;) {
    const int64_t digit = ((value % base(gen)) + base(gen)) % base(gen);
    value /= base(gen);
    stop[i] = gen.set[static_cast<size_t>(digit == 0 ? 0 : digit - 1)];
  }
  return stop;
}

}  // namespace

void SetupNumericStops(NumericStops& gen, const rt::Decimal& low, const rt::Decimal& high) {
  gen.low = low;
  gen.high = high;
  // 100 stops have 99 gaps between them: bounds 0 and 990 give a step of 10.
  gen.step = (high - low) / rt::Decimal(kStopCount - 1);
  gen.calls = 0;
}

rt::Decimal NextNumericStop(NumericStops& gen) {
  gen.calls = std::min(gen.calls + 1, kStopCount);
  if (gen.calls == 1) return gen.low;
  // The bound itself is returned, not low + step x 99, so rounding in the division cannot move the
  // last stop.
  if (gen.calls == kStopCount) return gen.high;
  return gen.low + gen.step * rt::Decimal(gen.calls - 1);
}

void AddTextStopChar(TextStops& gen, unsigned char c) {
  if (gen.set.size() < kMaxSetSize) gen.set.push_back(static_cast<char>(c));
}

void SetupTextStops(TextStops& gen, long length, long flags, unsigned char override,
                    std::string_view low, std::string_view high) {
  if (override != 0) flags = kStopUpper;
  // Clears the alphabet and the call count, so a generator can be set up again for new bounds.
  gen = TextStops{};
  // Ascending codes make a higher character a higher digit, and leave the highest one in
  // set.back() for the filling below.
  for (int c = 1; c <= 255; ++c)
    if (inClasses(static_cast<unsigned char>(c), flags)) AddTextStopChar(gen, static_cast<unsigned char>(c));

  const size_t keyLength = static_cast<size_t>(std::max(length, 0L));
  std::string lowKey(low.substr(0, std::min(low.size(), keyLength)));
  // Padding to the full key length keeps lowKey[common] within the string in the prefix loop.
  lowKey.resize(keyLength, ' ');
  std::string highKey(high.substr(0, std::min(high.size(), keyLength)));
  // With length 15, "SMITH" becomes 16 characters: SMITH and 11 times the alphabet's last
  // character. With an empty alphabet it stays at 5, which is why the prefix loop also checks
  // highKey.size().
  if (clipped(highKey).size() < keyLength) {
    highKey = clipped(highKey);
    if (!gen.set.empty()) highKey.resize(keyLength + 1, gen.set.back());
  }

  size_t common = 0;
  while (common < keyLength && common < highKey.size() && lowKey[common] == highKey[common]) ++common;
  // For "SMALL" and "SMITH" the prefix is "SM", and the stops start at "ALL" and "ITH". The
  // comparison is made before any upper-casing, so a difference in case ends the prefix.
  gen.prefix = lowKey.substr(0, common);
  gen.lowStop = stopAt(lowKey, common);
  gen.highStop = stopAt(highKey, common);
  // An alphabet without lower-case letters would read them as digit 0, so the stops are raised to
  // upper case before valueOf sees them.
  if ((flags & kStopUpper) != 0 && (flags & kStopLower) == 0) {
    gen.lowStop = rt::upper(gen.lowStop);
    gen.highStop = rt::upper(gen.highStop);
  }
  gen.lowValue = valueOf(gen, gen.lowStop);
  // The division drops the remainder, so stop 99 cannot pass the high stop. Values less than 99
  // apart give step 0.
  gen.step = (valueOf(gen, gen.highStop) - gen.lowValue) / (kStopCount - 1);
}

std::string NextTextStop(TextStops& gen) {
  gen.calls = std::min(gen.calls + 1, kStopCount);
  // Both bounds go out as they were cut from the keys; spell would turn their blanks into the
  // alphabet's first character.
  if (gen.calls == kStopCount) return gen.prefix + gen.highStop;
  if (gen.calls == 1 || gen.set.empty()) return gen.prefix + gen.lowStop;
  return gen.prefix + spell(gen, gen.lowValue + gen.step * (gen.calls - 1));
}

}  // namespace shell
