// WEB: web bookmarks; WEB:GENERAL holds the category.
// Pictures: those the windows use, else none (choice lists and fields no window shows).
#pragma once

#include "runtime/value/layout.h"

namespace rec {

// Lays out a 410-byte bookmark record as compile-time constants: each field gives its name, byte
// offset and length, and the layout at the end ties the fields and the single key to the record
// size. The fields lie back to back, so lengthening one shifts the offset of every field after it
// and the total.
inline constexpr rt::Field WEB_SITENAME = rt::stringField("WEB:SITENAME", 0, 30, "@s30");
inline constexpr rt::Field WEB_URL = rt::stringField("WEB:URL", 30, 80, "@s80");
// First of fifteen 20-byte fields, each starting 20 bytes after the one before: 110 + 15 * 20 =
// 410, the record size the layout states.
inline constexpr rt::Field WEB_GENERAL = rt::stringField("WEB:GENERAL", 110, 20);
inline constexpr rt::Field WEB_SEARCH = rt::stringField("WEB:SEARCH", 130, 20);
inline constexpr rt::Field WEB_NEWS = rt::stringField("WEB:NEWS", 150, 20);
inline constexpr rt::Field WEB_SOFTWARE = rt::stringField("WEB:SOFTWARE", 170, 20);
inline constexpr rt::Field WEB_COMPUTERS = rt::stringField("WEB:COMPUTERS", 190, 20);
inline constexpr rt::Field WEB_TRAVEL = rt::stringField("WEB:TRAVEL", 210, 20);
inline constexpr rt::Field WEB_ENTERTAINMENT = rt::stringField("WEB:ENTERTAINMENT", 230, 20);
inline constexpr rt::Field WEB_SHOPPING = rt::stringField("WEB:SHOPPING", 250, 20);
inline constexpr rt::Field WEB_HOBBIES = rt::stringField("WEB:HOBBIES", 270, 20);
inline constexpr rt::Field WEB_SPORTS = rt::stringField("WEB:SPORTS", 290, 20);
inline constexpr rt::Field WEB_FINANCE = rt::stringField("WEB:FINANCE", 310, 20);
inline constexpr rt::Field WEB_BUSINESS = rt::stringField("WEB:BUSINESS", 330, 20);
inline constexpr rt::Field WEB_HOME = rt::stringField("WEB:HOME", 350, 20);
inline constexpr rt::Field WEB_LOCAL = rt::stringField("WEB:LOCAL", 370, 20);
inline constexpr rt::Field WEB_AUDIOVIDEO = rt::stringField("WEB:AUDIOVIDEO", 390, 20);

// Ascending by site name alone. Dup lets several bookmarks share a name, so a name does not
// identify one record.
inline constexpr rt::Key WEB_KEYSITENAME =
    rt::makeKey("WEB:KEYSITENAME", {rt::asc(WEB_SITENAME)}, rt::Dup);

// clang-format off
inline constexpr const rt::Field* webFields[] = {
    &WEB_SITENAME, &WEB_URL, &WEB_GENERAL, &WEB_SEARCH, &WEB_NEWS, &WEB_SOFTWARE,
    &WEB_COMPUTERS, &WEB_TRAVEL, &WEB_ENTERTAINMENT, &WEB_SHOPPING, &WEB_HOBBIES, &WEB_SPORTS,
    &WEB_FINANCE, &WEB_BUSINESS, &WEB_HOME, &WEB_LOCAL, &WEB_AUDIOVIDEO,
};
inline constexpr const rt::Key* webKeys[] = {
    &WEB_KEYSITENAME,
};
// clang-format on

inline constexpr rt::Layout WEB{"WEB", "WEB", 410, webFields, webKeys, {}, {}, false};

}  // namespace rec
