// AREACODE: telephone area codes with their state, city or region and time zone.
// Pictures: those the windows use, else none (the time zone is a choice list).
#pragma once

#include "runtime/value/layout.h"

namespace rec {

inline constexpr rt::Field ARE_AREACODE = rt::decimalField("ARE:AREACODE", 0, 3, 0, "@n3");
inline constexpr rt::Field ARE_STATE = rt::stringField("ARE:STATE", 2, 2, "@s2");
inline constexpr rt::Field ARE_CITY = rt::stringField("ARE:CITY", 4, 30, "@s30");
inline constexpr rt::Field ARE_TIMEZONE = rt::stringField("ARE:TIMEZONE", 34, 10);

inline constexpr rt::Key ARE_KEYAREACODE =
    rt::makeKey("ARE:KEYAREACODE", {rt::asc(ARE_AREACODE)}, rt::Dup);
inline constexpr rt::Key ARE_KEYSTATE = rt::makeKey("ARE:KEYSTATE", {rt::asc(ARE_STATE)}, rt::Dup);
inline constexpr rt::Key ARE_KEYCITY = rt::makeKey("ARE:KEYCITY", {rt::asc(ARE_CITY)}, rt::Dup);

// clang-format off
inline constexpr const rt::Field* areacodeFields[] = {
    &ARE_AREACODE, &ARE_STATE, &ARE_CITY, &ARE_TIMEZONE,
};
inline constexpr const rt::Key* areacodeKeys[] = {
    &ARE_KEYAREACODE, &ARE_KEYSTATE, &ARE_KEYCITY,
};
// clang-format on

inline constexpr rt::Layout AREACODE{"AREACODE",   "ARE", 44, areacodeFields,
                                     areacodeKeys, {},    {}, false};

}  // namespace rec
