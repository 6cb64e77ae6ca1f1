// PLF: the branding record, read only (the first record in file order).
// Bytes 40..703 are reserved. Pictures: those the windows use.
#pragma once

#include "runtime/value/layout.h"

namespace rec {

inline constexpr rt::Field PLF_PRODUCTNAME = rt::stringField("PLF:PRODUCTNAME", 0, 40, "@s40");

inline constexpr rt::Memo PLF_NEED{"PLF:NEED", 0, 2000, "PLF:Need"};

// clang-format off
inline constexpr const rt::Field* plfFields[] = {
    &PLF_PRODUCTNAME,
};
inline constexpr const rt::Memo* plfMemos[] = {
    &PLF_NEED,
};
// clang-format on

inline constexpr rt::Layout PLF{"PLF", "PLF", 704, plfFields, {}, plfMemos, {}, false};

}  // namespace rec
