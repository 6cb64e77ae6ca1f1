// DYNALBLS: label definitions, opened and bound but never read or written.
// Pictures: none, as no window shows these fields.
#pragma once

#include "runtime/value/layout.h"

namespace rec {

// Defines the DYNALBLS record: a label's name, type, paper, sizes and margins, two keys and the
// layout over them. The layout has no row in the table of record routines, so routinesOf gives
// nullptr for it and warnings would use the layout's own label. Fields follow each other without
// gaps up to 105 + 3 = 108, the record size.
inline constexpr rt::Field DYN_LABELNAME = rt::stringField("DYN:LABELNAME", 0, 33);
inline constexpr rt::Field DYN_LABELTYPE = rt::byteField("DYN:LABELTYPE", 33);
inline constexpr rt::Field DYN_PAPERNAME = rt::stringField("DYN:PAPERNAME", 34, 20);
// This and the other measures have 5 digits, 3 of them decimals, so they reach 99.999. Each takes
// 3 bytes, hence the steps 54, 57, 60.
inline constexpr rt::Field DYN_PAPERWIDTH = rt::decimalField("DYN:PAPERWIDTH", 54, 5, 3);
inline constexpr rt::Field DYN_PAPERHEIGHT = rt::decimalField("DYN:PAPERHEIGHT", 57, 5, 3);
inline constexpr rt::Field DYN_LABELWIDTH = rt::decimalField("DYN:LABELWIDTH", 60, 5, 3);
inline constexpr rt::Field DYN_LABELHEIGHT = rt::decimalField("DYN:LABELHEIGHT", 63, 5, 3);
inline constexpr rt::Field DYN_TOPMARGIN = rt::decimalField("DYN:TOPMARGIN", 66, 5, 3);
inline constexpr rt::Field DYN_LEFTMARGIN = rt::decimalField("DYN:LEFTMARGIN", 69, 5, 3);
inline constexpr rt::Field DYN_PRINTERNAME = rt::stringField("DYN:PRINTERNAME", 72, 30);
inline constexpr rt::Field DYN_XPRINTADJ = rt::decimalField("DYN:XPRINTADJ", 102, 5, 3);
inline constexpr rt::Field DYN_YPRINTADJ = rt::decimalField("DYN:YPRINTADJ", 105, 5, 3);

inline constexpr rt::Key DYN_LABELNAMEKEY =
    rt::makeKey("DYN:LABELNAMEKEY", {rt::asc(DYN_LABELNAME)}, rt::Optional);
// Orders by label type first and by paper name within a type, so the order of the two parts
// matters.
inline constexpr rt::Key DYN_LABELTYPENAMEKEY = rt::makeKey(
    "DYN:LABELTYPENAMEKEY", {rt::asc(DYN_LABELTYPE), rt::asc(DYN_PAPERNAME)}, rt::Optional);

// clang-format off
inline constexpr const rt::Field* dynalblsFields[] = {
    &DYN_LABELNAME, &DYN_LABELTYPE, &DYN_PAPERNAME, &DYN_PAPERWIDTH, &DYN_PAPERHEIGHT,
    &DYN_LABELWIDTH, &DYN_LABELHEIGHT, &DYN_TOPMARGIN, &DYN_LEFTMARGIN, &DYN_PRINTERNAME,
    &DYN_XPRINTADJ, &DYN_YPRINTADJ,
};
inline constexpr const rt::Key* dynalblsKeys[] = {
    &DYN_LABELNAMEKEY, &DYN_LABELTYPENAMEKEY,
};
// clang-format on

inline constexpr rt::Layout DYNALBLS{"DYNALBLS",   "DYN", 108, dynalblsFields,
                                     dynalblsKeys, {},    {},  false};

}  // namespace rec
