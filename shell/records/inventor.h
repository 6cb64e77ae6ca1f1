// INVENTOR: inventory items.
// Pictures: those the windows use, else none.
#pragma once

#include "runtime/value/layout.h"

namespace rec {

// After the label come the offset and the length. Each field starts where the last one ends, here
// 0 + 8 = 8, so a new width moves all later offsets.
inline constexpr rt::Field INV_ITEM = rt::stringField("INV:ITEM", 0, 8, "@s8");
inline constexpr rt::Field INV_DISC = rt::stringField("INV:DISC", 8, 20, "@s20");
// Seven digits with two decimals reach 99999.99 and take four bytes, so the next field starts at
// 28 + 4 = 32.
inline constexpr rt::Field INV_PRICE = rt::decimalField("INV:PRICE", 28, 7, 2, "@n-10.2");
inline constexpr rt::Field INV_X1 = rt::stringField("INV:X1", 32, 20);
inline constexpr rt::Field INV_X2 = rt::stringField("INV:X2", 52, 20);
inline constexpr rt::Field INV_X3 = rt::stringField("INV:X3", 72, 20);
inline constexpr rt::Field INV_X4 = rt::stringField("INV:X4", 92, 20);
// The last field ends at 112 + 20 = 132, which must equal the record length given to INVENTOR.
inline constexpr rt::Field INV_X5 = rt::stringField("INV:X5", 112, 20);

// Joining two flags with | gives a wider integer, hence the cast back to one byte.
inline constexpr rt::Key INV_KEYITEM = rt::makeKey("INV:KEYITEM", {rt::asc(INV_ITEM)},
                                                   static_cast<uint8_t>(rt::Unique | rt::Optional));
inline constexpr rt::Key INV_KEYDISC = rt::makeKey("INV:KEYDISC", {rt::asc(INV_DISC)}, rt::Dup);

// clang-format off
inline constexpr const rt::Field* inventorFields[] = {
    &INV_ITEM, &INV_DISC, &INV_PRICE, &INV_X1, &INV_X2, &INV_X3, &INV_X4, &INV_X5,
};
inline constexpr const rt::Key* inventorKeys[] = {
    &INV_KEYITEM, &INV_KEYDISC,
};
// clang-format on

inline constexpr rt::Layout INVENTOR{"INVENTOR",   "INV", 132, inventorFields,
                                     inventorKeys, {},    {},  true};

}  // namespace rec
