// CONFIG: a communications setting; no key, no memo.
// Pictures: none, as no window shows these fields.
#pragma once

#include "runtime/value/layout.h"

namespace rec {

inline constexpr rt::Field CON_COMMPORT = rt::stringField("CON:COMMPORT", 0, 4);
inline constexpr rt::Field CON_DIALTIME = rt::byteField("CON:DIALTIME", 4);

// clang-format off
inline constexpr const rt::Field* configFields[] = {
    &CON_COMMPORT, &CON_DIALTIME,
};
// clang-format on

inline constexpr rt::Layout CONFIG{"CONFIG", "CON", 5, configFields, {}, {}, {}, true};

}  // namespace rec
