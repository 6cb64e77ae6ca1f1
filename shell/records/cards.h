// CARDS: business cards, each with its picture.
// Pictures: those the windows use.
#pragma once

#include "runtime/value/layout.h"

namespace rec {

// Describes the CARDS record as constants: each field holds its byte offset and length, and the
// field, key and blob lists come together in the CARDS layout. Fields lie end to end, so an offset
// is the previous offset plus the previous length, and the last field, 241 + 30, gives the record
// size 271. Changing one length moves the later offsets and that size.
inline constexpr rt::Field CAR_BUSINESSNAME = rt::stringField("CAR:BUSINESSNAME", 0, 40, "@s40");
inline constexpr rt::Field CAR_BLANK = rt::stringField("CAR:BLANK", 40, 1, "@s1");
inline constexpr rt::Field CAR_NAME = rt::stringField("CAR:NAME", 41, 40, "@s40");
inline constexpr rt::Field CAR_TITLE = rt::stringField("CAR:TITLE", 81, 20, "@s20");
inline constexpr rt::Field CAR_ADDRESS = rt::stringField("CAR:ADDRESS", 101, 40, "@s40");
inline constexpr rt::Field CAR_CITYSTATEZIP = rt::stringField("CAR:CITYSTATEZIP", 141, 40, "@s40");
inline constexpr rt::Field CAR_PHONE = rt::stringField("CAR:PHONE", 181, 15, "@s15");
inline constexpr rt::Field CAR_FAX = rt::stringField("CAR:FAX", 196, 15, "@s15");
inline constexpr rt::Field CAR_EMAIL = rt::stringField("CAR:EMAIL", 211, 30, "@s30");
inline constexpr rt::Field CAR_WEBSITE = rt::stringField("CAR:WEBSITE", 241, 30, "@s30");

// The record routines take a card's position on this key for updates and deletes; business names
// may repeat.
inline constexpr rt::Key CAR_KEYBUSINESSNAME =
    rt::makeKey("CAR:KEYBUSINESSNAME", {rt::asc(CAR_BUSINESSNAME)}, rt::Dup);
inline constexpr rt::Key CAR_KEYNAME = rt::makeKey("CAR:KEYNAME", {rt::asc(CAR_NAME)}, rt::Dup);

// Takes none of the 271 record bytes, so it is listed apart from the fields.
inline constexpr rt::Blob CAR_PHOTOGRAPH{"CAR:PHOTOGRAPH", 0};

// clang-format off
inline constexpr const rt::Field* cardsFields[] = {
    &CAR_BUSINESSNAME, &CAR_BLANK, &CAR_NAME, &CAR_TITLE, &CAR_ADDRESS, &CAR_CITYSTATEZIP,
    &CAR_PHONE, &CAR_FAX, &CAR_EMAIL, &CAR_WEBSITE,
};
inline constexpr const rt::Key* cardsKeys[] = {
    &CAR_KEYBUSINESSNAME, &CAR_KEYNAME,
};
inline constexpr const rt::Blob* cardsBlobs[] = {
    &CAR_PHOTOGRAPH,
};
// clang-format on

inline constexpr rt::Layout CARDS{"CARDS",   "CAR", 271,        cardsFields,
                                  cardsKeys, {},    cardsBlobs, false};

}  // namespace rec
