// ZIP: zip codes with their city, state and population.
// Pictures: those the windows use, else none.
#pragma once

#include "runtime/value/layout.h"

namespace rec {

// Describes a 31-byte record of three text fields and a number, with an ascending key over each,
// so the file can be read in order of any of the four.
inline constexpr rt::Field ZIP_CITY = rt::stringField("ZIP:CITY", 0, 20, "@s20");
inline constexpr rt::Field ZIP_STATE = rt::stringField("ZIP:STATE", 20, 2, "@s2");
inline constexpr rt::Field ZIP_ZIP = rt::stringField("ZIP:ZIP", 22, 5, "@s5");
// Seven digits without decimals fill the last four bytes, 27 to 30.
inline constexpr rt::Field ZIP_POPULATION = rt::decimalField("ZIP:POPULATION", 27, 7, 0);

inline constexpr rt::Key ZIP_KEYCITY = rt::makeKey("ZIP:KEYCITY", {rt::asc(ZIP_CITY)}, rt::Dup);
inline constexpr rt::Key ZIP_KEYSTATE = rt::makeKey("ZIP:KEYSTATE", {rt::asc(ZIP_STATE)}, rt::Dup);
// Text order, so leading zeros count: 02134 sorts before 10001. Dup lets one code stand in several
// records.
inline constexpr rt::Key ZIP_KEYZIP = rt::makeKey("ZIP:KEYZIP", {rt::asc(ZIP_ZIP)}, rt::Dup);
inline constexpr rt::Key ZIP_KEYPOPULATION =
    rt::makeKey("ZIP:KEYPOPULATION", {rt::asc(ZIP_POPULATION)}, rt::Dup);

// clang-format off
inline constexpr const rt::Field* zipFields[] = {
    &ZIP_CITY, &ZIP_STATE, &ZIP_ZIP, &ZIP_POPULATION,
};
inline constexpr const rt::Key* zipKeys[] = {
    &ZIP_KEYCITY, &ZIP_KEYSTATE, &ZIP_KEYZIP, &ZIP_KEYPOPULATION,
};
// clang-format on

inline constexpr rt::Layout ZIP{"ZIP", "ZIP", 31, zipFields, zipKeys, {}, {}, false};

}  // namespace rec
