// INFORMAT: information texts, a title and the text.
// Pictures: those the windows use.
#pragma once

#include "runtime/value/layout.h"

namespace rec {

inline constexpr rt::Field INF_INFORMATIONFILE =
    rt::stringField("INF:INFORMATIONFILE", 0, 40, "@s40");

inline constexpr rt::Key INF_KEYINFORMATIONFILE =
    rt::makeKey("INF:KEYINFORMATIONFILE", {rt::asc(INF_INFORMATIONFILE)},
                static_cast<uint8_t>(rt::Unique | rt::Optional));

inline constexpr rt::Memo INF_INFO{"INF:INFO", 0, 6000, "INF:Info"};

// clang-format off
inline constexpr const rt::Field* informatFields[] = {
    &INF_INFORMATIONFILE,
};
inline constexpr const rt::Key* informatKeys[] = {
    &INF_KEYINFORMATIONFILE,
};
inline constexpr const rt::Memo* informatMemos[] = {
    &INF_INFO,
};
// clang-format on

inline constexpr rt::Layout INFORMAT{"INFORMAT",   "INF",         40, informatFields,
                                     informatKeys, informatMemos, {}, true};

}  // namespace rec
