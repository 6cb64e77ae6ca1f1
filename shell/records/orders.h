// ORDERS: invoices, ten item lines (line totals for the first eight).
// Pictures: those the windows use, else none (choice lists and fields no window shows).
#pragma once

#include "runtime/value/layout.h"
#include "shell/records/field_picture.h"

namespace rec {

// Fields follow each other without a gap from 0 to 762, so each offset is the sum of all lengths
// before it. The widths from first name to state equal those in MAIL, so such values fit here
// uncut.
inline constexpr rt::Field ORD_FIRSTNAME = rt::stringField("ORD:FIRSTNAME", 0, 15, "@s15");
inline constexpr rt::Field ORD_LASTNAME = rt::stringField("ORD:LASTNAME", 15, 15, "@s15");
inline constexpr rt::Field ORD_COMPANY = rt::stringField("ORD:COMPANY", 30, 30, "@s30");
inline constexpr rt::Field ORD_ADDRESS = rt::stringField("ORD:ADDRESS", 60, 30, "@s30");
inline constexpr rt::Field ORD_CITY = rt::stringField("ORD:CITY", 90, 15, "@s15");
inline constexpr rt::Field ORD_STATE = rt::stringField("ORD:STATE", 105, 2, "@s2");
// Five bytes against twelve in MAI:ZIP: a code such as 12345 fits, a longer one does not.
inline constexpr rt::Field ORD_ZIP = rt::stringField("ORD:ZIP", 107, 5, "@s5");
inline constexpr rt::Field ORD_ORDERDATE = withPicture(rt::dateField("ORD:ORDERDATE", 112), "@d1");
inline constexpr rt::Field ORD_ITEMNO1 = rt::stringField("ORD:ITEMNO1", 116, 8, "@s8");
inline constexpr rt::Field ORD_ITEMNO2 = rt::stringField("ORD:ITEMNO2", 124, 8, "@s8");
inline constexpr rt::Field ORD_ITEMNO3 = rt::stringField("ORD:ITEMNO3", 132, 8, "@s8");
inline constexpr rt::Field ORD_ITEMNO4 = rt::stringField("ORD:ITEMNO4", 140, 8, "@s8");
inline constexpr rt::Field ORD_ITEMNO5 = rt::stringField("ORD:ITEMNO5", 148, 8, "@s8");
inline constexpr rt::Field ORD_ITEMNO6 = rt::stringField("ORD:ITEMNO6", 156, 8, "@s8");
inline constexpr rt::Field ORD_ITEMNO7 = rt::stringField("ORD:ITEMNO7", 164, 8, "@s8");
inline constexpr rt::Field ORD_ITEMNO8 = rt::stringField("ORD:ITEMNO8", 172, 8, "@s8");
inline constexpr rt::Field ORD_ITEMNO9 = rt::stringField("ORD:ITEMNO9", 180, 8, "@s8");
inline constexpr rt::Field ORD_ITEMNO10 = rt::stringField("ORD:ITEMNO10", 188, 8, "@s8");
inline constexpr rt::Field ORD_DISC1 = rt::stringField("ORD:DISC1", 196, 20, "@s20");
inline constexpr rt::Field ORD_DISC2 = rt::stringField("ORD:DISC2", 216, 20, "@s20");
inline constexpr rt::Field ORD_DISC3 = rt::stringField("ORD:DISC3", 236, 20, "@s20");
inline constexpr rt::Field ORD_DISC4 = rt::stringField("ORD:DISC4", 256, 20, "@s20");
inline constexpr rt::Field ORD_DISC5 = rt::stringField("ORD:DISC5", 276, 20, "@s20");
inline constexpr rt::Field ORD_DISC6 = rt::stringField("ORD:DISC6", 296, 20, "@s20");
inline constexpr rt::Field ORD_DISC7 = rt::stringField("ORD:DISC7", 316, 20, "@s20");
inline constexpr rt::Field ORD_DISC8 = rt::stringField("ORD:DISC8", 336, 20, "@s20");
inline constexpr rt::Field ORD_DISC9 = rt::stringField("ORD:DISC9", 356, 20, "@s20");
inline constexpr rt::Field ORD_DISC10 = rt::stringField("ORD:DISC10", 376, 20, "@s20");
// One unsigned byte each, so values run from 0 to 255 and three digits are enough for the picture.
// Number n is at 395 + n.
inline constexpr rt::Field ORD_Q1 = withPicture(rt::byteField("ORD:Q1", 396), "@n3");
inline constexpr rt::Field ORD_Q2 = withPicture(rt::byteField("ORD:Q2", 397), "@n3");
inline constexpr rt::Field ORD_Q3 = withPicture(rt::byteField("ORD:Q3", 398), "@n3");
inline constexpr rt::Field ORD_Q4 = withPicture(rt::byteField("ORD:Q4", 399), "@n3");
inline constexpr rt::Field ORD_Q5 = withPicture(rt::byteField("ORD:Q5", 400), "@n3");
inline constexpr rt::Field ORD_Q6 = withPicture(rt::byteField("ORD:Q6", 401), "@n3");
inline constexpr rt::Field ORD_Q7 = withPicture(rt::byteField("ORD:Q7", 402), "@n3");
inline constexpr rt::Field ORD_Q8 = withPicture(rt::byteField("ORD:Q8", 403), "@n3");
inline constexpr rt::Field ORD_Q9 = withPicture(rt::byteField("ORD:Q9", 404), "@n3");
inline constexpr rt::Field ORD_Q10 = withPicture(rt::byteField("ORD:Q10", 405), "@n3");
// Same decimal size and picture as INV:PRICE, up to 99999.99 in four bytes. Number n starts at 406
// + 4 * (n - 1), so the tenth is at 442.
inline constexpr rt::Field ORD_P1 = rt::decimalField("ORD:P1", 406, 7, 2, "@n-10.2");
inline constexpr rt::Field ORD_P2 = rt::decimalField("ORD:P2", 410, 7, 2, "@n-10.2");
inline constexpr rt::Field ORD_P3 = rt::decimalField("ORD:P3", 414, 7, 2, "@n-10.2");
inline constexpr rt::Field ORD_P4 = rt::decimalField("ORD:P4", 418, 7, 2, "@n-10.2");
inline constexpr rt::Field ORD_P5 = rt::decimalField("ORD:P5", 422, 7, 2, "@n-10.2");
inline constexpr rt::Field ORD_P6 = rt::decimalField("ORD:P6", 426, 7, 2, "@n-10.2");
inline constexpr rt::Field ORD_P7 = rt::decimalField("ORD:P7", 430, 7, 2, "@n-10.2");
inline constexpr rt::Field ORD_P8 = rt::decimalField("ORD:P8", 434, 7, 2, "@n-10.2");
inline constexpr rt::Field ORD_P9 = rt::decimalField("ORD:P9", 438, 7, 2, "@n-10.2");
inline constexpr rt::Field ORD_P10 = rt::decimalField("ORD:P10", 442, 7, 2, "@n-10.2");
// This run stops at 8 while the four before it go on to 10. A loop over ten lines must stop early
// here: a ninth would fall at 446 + 4 * 8 = 478, which is ORD:SUBTOTAL.
inline constexpr rt::Field ORD_T1 = rt::decimalField("ORD:T1", 446, 7, 2, "@n-10.2");
inline constexpr rt::Field ORD_T2 = rt::decimalField("ORD:T2", 450, 7, 2, "@n-10.2");
inline constexpr rt::Field ORD_T3 = rt::decimalField("ORD:T3", 454, 7, 2, "@n-10.2");
inline constexpr rt::Field ORD_T4 = rt::decimalField("ORD:T4", 458, 7, 2, "@n-10.2");
inline constexpr rt::Field ORD_T5 = rt::decimalField("ORD:T5", 462, 7, 2, "@n-10.2");
inline constexpr rt::Field ORD_T6 = rt::decimalField("ORD:T6", 466, 7, 2, "@n-10.2");
inline constexpr rt::Field ORD_T7 = rt::decimalField("ORD:T7", 470, 7, 2, "@n-10.2");
inline constexpr rt::Field ORD_T8 = rt::decimalField("ORD:T8", 474, 7, 2, "@n-10.2");
// No wider than a single amount above, so the sum of the lines also has to stay within 99999.99.
inline constexpr rt::Field ORD_SUBTOTAL = rt::decimalField("ORD:SUBTOTAL", 478, 7, 2, "@n-10.2");
inline constexpr rt::Field ORD_TOTAL = rt::decimalField("ORD:TOTAL", 482, 7, 2, "@n-10.2");
inline constexpr rt::Field ORD_TAXABLE = rt::stringField("ORD:TAXABLE", 486, 1);
inline constexpr rt::Field ORD_SHIPPINGTYPE = rt::stringField("ORD:SHIPPINGTYPE", 487, 10);
inline constexpr rt::Field ORD_SPEED = rt::stringField("ORD:SPEED", 497, 12);
// Five digits with two decimals reach 999.99 and take three bytes. The picture is seven wide, just
// enough for -999.99. ORD:SHIPPING has the same limits.
inline constexpr rt::Field ORD_TAX = rt::decimalField("ORD:TAX", 509, 5, 2, "@n-7.2");
inline constexpr rt::Field ORD_SHIPPING = rt::decimalField("ORD:SHIPPING", 512, 5, 2, "@n-7.2");
// A four-byte integer at the odd offset 515: the record is packed, so a native struct without
// packing would not match it.
inline constexpr rt::Field ORD_INVOICENUMBER =
    withPicture(rt::longField("ORD:INVOICENUMBER", 515), "@n-13");
// One byte, against two for MAI:PRINTED, so the two flags do not have the same stored form.
inline constexpr rt::Field ORD_PRINTED = rt::stringField("ORD:PRINTED", 519, 1);
inline constexpr rt::Field ORD_CARDNUMBER = rt::stringField("ORD:CARDNUMBER", 520, 30, "@s30");
inline constexpr rt::Field ORD_PAYMENTTYPE = rt::stringField("ORD:PAYMENTTYPE", 550, 12);
// Text of 20 bytes with a numeric picture, unlike ORD:TOTAL, which is a decimal. Arithmetic
// between the two needs a conversion first.
inline constexpr rt::Field ORD_PAID = rt::stringField("ORD:PAID", 562, 20, "@n-10.2");
// Text as well, in the same form as ORD:PAID, so it too must be converted before it is compared
// with a decimal amount.
inline constexpr rt::Field ORD_BALANCE = rt::stringField("ORD:BALANCE", 582, 20, "@n-10.2");
// The numbering starts at 3; there is no first or second. Number n starts at 602 + 20 * (n - 3),
// so the seventh is at 682.
inline constexpr rt::Field ORD_X3 = rt::stringField("ORD:X3", 602, 20);
inline constexpr rt::Field ORD_X4 = rt::stringField("ORD:X4", 622, 20);
inline constexpr rt::Field ORD_X5 = rt::stringField("ORD:X5", 642, 20);
inline constexpr rt::Field ORD_X6 = rt::stringField("ORD:X6", 662, 20);
inline constexpr rt::Field ORD_X7 = rt::stringField("ORD:X7", 682, 20);
inline constexpr rt::Field ORD_X8 = rt::stringField("ORD:X8", 702, 20);
inline constexpr rt::Field ORD_X9 = rt::stringField("ORD:X9", 722, 20);
// Ends the record: 742 + 20 = 762, the length given to ORDERS.
inline constexpr rt::Field ORD_X10 = rt::stringField("ORD:X10", 742, 20);

// The three name keys pass Dup, since one customer can have several invoices and many share a
// name.
inline constexpr rt::Key ORD_KEYFIRSTNAME =
    rt::makeKey("ORD:KEYFIRSTNAME", {rt::asc(ORD_FIRSTNAME)}, rt::Dup);
inline constexpr rt::Key ORD_KEYLASTNAME =
    rt::makeKey("ORD:KEYLASTNAME", {rt::asc(ORD_LASTNAME)}, rt::Dup);
inline constexpr rt::Key ORD_KEYCOMPANY =
    rt::makeKey("ORD:KEYCOMPANY", {rt::asc(ORD_COMPANY)}, rt::Dup);
// Order date is the only part, so the key itself sets no order among the invoices of one day.
inline constexpr rt::Key ORD_KEYORDERDATE =
    rt::makeKey("ORD:KEYORDERDATE", {rt::asc(ORD_ORDERDATE)}, rt::Optional);
// The only key of this file with Unique, and so the one to use for finding a single invoice. The
// cast brings the joined flags back to one byte.
inline constexpr rt::Key ORD_KEYINVOICENUMBER =
    rt::makeKey("ORD:KEYINVOICENUMBER", {rt::asc(ORD_INVOICENUMBER)},
                static_cast<uint8_t>(rt::Unique | rt::Optional));

// The only memo, so its number is 0; its text is not counted in the 762 bytes of the record.
inline constexpr rt::Memo ORD_MEMO{"ORD:MEMO", 0, 1000, "ORD:Memo"};

// clang-format off
inline constexpr const rt::Field* ordersFields[] = {
    &ORD_FIRSTNAME, &ORD_LASTNAME, &ORD_COMPANY, &ORD_ADDRESS, &ORD_CITY, &ORD_STATE, &ORD_ZIP,
    &ORD_ORDERDATE, &ORD_ITEMNO1, &ORD_ITEMNO2, &ORD_ITEMNO3, &ORD_ITEMNO4, &ORD_ITEMNO5,
    &ORD_ITEMNO6, &ORD_ITEMNO7, &ORD_ITEMNO8, &ORD_ITEMNO9, &ORD_ITEMNO10, &ORD_DISC1,
    &ORD_DISC2, &ORD_DISC3, &ORD_DISC4, &ORD_DISC5, &ORD_DISC6, &ORD_DISC7, &ORD_DISC8,
    &ORD_DISC9, &ORD_DISC10, &ORD_Q1, &ORD_Q2, &ORD_Q3, &ORD_Q4, &ORD_Q5, &ORD_Q6, &ORD_Q7,
    &ORD_Q8, &ORD_Q9, &ORD_Q10, &ORD_P1, &ORD_P2, &ORD_P3, &ORD_P4, &ORD_P5, &ORD_P6, &ORD_P7,
    &ORD_P8, &ORD_P9, &ORD_P10, &ORD_T1, &ORD_T2, &ORD_T3, &ORD_T4, &ORD_T5, &ORD_T6, &ORD_T7,
    &ORD_T8, &ORD_SUBTOTAL, &ORD_TOTAL, &ORD_TAXABLE, &ORD_SHIPPINGTYPE, &ORD_SPEED, &ORD_TAX,
    &ORD_SHIPPING, &ORD_INVOICENUMBER, &ORD_PRINTED, &ORD_CARDNUMBER, &ORD_PAYMENTTYPE,
    &ORD_PAID, &ORD_BALANCE, &ORD_X3, &ORD_X4, &ORD_X5, &ORD_X6, &ORD_X7, &ORD_X8, &ORD_X9,
    &ORD_X10,
};
// ORDERS takes its keys from this array, so a new key must be added here as well as declared.
inline constexpr const rt::Key* ordersKeys[] = {
    &ORD_KEYFIRSTNAME, &ORD_KEYLASTNAME, &ORD_KEYCOMPANY, &ORD_KEYORDERDATE,
    &ORD_KEYINVOICENUMBER,
};
// The position in this array equals the memo's number, 0 for the single entry.
inline constexpr const rt::Memo* ordersMemos[] = {
    &ORD_MEMO,
};
// clang-format on

inline constexpr rt::Layout ORDERS{"ORDERS",   "ORD",       762, ordersFields,
                                   ordersKeys, ordersMemos, {},  true};

}  // namespace rec
