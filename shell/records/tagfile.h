// TagFile_: one row per tagged record, by user (always 0), tag table and record pointer.
// Pictures: none, as no window shows these fields.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/value/layout.h"

namespace rec {

inline constexpr rt::Field TF__USR = rt::longField("TF_:USR", 0);
inline constexpr rt::Field TF__TBL = rt::shortField("TF_:TBL", 4);
inline constexpr rt::Field TF__PTR = rt::longField("TF_:PTR", 6);
inline constexpr rt::Field TF__VAL = rt::stringField("TF_:VAL", 10, 10);

inline constexpr rt::Key TF__PTRKEY =
    rt::makeKey("TF_:PTRKEY", {rt::asc(TF__USR), rt::asc(TF__TBL), rt::asc(TF__PTR)},
                static_cast<uint8_t>(rt::Unique | rt::Optional));
inline constexpr rt::Key TF__VALKEY =
    rt::makeKey("TF_:VALKEY", {rt::asc(TF__USR), rt::asc(TF__TBL), rt::asc(TF__VAL)}, rt::Optional);

// clang-format off
inline constexpr const rt::Field* tagFileFields[] = {
    &TF__USR, &TF__TBL, &TF__PTR, &TF__VAL,
};
inline constexpr const rt::Key* tagFileKeys[] = {
    &TF__PTRKEY, &TF__VALKEY,
};
// clang-format on

inline constexpr rt::Layout TagFile_{"TagFile_", "TF_", 20,   tagFileFields, tagFileKeys,
                                     {},         {},    true, "TagFile_.KVD"};

// Tag tables: each list keeps its tags apart under its own number (0 means no table).
inline constexpr int16_t NamesTagTable = 1;
inline constexpr int16_t PrintedChecksTagTable = 2;
inline constexpr int16_t DraftsTagTable = 8;
inline constexpr int16_t InvoicesTagTable = 10;
inline constexpr int16_t LevelsTagTable = 22;
inline constexpr int16_t UnprintedChecksTagTable = 25;

// The tag file's disk name and its open mode (read and write, deny none); neither changes.
inline constexpr std::string_view TagFileName = "TagFile_.KVD";
inline constexpr uint8_t TagFileAccessMode = 0x42;

}  // namespace rec
