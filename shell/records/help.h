// HELP: help texts, a topic title and the text.
// Pictures: those the windows use.
#pragma once

#include "runtime/value/layout.h"

namespace rec {

inline constexpr rt::Field HEL_HELP = rt::stringField("HEL:HELP", 0, 40, "@s40");

inline constexpr rt::Key HEL_KEYHELP = rt::makeKey("HEL:KEYHELP", {rt::asc(HEL_HELP)},
                                                   static_cast<uint8_t>(rt::Unique | rt::Optional));

inline constexpr rt::Memo HEL_HELPINFO{"HEL:HELPINFO", 0, 6000, "HEL:HelpInfo"};

// clang-format off
inline constexpr const rt::Field* helpFields[] = {
    &HEL_HELP,
};
inline constexpr const rt::Key* helpKeys[] = {
    &HEL_KEYHELP,
};
inline constexpr const rt::Memo* helpMemos[] = {
    &HEL_HELPINFO,
};
// clang-format on

inline constexpr rt::Layout HELP{"HELP", "HEL", 40, helpFields, helpKeys, helpMemos, {}, true};

}  // namespace rec
