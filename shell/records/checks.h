// CHECKS (drafted checks), BLANK (blank check stock, one form per account) and PAYEE
// (pay-to names and addresses).
// Pictures: those the windows use (for BLANK its form's and list's), else none.
#pragma once

#include "runtime/value/layout.h"
#include "shell/records/field_picture.h"

namespace rec {

// Lays out three record types: CHECKS, BLANK and PAYEE. In each, constants give a field's offset,
// length and picture, keys refer to those fields, and pointer lists tie both to the layout that
// the record routines look up by address. Offsets are written by hand and leave no gaps, so a
// changed length must be carried through the later offsets of that record and its size. CHECKS and
// BLANK name their fields alike under different prefixes, but their offsets part after the bank
// name, so bytes can't be copied from one whole record to the other.
inline constexpr rt::Field CHE_FIRSTNAME = rt::stringField("CHE:FIRSTNAME", 0, 15, "@s15");
// The second number is a count of digits, not bytes. A decimal takes digits / 2 + 1 bytes, rounded
// down: 7 digits take 4, so the next field starts at 15 + 4 = 19.
inline constexpr rt::Field CHE_CHECKID = rt::decimalField("CHE:CHECKID", 15, 7, 0, "@n_7.0");
// Two of the seven digits are decimals, which leaves five for whole units: the largest amount
// stored is 99999.99.
inline constexpr rt::Field CHE_AMOUNT = rt::decimalField("CHE:AMOUNT", 19, 7, 2, "@n$*10.2");
inline constexpr rt::Field CHE_LASTNAME = rt::stringField("CHE:LASTNAME", 23, 15, "@s15");
inline constexpr rt::Field CHE_COMPANYNAME = rt::stringField("CHE:COMPANYNAME", 38, 30, "@s30");
// Stores 31 bytes though its picture is 30 characters wide. Offsets follow the stored length: 68 +
// 31 = 99 for the address.
inline constexpr rt::Field CHE_CHECKNAME = rt::stringField("CHE:CHECKNAME", 68, 31, "@s30");
inline constexpr rt::Field CHE_ADDRESS = rt::stringField("CHE:ADDRESS", 99, 30, "@s30");
inline constexpr rt::Field CHE_CITY = rt::stringField("CHE:CITY", 129, 15, "@s15");
inline constexpr rt::Field CHE_STATE = rt::stringField("CHE:STATE", 144, 2, "@s2");
inline constexpr rt::Field CHE_ZIP = rt::stringField("CHE:ZIP", 146, 12, "@s12");
inline constexpr rt::Field CHE_BANKNAME = rt::stringField("CHE:BANKNAME", 158, 40, "@s40");
inline constexpr rt::Field CHE_BANKADDRESS = rt::stringField("CHE:BANKADDRESS", 198, 40, "@s40");
inline constexpr rt::Field CHE_BANKCITYSTATEZIP =
    rt::stringField("CHE:BANKCITYSTATEZIP", 238, 40, "@s40");
// The stored length is 25 and the picture's is 15; the next field therefore starts at 278 + 25 =
// 303. Shortening the field to match its picture would shift the rest of the record.
inline constexpr rt::Field CHE_FEDNUMBER1 = rt::stringField("CHE:FEDNUMBER1", 278, 25, "@s15");
inline constexpr rt::Field CHE_FEDNUMBER2 = rt::stringField("CHE:FEDNUMBER2", 303, 25, "@s15");
inline constexpr rt::Field CHE_MONTHLYAMOUNT =
    rt::decimalField("CHE:MONTHLYAMOUNT", 328, 7, 2, "@n$10.2");
inline constexpr rt::Field CHE_CHECKNUMBER = rt::stringField("CHE:CHECKNUMBER", 332, 10, "@s10");
// The date field is built from a name and an offset alone, so the picture is added by withPicture.
// A date takes 4 bytes: 342 + 4 = 346, where the transit field starts.
inline constexpr rt::Field CHE_CHECKDATE = withPicture(rt::dateField("CHE:CHECKDATE", 342), "@d1");
inline constexpr rt::Field CHE_TRANSIT = rt::stringField("CHE:TRANSIT", 346, 9, "@s9");
inline constexpr rt::Field CHE_ACCOUNTNUMBER =
    rt::stringField("CHE:ACCOUNTNUMBER", 355, 20, "@s20");
inline constexpr rt::Field CHE_CHECKMEMO = rt::stringField("CHE:CHECKMEMO", 375, 40, "@s40");
inline constexpr rt::Field CHE_DONE = rt::stringField("CHE:DONE", 415, 1, "@s1");
inline constexpr rt::Field CHE_PAYTO = rt::stringField("CHE:PAYTO", 416, 30, "@s30");
inline constexpr rt::Field CHE_PHONE = rt::stringField("CHE:PHONE", 446, 12, "@s12");
inline constexpr rt::Field CHE_CKSIGN = rt::stringField("CHE:CKSIGN", 458, 1, "@s1");
inline constexpr rt::Field CHE_ANSIGN = rt::stringField("CHE:ANSIGN", 459, 1, "@s1");
inline constexpr rt::Field CHE_CKADDRESS = rt::stringField("CHE:CKADDRESS", 460, 30);
// Ten characters longer than the field of the same name in BLANK, so text that fills this one does
// not fit there.
inline constexpr rt::Field CHE_CKCITYSTATEADDRESS =
    rt::stringField("CHE:CKCITYSTATEADDRESS", 490, 40);
inline constexpr rt::Field CHE_FUNDS = rt::stringField("CHE:FUNDS", 530, 30, "@s30");
// Keeps the 20 bytes of the other X fields, although its picture covers 2 characters and that of
// the next one 3.
inline constexpr rt::Field CHE_X1 = rt::stringField("CHE:X1", 560, 20, "@s2");
inline constexpr rt::Field CHE_X2 = rt::stringField("CHE:X2", 580, 20, "@s3");
inline constexpr rt::Field CHE_X3 = rt::stringField("CHE:X3", 600, 20);
inline constexpr rt::Field CHE_X4 = rt::stringField("CHE:X4", 620, 20);
inline constexpr rt::Field CHE_X5 = rt::stringField("CHE:X5", 640, 20);
inline constexpr rt::Field CHE_X6 = rt::stringField("CHE:X6", 660, 20);
inline constexpr rt::Field CHE_X7 = rt::stringField("CHE:X7", 680, 20);
inline constexpr rt::Field CHE_X8 = rt::stringField("CHE:X8", 700, 20);
inline constexpr rt::Field CHE_X9 = rt::stringField("CHE:X9", 720, 20);
// Ends the record: 740 + 20 = 760, the size given in the CHECKS layout. A field added after this
// one must raise that size.
inline constexpr rt::Field CHE_X10 = rt::stringField("CHE:X10", 740, 20);

// The record routines take the position of a check on this key before an update or a delete. First
// names may repeat, which does no harm there because a position names the record itself and not
// its key value.
inline constexpr rt::Key CHE_KEYFIRSTNAME =
    rt::makeKey("CHE:KEYFIRSTNAME", {rt::asc(CHE_FIRSTNAME)}, rt::Dup);
// The check number is a string, so it is ordered as text: numbers of equal length sort by value,
// but "1000" comes before "999" because "1" is below "9".
inline constexpr rt::Key CHE_KEYCHECKNUMBER =
    rt::makeKey("CHE:KEYCHECKNUMBER", {rt::asc(CHE_CHECKNUMBER)}, rt::Optional);
inline constexpr rt::Key CHE_KEYPAYTO =
    rt::makeKey("CHE:KEYPAYTO", {rt::asc(CHE_PAYTO)}, rt::Optional);
inline constexpr rt::Key CHE_KEYLASTNAME =
    rt::makeKey("CHE:KEYLASTNAME", {rt::asc(CHE_LASTNAME)}, rt::Dup);
inline constexpr rt::Key CHE_KEYCOMPANYNAME =
    rt::makeKey("CHE:KEYCOMPANYNAME", {rt::asc(CHE_COMPANYNAME)}, rt::Dup);
inline constexpr rt::Key CHE_KEYBANKNAME =
    rt::makeKey("CHE:KEYBANKNAME", {rt::asc(CHE_BANKNAME)}, rt::Dup);
inline constexpr rt::Key CHE_KEYCITY =
    rt::makeKey("CHE:KEYCITY", {rt::asc(CHE_CITY)}, rt::Optional);
inline constexpr rt::Key CHE_KEYSTATE =
    rt::makeKey("CHE:KEYSTATE", {rt::asc(CHE_STATE)}, rt::Optional);
inline constexpr rt::Key CHE_KEYZIP = rt::makeKey("CHE:KEYZIP", {rt::asc(CHE_ZIP)}, rt::Optional);
// The one key of CHECKS marked unique, so two checks can't share an ID in it. It carries two flags
// at once; combining them gives a wider type, which the cast brings back to the single byte passed
// as flags.
inline constexpr rt::Key CHE_KEYCHECKID = rt::makeKey(
    "CHE:KEYCHECKID", {rt::asc(CHE_CHECKID)}, static_cast<uint8_t>(rt::Unique | rt::Optional));
inline constexpr rt::Key CHE_KEYCHECKDATE =
    rt::makeKey("CHE:KEYCHECKDATE", {rt::asc(CHE_CHECKDATE)}, rt::Optional);

// clang-format off
inline constexpr const rt::Field* checksFields[] = {
    &CHE_FIRSTNAME, &CHE_CHECKID, &CHE_AMOUNT, &CHE_LASTNAME, &CHE_COMPANYNAME, &CHE_CHECKNAME,
    &CHE_ADDRESS, &CHE_CITY, &CHE_STATE, &CHE_ZIP, &CHE_BANKNAME, &CHE_BANKADDRESS,
    &CHE_BANKCITYSTATEZIP, &CHE_FEDNUMBER1, &CHE_FEDNUMBER2, &CHE_MONTHLYAMOUNT,
    &CHE_CHECKNUMBER, &CHE_CHECKDATE, &CHE_TRANSIT, &CHE_ACCOUNTNUMBER, &CHE_CHECKMEMO,
    &CHE_DONE, &CHE_PAYTO, &CHE_PHONE, &CHE_CKSIGN, &CHE_ANSIGN, &CHE_CKADDRESS,
    &CHE_CKCITYSTATEADDRESS, &CHE_FUNDS, &CHE_X1, &CHE_X2, &CHE_X3, &CHE_X4, &CHE_X5, &CHE_X6,
    &CHE_X7, &CHE_X8, &CHE_X9, &CHE_X10,
};
// The layout knows a key through this list, so a new key constant has no effect on CHECKS until
// its address is added here.
inline constexpr const rt::Key* checksKeys[] = {
    &CHE_KEYFIRSTNAME, &CHE_KEYCHECKNUMBER, &CHE_KEYPAYTO, &CHE_KEYLASTNAME,
    &CHE_KEYCOMPANYNAME, &CHE_KEYBANKNAME, &CHE_KEYCITY, &CHE_KEYSTATE, &CHE_KEYZIP,
    &CHE_KEYCHECKID, &CHE_KEYCHECKDATE,
};
// clang-format on

inline constexpr rt::Layout CHECKS{"CHECKS", "CHE", 760, checksFields, checksKeys, {}, {}, true};

// BLANK: the fields of CHECKS with 30-character bank lines; check numbers list highest first.
inline constexpr rt::Field CHE1_FIRSTNAME = rt::stringField("CHE1:FIRSTNAME", 0, 15, "@S15");
// From the start of the record up to the bank name, offsets and lengths are the same as in CHECKS.
inline constexpr rt::Field CHE1_CHECKID = rt::decimalField("CHE1:CHECKID", 15, 7, 0);
inline constexpr rt::Field CHE1_AMOUNT = rt::decimalField("CHE1:AMOUNT", 19, 7, 2);
inline constexpr rt::Field CHE1_LASTNAME = rt::stringField("CHE1:LASTNAME", 23, 15, "@S15");
inline constexpr rt::Field CHE1_COMPANYNAME = rt::stringField("CHE1:COMPANYNAME", 38, 30, "@S30");
inline constexpr rt::Field CHE1_CHECKNAME = rt::stringField("CHE1:CHECKNAME", 68, 31, "@S30");
inline constexpr rt::Field CHE1_ADDRESS = rt::stringField("CHE1:ADDRESS", 99, 30, "@s30");
inline constexpr rt::Field CHE1_CITY = rt::stringField("CHE1:CITY", 129, 15, "@s15");
inline constexpr rt::Field CHE1_STATE = rt::stringField("CHE1:STATE", 144, 2, "@s2");
inline constexpr rt::Field CHE1_ZIP = rt::stringField("CHE1:ZIP", 146, 12, "@s12");
// The first of three bank lines of 30 characters instead of 40. Each moves what follows 10 bytes
// further down from its place in CHECKS: the bank address is at 188 and not 198, the Fed number at
// 248 and not 278.
inline constexpr rt::Field CHE1_BANKNAME = rt::stringField("CHE1:BANKNAME", 158, 30, "@S30");
inline constexpr rt::Field CHE1_BANKADDRESS = rt::stringField("CHE1:BANKADDRESS", 188, 30, "@S30");
inline constexpr rt::Field CHE1_BANKCITYSTATEZIP =
    rt::stringField("CHE1:BANKCITYSTATEZIP", 218, 30, "@S30");
inline constexpr rt::Field CHE1_FEDNUMBER1 = rt::stringField("CHE1:FEDNUMBER1", 248, 25, "@S15");
inline constexpr rt::Field CHE1_FEDNUMBER2 = rt::stringField("CHE1:FEDNUMBER2", 273, 25, "@S15");
inline constexpr rt::Field CHE1_MONTHLYAMOUNT = rt::decimalField("CHE1:MONTHLYAMOUNT", 298, 7, 2);
// The three shorter bank lines add up here: the check number is at 302, against 332 in CHECKS.
inline constexpr rt::Field CHE1_CHECKNUMBER = rt::stringField("CHE1:CHECKNUMBER", 302, 10, "@S10");
inline constexpr rt::Field CHE1_CHECKDATE = rt::dateField("CHE1:CHECKDATE", 312);
inline constexpr rt::Field CHE1_TRANSIT = rt::stringField("CHE1:TRANSIT", 316, 9, "@s9");
inline constexpr rt::Field CHE1_ACCOUNTNUMBER =
    rt::stringField("CHE1:ACCOUNTNUMBER", 325, 20, "@S20");
inline constexpr rt::Field CHE1_CHECKMEMO = rt::stringField("CHE1:CHECKMEMO", 345, 40);
inline constexpr rt::Field CHE1_DONE = rt::stringField("CHE1:DONE", 385, 1);
inline constexpr rt::Field CHE1_PAYTO = rt::stringField("CHE1:PAYTO", 386, 30);
// The picture makes 3 + 1 + 3 + 1 + 4 = 12 characters, as in 555-123-4567, exactly the stored
// length, so the dashes have room in the field.
inline constexpr rt::Field CHE1_PHONE = rt::stringField("CHE1:PHONE", 416, 12, "@P###-###-####P");
inline constexpr rt::Field CHE1_CKSIGN = rt::stringField("CHE1:CKSIGN", 428, 1, "@s1");
inline constexpr rt::Field CHE1_ANSIGN = rt::stringField("CHE1:ANSIGN", 429, 1, "@s1");
inline constexpr rt::Field CHE1_CKADDRESS = rt::stringField("CHE1:CKADDRESS", 430, 30);
// Also 30 characters instead of 40, which widens the distance to CHECKS from 30 bytes to 40 for
// the fields after it: the funds line is at 490, against 530.
inline constexpr rt::Field CHE1_CKCITYSTATEADDRESS =
    rt::stringField("CHE1:CKCITYSTATEADDRESS", 460, 30);
inline constexpr rt::Field CHE1_FUNDS = rt::stringField("CHE1:FUNDS", 490, 30, "@s30");
inline constexpr rt::Field CHE1_X1 = rt::stringField("CHE1:X1", 520, 20);
inline constexpr rt::Field CHE1_X2 = rt::stringField("CHE1:X2", 540, 20);
inline constexpr rt::Field CHE1_X3 = rt::stringField("CHE1:X3", 560, 20);
inline constexpr rt::Field CHE1_X4 = rt::stringField("CHE1:X4", 580, 20);
inline constexpr rt::Field CHE1_X5 = rt::stringField("CHE1:X5", 600, 20);
inline constexpr rt::Field CHE1_X6 = rt::stringField("CHE1:X6", 620, 20);
inline constexpr rt::Field CHE1_X7 = rt::stringField("CHE1:X7", 640, 20);
inline constexpr rt::Field CHE1_X8 = rt::stringField("CHE1:X8", 660, 20);
inline constexpr rt::Field CHE1_X9 = rt::stringField("CHE1:X9", 680, 20);
// Ends the record at 700 + 20 = 720, the size in the BLANK layout and 40 less than that of CHECKS.
inline constexpr rt::Field CHE1_X10 = rt::stringField("CHE1:X10", 700, 20);

// Plays the same part for BLANK as the first-name key does for CHECKS: the record routines take
// positions on it.
inline constexpr rt::Key CHE1_KEYFIRSTNAME =
    rt::makeKey("CHE1:KEYFIRSTNAME", {rt::asc(CHE1_FIRSTNAME)}, rt::Dup);
// The only descending key here. The number is text, so the order is that of characters from the
// left, reversed.
inline constexpr rt::Key CHE1_KEYCHECKNUMBER =
    rt::makeKey("CHE1:KEYCHECKNUMBER", {rt::desc(CHE1_CHECKNUMBER)}, rt::Optional);
inline constexpr rt::Key CHE1_KEYPAYTO =
    rt::makeKey("CHE1:KEYPAYTO", {rt::asc(CHE1_PAYTO)}, rt::Optional);
inline constexpr rt::Key CHE1_KEYLASTNAME =
    rt::makeKey("CHE1:KEYLASTNAME", {rt::asc(CHE1_LASTNAME)}, rt::Dup);
inline constexpr rt::Key CHE1_KEYCOMPANYNAME =
    rt::makeKey("CHE1:KEYCOMPANYNAME", {rt::asc(CHE1_COMPANYNAME)}, rt::Dup);
inline constexpr rt::Key CHE1_KEYBANKNAME =
    rt::makeKey("CHE1:KEYBANKNAME", {rt::asc(CHE1_BANKNAME)}, rt::Dup);
inline constexpr rt::Key CHE1_KEYCITY =
    rt::makeKey("CHE1:KEYCITY", {rt::asc(CHE1_CITY)}, rt::Optional);
inline constexpr rt::Key CHE1_KEYSTATE =
    rt::makeKey("CHE1:KEYSTATE", {rt::asc(CHE1_STATE)}, rt::Optional);
inline constexpr rt::Key CHE1_KEYZIP =
    rt::makeKey("CHE1:KEYZIP", {rt::asc(CHE1_ZIP)}, rt::Optional);
// Uniqueness holds within BLANK alone: a check in CHECKS may carry the same ID, since each file
// has its own keys.
inline constexpr rt::Key CHE1_KEYCHECKID = rt::makeKey(
    "CHE1:KEYCHECKID", {rt::asc(CHE1_CHECKID)}, static_cast<uint8_t>(rt::Unique | rt::Optional));
inline constexpr rt::Key CHE1_KEYCHECKDATE =
    rt::makeKey("CHE1:KEYCHECKDATE", {rt::asc(CHE1_CHECKDATE)}, rt::Optional);

// BLANK has a picture where CHECKS has an empty blob list. Like other blobs it is not counted in
// the 720 bytes.
inline constexpr rt::Blob CHE1_PHOTOGRAPH{"CHE1:PHOTOGRAPH", 0};

// clang-format off
inline constexpr const rt::Field* blankFields[] = {
    &CHE1_FIRSTNAME, &CHE1_CHECKID, &CHE1_AMOUNT, &CHE1_LASTNAME, &CHE1_COMPANYNAME,
    &CHE1_CHECKNAME, &CHE1_ADDRESS, &CHE1_CITY, &CHE1_STATE, &CHE1_ZIP, &CHE1_BANKNAME,
    &CHE1_BANKADDRESS, &CHE1_BANKCITYSTATEZIP, &CHE1_FEDNUMBER1, &CHE1_FEDNUMBER2,
    &CHE1_MONTHLYAMOUNT, &CHE1_CHECKNUMBER, &CHE1_CHECKDATE, &CHE1_TRANSIT, &CHE1_ACCOUNTNUMBER,
    &CHE1_CHECKMEMO, &CHE1_DONE, &CHE1_PAYTO, &CHE1_PHONE, &CHE1_CKSIGN, &CHE1_ANSIGN,
    &CHE1_CKADDRESS, &CHE1_CKCITYSTATEADDRESS, &CHE1_FUNDS, &CHE1_X1, &CHE1_X2, &CHE1_X3,
    &CHE1_X4, &CHE1_X5, &CHE1_X6, &CHE1_X7, &CHE1_X8, &CHE1_X9, &CHE1_X10,
};
inline constexpr const rt::Key* blankKeys[] = {
    &CHE1_KEYFIRSTNAME, &CHE1_KEYCHECKNUMBER, &CHE1_KEYPAYTO, &CHE1_KEYLASTNAME,
    &CHE1_KEYCOMPANYNAME, &CHE1_KEYBANKNAME, &CHE1_KEYCITY, &CHE1_KEYSTATE, &CHE1_KEYZIP,
    &CHE1_KEYCHECKID, &CHE1_KEYCHECKDATE,
};
inline constexpr const rt::Blob* blankBlobs[] = {
    &CHE1_PHOTOGRAPH,
};
// clang-format on

inline constexpr rt::Layout BLANK{"BLANK",   "CHE1", 720,        blankFields,
                                  blankKeys, {},     blankBlobs, true};

// Offsets start again at 0 for PAYEE. The name has the same 30 characters as the pay-to field of
// CHECKS and BLANK, so a full name fits in either.
inline constexpr rt::Field PAY_PAYTO = rt::stringField("PAY:PAYTO", 0, 30, "@s30");
inline constexpr rt::Field PAY_ADDRESS = rt::stringField("PAY:ADDRESS", 30, 30, "@s30");
inline constexpr rt::Field PAY_CITYSTATEZIP = rt::stringField("PAY:CITYSTATEZIP", 60, 30, "@s30");
inline constexpr rt::Field PAY_X1 = rt::stringField("PAY:X1", 90, 20);
inline constexpr rt::Field PAY_X2 = rt::stringField("PAY:X2", 110, 20);
inline constexpr rt::Field PAY_X3 = rt::stringField("PAY:X3", 130, 20);
inline constexpr rt::Field PAY_X4 = rt::stringField("PAY:X4", 150, 20);
// Ends the record: 170 + 20 = 190, the size in the PAYEE layout.
inline constexpr rt::Field PAY_X5 = rt::stringField("PAY:X5", 170, 20);

// PAYEE has no other key, so the record routines take their positions on this one. Two payees may
// share a name, and deleting one leaves the other alone.
inline constexpr rt::Key PAY_KEYPAYTO = rt::makeKey("PAY:KEYPAYTO", {rt::asc(PAY_PAYTO)}, rt::Dup);

// clang-format off
inline constexpr const rt::Field* payeeFields[] = {
    &PAY_PAYTO, &PAY_ADDRESS, &PAY_CITYSTATEZIP, &PAY_X1, &PAY_X2, &PAY_X3, &PAY_X4, &PAY_X5,
};
inline constexpr const rt::Key* payeeKeys[] = {
    &PAY_KEYPAYTO,
};
// clang-format on

inline constexpr rt::Layout PAYEE{"PAYEE", "PAY", 190, payeeFields, payeeKeys, {}, {}, true};

}  // namespace rec
