// COMPANY: the distributor's own companies (return address, sales-tax rate).
// Pictures: those the windows use, else none.
#pragma once

#include "runtime/value/layout.h"

namespace rec {

// Defines the COMPANY record: gapless fields, a single key and the layout that joins them, which
// the record routines find by its address. The last field ends at 186 + 20 = 206, the record size.
inline constexpr rt::Field COM_COMPANYNAME = rt::stringField("COM:COMPANYNAME", 0, 30, "@s30");
inline constexpr rt::Field COM_ADDRESS = rt::stringField("COM:ADDRESS", 30, 30, "@s30");
inline constexpr rt::Field COM_CITYSTATEZIP = rt::stringField("COM:CITYSTATEZIP", 60, 30, "@s30");
// Stored as a number of up to 11 digits, so the dashes come from the picture and are not in the
// record. Eleven digits take 6 bytes, which puts the fax at 96.
inline constexpr rt::Field COM_PHONE = rt::decimalField("COM:PHONE", 90, 11, 0, "@P###-###-####Pb");
inline constexpr rt::Field COM_FAX = rt::decimalField("COM:FAX", 96, 11, 0, "@P###-###-####Pb");
// Five of the seven digits are decimals, leaving two before the point: the largest value stored is
// 99.99999.
inline constexpr rt::Field COM_SALESTAX = rt::decimalField("COM:SALESTAX", 102, 7, 5, "@n7.5");
inline constexpr rt::Field COM_X1 = rt::stringField("COM:X1", 106, 20);
inline constexpr rt::Field COM_X2 = rt::stringField("COM:X2", 126, 20);
inline constexpr rt::Field COM_X3 = rt::stringField("COM:X3", 146, 20);
inline constexpr rt::Field COM_X4 = rt::stringField("COM:X4", 166, 20);
inline constexpr rt::Field COM_X5 = rt::stringField("COM:X5", 186, 20);

inline constexpr rt::Key COM_KEYCOMPANY =
    rt::makeKey("COM:KEYCOMPANY", {rt::asc(COM_COMPANYNAME)}, rt::Optional);

// clang-format off
inline constexpr const rt::Field* companyFields[] = {
    &COM_COMPANYNAME, &COM_ADDRESS, &COM_CITYSTATEZIP, &COM_PHONE, &COM_FAX, &COM_SALESTAX,
    &COM_X1, &COM_X2, &COM_X3, &COM_X4, &COM_X5,
};
inline constexpr const rt::Key* companyKeys[] = {
    &COM_KEYCOMPANY,
};
// clang-format on

inline constexpr rt::Layout COMPANY{"COMPANY",   "COM", 206, companyFields,
                                    companyKeys, {},    {},  true};

}  // namespace rec
