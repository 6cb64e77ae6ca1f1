// MAIL: the names file, one record per client, prospect or downline member.
// Pictures: the record's own for MAI:EXT1..5 ("@N3"), else the windows', else none.
// Bytes 1130..1141 are reserved (zero in a new record) and so not declared.
#pragma once

#include "runtime/value/layout.h"
#include "shell/records/field_picture.h"

namespace rec {

// Offsets are written by hand and run without a gap up to 1130: start plus length gives the next
// start, here 0 + 15 = 15. Widening a field means shifting all later offsets and the record length
// in MAIL, and records already stored in the old layout would no longer match.
inline constexpr rt::Field MAI_FIRSTNAME = rt::stringField("MAI:FIRSTNAME", 0, 15, "@s15");
inline constexpr rt::Field MAI_IDNUMBER = rt::stringField("MAI:IDNUMBER", 15, 15, "@s15");
// Three bytes shorter than MAI:IDNUMBER, so only ids of up to 12 characters fit here.
inline constexpr rt::Field MAI_SPONSORID = rt::stringField("MAI:SPONSORID", 30, 12, "@s12");
inline constexpr rt::Field MAI_PAYTO = rt::stringField("MAI:PAYTO", 42, 30, "@s30");
// Seven digits with two decimals take four bytes, 72 to 75, and reach 99999.99. This is not the
// field behind MAI:KEYAMOUNT.
inline constexpr rt::Field MAI_AMOUNT = rt::decimalField("MAI:AMOUNT", 72, 7, 2);
// The label is spelled CKECKNAME in both the constant and the string. A lookup by label has to use
// that spelling.
inline constexpr rt::Field MAI_CKECKNAME = rt::stringField("MAI:CKECKNAME", 76, 30, "@s30");
inline constexpr rt::Field MAI_MONTHLYDRAFT = rt::stringField("MAI:MONTHLYDRAFT", 106, 2);
// Same storage as MAI:AMOUNT, but with a picture that puts a dollar sign in front. MAI:KEYAMOUNT
// sorts on this field.
inline constexpr rt::Field MAI_MONTHLYAMOUNT =
    rt::decimalField("MAI:MONTHLYAMOUNT", 108, 7, 2, "@n$-10.2");
inline constexpr rt::Field MAI_BANKNAME = rt::stringField("MAI:BANKNAME", 112, 30, "@s30");
inline constexpr rt::Field MAI_BANKADDRESS = rt::stringField("MAI:BANKADDRESS", 142, 30, "@s30");
inline constexpr rt::Field MAI_BANKCITYSTATEZIP =
    rt::stringField("MAI:BANKCITYSTATEZIP", 172, 30, "@s30");
inline constexpr rt::Field MAI_FEDNUMBER1 = rt::stringField("MAI:FEDNUMBER1", 202, 25, "@s25");
inline constexpr rt::Field MAI_FEDNUMBER2 = rt::stringField("MAI:FEDNUMBER2", 227, 25, "@s25");
inline constexpr rt::Field MAI_TRANSIT = rt::stringField("MAI:TRANSIT", 252, 9, "@s9");
inline constexpr rt::Field MAI_ACCOUNTNUMBER =
    rt::stringField("MAI:ACCOUNTNUMBER", 261, 20, "@s20");
inline constexpr rt::Field MAI_CHECKNUMBER = rt::stringField("MAI:CHECKNUMBER", 281, 10, "@s10");
inline constexpr rt::Field MAI_CHECKMEMO = rt::stringField("MAI:CHECKMEMO", 291, 40, "@s40");
inline constexpr rt::Field MAI_CHECKDATE = rt::shortField("MAI:CHECKDATE", 331);
inline constexpr rt::Field MAI_PRINTED = rt::stringField("MAI:PRINTED", 333, 2);
// The last name stands 320 bytes after the end of the first name, so the two cannot be read as one
// block.
inline constexpr rt::Field MAI_LASTNAME = rt::stringField("MAI:LASTNAME", 335, 15, "@s15");
inline constexpr rt::Field MAI_COMPANYNAME = rt::stringField("MAI:COMPANYNAME", 350, 30, "@s30");
inline constexpr rt::Field MAI_ADDRESS = rt::stringField("MAI:ADDRESS", 380, 30, "@s30");
inline constexpr rt::Field MAI_CITY = rt::stringField("MAI:CITY", 410, 15, "@s15");
inline constexpr rt::Field MAI_STATE = rt::stringField("MAI:STATE", 425, 2, "@s2");
// Twelve bytes leave room for a long postal code. ORD:ZIP holds only five, so the two widths are
// not interchangeable.
inline constexpr rt::Field MAI_ZIP = rt::stringField("MAI:ZIP", 427, 12, "@s12");
inline constexpr rt::Field MAI_HOMEPHONE = rt::stringField("MAI:HOMEPHONE", 439, 15, "@s15");
inline constexpr rt::Field MAI_WORKPHONE = rt::stringField("MAI:WORKPHONE", 454, 15, "@s15");
inline constexpr rt::Field MAI_FAX = rt::stringField("MAI:FAX", 469, 15, "@s15");
inline constexpr rt::Field MAI_CELLPHONE = rt::stringField("MAI:CELLPHONE", 484, 15, "@s15");
inline constexpr rt::Field MAI_BEEPER = rt::stringField("MAI:BEEPER", 499, 15, "@s15");
// dateField takes only a label and an offset, so the picture is added to a copy afterwards; type
// and offset stay as they were. The date takes four bytes: 514 + 4 = 518.
inline constexpr rt::Field MAI_DATE = withPicture(rt::dateField("MAI:DATE", 514), "@d1");
inline constexpr rt::Field MAI_ACCESSDATE =
    withPicture(rt::dateField("MAI:ACCESSDATE", 518), "@d1");
// Notes 1 and 2 are fixed 80-byte fields inside the record, while MAI:NOTES3 is a memo and takes
// none of the record's 1412 bytes.
inline constexpr rt::Field MAI_NOTE1 = rt::stringField("MAI:NOTE1", 522, 80, "@s80");
inline constexpr rt::Field MAI_NOTE2 = rt::stringField("MAI:NOTE2", 602, 80, "@s80");
// Five numbered fields of equal size: number n starts at 682 + 10 * (n - 1), so the fifth is at
// 722. They hold 10 characters, against 15 for MAI:HOMEPHONE and its neighbours.
inline constexpr rt::Field MAI_PHONE1 = rt::stringField("MAI:PHONE1", 682, 10, "@s10");
inline constexpr rt::Field MAI_PHONE2 = rt::stringField("MAI:PHONE2", 692, 10, "@s10");
inline constexpr rt::Field MAI_PHONE3 = rt::stringField("MAI:PHONE3", 702, 10, "@s10");
inline constexpr rt::Field MAI_PHONE4 = rt::stringField("MAI:PHONE4", 712, 10, "@s10");
inline constexpr rt::Field MAI_PHONE5 = rt::stringField("MAI:PHONE5", 722, 10, "@s10");
// Stored as text of three characters although the picture is numeric, so code that wants a number
// has to convert it. Number n starts at 732 + 3 * (n - 1), which puts the fifth at 744.
inline constexpr rt::Field MAI_EXT1 = rt::stringField("MAI:EXT1", 732, 3, "@N3");
inline constexpr rt::Field MAI_EXT2 = rt::stringField("MAI:EXT2", 735, 3, "@N3");
inline constexpr rt::Field MAI_EXT3 = rt::stringField("MAI:EXT3", 738, 3, "@N3");
inline constexpr rt::Field MAI_EXT4 = rt::stringField("MAI:EXT4", 741, 3, "@N3");
inline constexpr rt::Field MAI_EXT5 = rt::stringField("MAI:EXT5", 744, 3, "@N3");
// One byte each, so number n is at 746 + n: the first at 747, the fifth at 751.
inline constexpr rt::Field MAI_CHECK1 = rt::stringField("MAI:CHECK1", 747, 1);
inline constexpr rt::Field MAI_CHECK2 = rt::stringField("MAI:CHECK2", 748, 1);
inline constexpr rt::Field MAI_CHECK3 = rt::stringField("MAI:CHECK3", 749, 1);
inline constexpr rt::Field MAI_CHECK4 = rt::stringField("MAI:CHECK4", 750, 1);
inline constexpr rt::Field MAI_CHECK5 = rt::stringField("MAI:CHECK5", 751, 1);
// Number n starts at 752 + 20 * (n - 1); the third is at 752 + 40 = 792.
inline constexpr rt::Field MAI_TAB1 = rt::stringField("MAI:TAB1", 752, 20, "@s20");
inline constexpr rt::Field MAI_TAB2 = rt::stringField("MAI:TAB2", 772, 20, "@s20");
inline constexpr rt::Field MAI_TAB3 = rt::stringField("MAI:TAB3", 792, 20, "@s20");
inline constexpr rt::Field MAI_TAB4 = rt::stringField("MAI:TAB4", 812, 20, "@s20");
inline constexpr rt::Field MAI_TAB5 = rt::stringField("MAI:TAB5", 832, 20, "@s20");
inline constexpr rt::Field MAI_FOLLOWUP = rt::stringField("MAI:FOLLOWUP", 852, 20);
// Three bytes of text, not a date in spite of the label. The date is in MAI:CONTDAY, and
// MAI:KEYCONTACT sorts on this text before it looks at that date.
inline constexpr rt::Field MAI_CONTDATE = rt::stringField("MAI:CONTDATE", 872, 3);
// A real date field of four bytes, 875 to 878. It is the second part of MAI:KEYCONTACT and the
// only part of MAI:CONTACTKEY.
inline constexpr rt::Field MAI_CONTDAY = withPicture(rt::dateField("MAI:CONTDAY", 875), "@d1");
// Only 20 characters fit, and the three addresses are separate fields, so a longer one does not
// run on into the next.
inline constexpr rt::Field MAI_EMAIL1 = rt::stringField("MAI:EMAIL1", 879, 20, "@s20");
inline constexpr rt::Field MAI_EMAIL2 = rt::stringField("MAI:EMAIL2", 899, 20, "@s20");
inline constexpr rt::Field MAI_EMAIL3 = rt::stringField("MAI:EMAIL3", 919, 20, "@s20");
inline constexpr rt::Field MAI_EMSERVICE1 = rt::stringField("MAI:EMSERVICE1", 939, 10);
inline constexpr rt::Field MAI_EMSERVICE2 = rt::stringField("MAI:EMSERVICE2", 949, 10);
inline constexpr rt::Field MAI_EMSERVICE3 = rt::stringField("MAI:EMSERVICE3", 959, 10);
inline constexpr rt::Field MAI_FROMWHO = rt::stringField("MAI:FROMWHO", 969, 20);
inline constexpr rt::Field MAI_FROMWHAT = rt::stringField("MAI:FROMWHAT", 989, 20);
// The label lacks the second N of the APPOINTMENT fields that follow. Searching for the usual
// spelling misses this one.
inline constexpr rt::Field MAI_APPOITMENTTYPE =
    rt::stringField("MAI:APPOITMENTTYPE", 1009, 20, "@s20");
// Declared as 20 bytes of text, unlike MAI:DATE, which is a four-byte date with the same @d1
// picture. Do not copy raw bytes between the two.
inline constexpr rt::Field MAI_APPOINTMENTDATE =
    rt::stringField("MAI:APPOINTMENTDATE", 1029, 20, "@d1");
// Five characters match the pattern exactly: two digits, a colon and two digits, as in 09:30. The
// pattern has no place for a morning or afternoon mark.
inline constexpr rt::Field MAI_APPOINTMENTTIME =
    rt::stringField("MAI:APPOINTMENTTIME", 1049, 5, "@P##:##P");
inline constexpr rt::Field MAI_APPOINTMENTSUBJECT =
    rt::stringField("MAI:APPOINTMENTSUBJECT", 1054, 30, "@s30");
inline constexpr rt::Field MAI_AM = rt::stringField("MAI:AM", 1084, 2);
// Much wider than the two bytes of MAI:AM before it: 1086 + 20 = 1106, where MAI:SPONSOR starts.
inline constexpr rt::Field MAI_PM = rt::stringField("MAI:PM", 1086, 20);
// Separate from MAI:SPONSORID at offset 30. Each has a key of its own, MAI:KEYSPONSOR and
// MAI:KEYSPONSORID.
inline constexpr rt::Field MAI_SPONSOR = rt::stringField("MAI:SPONSOR", 1106, 20, "@s20");
// A two-byte integer at 1126 and 1127. It leads MAI:KEYLEVEL, so that key groups records by level
// first.
inline constexpr rt::Field MAI_LEVEL = withPicture(rt::shortField("MAI:LEVEL", 1126), "@n2");
// Three digits without decimals take two bytes, 1128 and 1129, which ends the fields just before
// the reserved bytes. The picture allows for two digits.
inline constexpr rt::Field MAI_DRAFTDAY = rt::decimalField("MAI:DRAFTDAY", 1128, 3, 0, "@n2.0");
// Numbering resumes at 1142, after the 12 reserved bytes: 1130 + 12. Number n starts at 1142 + 20
// * (n - 1), so the tenth is at 1322.
inline constexpr rt::Field MAI_X1 = rt::stringField("MAI:X1", 1142, 20);
inline constexpr rt::Field MAI_X2 = rt::stringField("MAI:X2", 1162, 20);
inline constexpr rt::Field MAI_X3 = rt::stringField("MAI:X3", 1182, 20);
inline constexpr rt::Field MAI_X4 = rt::stringField("MAI:X4", 1202, 20);
inline constexpr rt::Field MAI_X5 = rt::stringField("MAI:X5", 1222, 20);
inline constexpr rt::Field MAI_X6 = rt::stringField("MAI:X6", 1242, 20);
inline constexpr rt::Field MAI_X7 = rt::stringField("MAI:X7", 1262, 20);
inline constexpr rt::Field MAI_X8 = rt::stringField("MAI:X8", 1282, 20);
// The picture covers 8 characters but the field still takes 20 bytes, so the next one starts at
// 1302 + 20 = 1322.
inline constexpr rt::Field MAI_X9 = rt::stringField("MAI:X9", 1302, 20, "@s8");
inline constexpr rt::Field MAI_X10 = rt::stringField("MAI:X10", 1322, 20, "@s20");
inline constexpr rt::Field MAI_WEBSITE = rt::stringField("MAI:WEBSITE", 1342, 40, "@s40");
// Five digits with two decimals reach 999.99 and take three bytes, so number n starts at 1382 + 3
// * (n - 1). The picture has no decimal places, so a stored fraction does not show through it.
inline constexpr rt::Field MAI_L1 = rt::decimalField("MAI:L1", 1382, 5, 2, "@n4");
inline constexpr rt::Field MAI_L2 = rt::decimalField("MAI:L2", 1385, 5, 2, "@n4");
inline constexpr rt::Field MAI_L3 = rt::decimalField("MAI:L3", 1388, 5, 2, "@n4");
inline constexpr rt::Field MAI_L4 = rt::decimalField("MAI:L4", 1391, 5, 2, "@n4");
inline constexpr rt::Field MAI_L5 = rt::decimalField("MAI:L5", 1394, 5, 2, "@n4");
inline constexpr rt::Field MAI_L6 = rt::decimalField("MAI:L6", 1397, 5, 2, "@n4");
inline constexpr rt::Field MAI_L7 = rt::decimalField("MAI:L7", 1400, 5, 2, "@n4");
inline constexpr rt::Field MAI_L8 = rt::decimalField("MAI:L8", 1403, 5, 2, "@n4");
inline constexpr rt::Field MAI_L9 = rt::decimalField("MAI:L9", 1406, 5, 2, "@n4");
// The record ends here: 1409 + 3 = 1412, the length given to MAIL. A field added after this one
// must raise that length too.
inline constexpr rt::Field MAI_L10 = rt::decimalField("MAI:L10", 1409, 5, 2, "@n4");

// Flags differ by key: the name, company, city, state and zip keys pass Dup, the others Optional.
// None passes Unique, so no key here declares that its value picks out a single record.
inline constexpr rt::Key MAI_KEYFIRSTNAME =
    rt::makeKey("MAI:KEYFIRSTNAME", {rt::asc(MAI_FIRSTNAME)}, rt::Dup);
inline constexpr rt::Key MAI_KEYDATE =
    rt::makeKey("MAI:KEYDATE", {rt::asc(MAI_DATE)}, rt::Optional);
// Sorts by the three-character MAI:CONTDATE first, then by date, first name and follow-up. A walk
// through it is therefore in date order only within one MAI:CONTDATE value.
inline constexpr rt::Key MAI_KEYCONTACT = rt::makeKey(
    "MAI:KEYCONTACT",
    {rt::asc(MAI_CONTDATE), rt::asc(MAI_CONTDAY), rt::asc(MAI_FIRSTNAME), rt::asc(MAI_FOLLOWUP)},
    rt::Optional);
// Easily confused with MAI:KEYCONTACT. This one runs on the contact date alone, so it gives plain
// date order.
inline constexpr rt::Key MAI_CONTACTKEY =
    rt::makeKey("MAI:CONTACTKEY", {rt::asc(MAI_CONTDAY)}, rt::Optional);
// Same four parts, order and flag as MAI:KEYAPPOINTMENT, under another label. Both are listed in
// mailKeys as keys of their own, so a change to the parts of one does not reach the other.
inline constexpr rt::Key MAI_APOINTDATE = rt::makeKey(
    "MAI:APOINTDATE",
    {rt::asc(MAI_APPOINTMENTDATE), rt::asc(MAI_APPOINTMENTTIME), rt::asc(MAI_AM), rt::asc(MAI_PM)},
    rt::Optional);
inline constexpr rt::Key MAI_KEYFOLLOWUP =
    rt::makeKey("MAI:KEYFOLLOWUP", {rt::asc(MAI_FOLLOWUP)}, rt::Optional);
inline constexpr rt::Key MAI_KEYLASTNAME =
    rt::makeKey("MAI:KEYLASTNAME", {rt::asc(MAI_LASTNAME)}, rt::Dup);
inline constexpr rt::Key MAI_KEYCOMPANYNAME =
    rt::makeKey("MAI:KEYCOMPANYNAME", {rt::asc(MAI_COMPANYNAME)}, rt::Dup);
inline constexpr rt::Key MAI_KEYCITY = rt::makeKey("MAI:KEYCITY", {rt::asc(MAI_CITY)}, rt::Dup);
inline constexpr rt::Key MAI_KEYSTATE = rt::makeKey("MAI:KEYSTATE", {rt::asc(MAI_STATE)}, rt::Dup);
inline constexpr rt::Key MAI_KEYZIP = rt::makeKey("MAI:KEYZIP", {rt::asc(MAI_ZIP)}, rt::Dup);
inline constexpr rt::Key MAI_KEYAPPOINTMENT = rt::makeKey(
    "MAI:KEYAPPOINTMENT",
    {rt::asc(MAI_APPOINTMENTDATE), rt::asc(MAI_APPOINTMENTTIME), rt::asc(MAI_AM), rt::asc(MAI_PM)},
    rt::Optional);
// Level, then sponsor, then date: records of one level stand together, and within it those of one
// sponsor run by MAI:DATE.
inline constexpr rt::Key MAI_KEYLEVEL = rt::makeKey(
    "MAI:KEYLEVEL", {rt::asc(MAI_LEVEL), rt::asc(MAI_SPONSOR), rt::asc(MAI_DATE)}, rt::Optional);
inline constexpr rt::Key MAI_KEYSPONSOR =
    rt::makeKey("MAI:KEYSPONSOR", {rt::asc(MAI_SPONSOR)}, rt::Optional);
inline constexpr rt::Key MAI_KEYPAYTO =
    rt::makeKey("MAI:KEYPAYTO", {rt::asc(MAI_PAYTO)}, rt::Optional);
inline constexpr rt::Key MAI_KEYDRAFTDAY =
    rt::makeKey("MAI:KEYDRAFTDAY", {rt::asc(MAI_DRAFTDAY)}, rt::Optional);
// Built on MAI:MONTHLYAMOUNT, not on MAI:AMOUNT as the label might suggest.
inline constexpr rt::Key MAI_KEYAMOUNT =
    rt::makeKey("MAI:KEYAMOUNT", {rt::asc(MAI_MONTHLYAMOUNT)}, rt::Optional);
// Optional only, without Unique: the id number is not declared unique, so a reader must not assume
// one record per id.
inline constexpr rt::Key MAI_KEYIDNUMBER =
    rt::makeKey("MAI:KEYIDNUMBER", {rt::asc(MAI_IDNUMBER)}, rt::Optional);
inline constexpr rt::Key MAI_KEYSPONSORID =
    rt::makeKey("MAI:KEYSPONSORID", {rt::asc(MAI_SPONSORID)}, rt::Optional);

// The second value numbers the memos from 0 and matches the memo's place in mailMemos; the third
// is its size. Keep number and place in step when adding one.
inline constexpr rt::Memo MAI_NOTES3{"MAI:NOTES3", 0, 1000, "MAI:Notes3"};
inline constexpr rt::Memo MAI_CONTACTNOTES{"MAI:CONTACTNOTES", 1, 1000, "MAI:ContactNotes"};
inline constexpr rt::Memo MAI_CONTACTLETTER{"MAI:CONTACTLETTER", 2, 2000, "MAI:ContactLetter"};
inline constexpr rt::Memo MAI_CONTACTRESULTS{"MAI:CONTACTRESULTS", 3, 1000, "MAI:ContactResults"};
// A memo of size 2000. It differs by one letter from the blob MAI:LETTERS, which is declared by
// another type and reached through another list.
inline constexpr rt::Memo MAI_LETTER{"MAI:LETTER", 4, 2000, "MAI:Letter"};
inline constexpr rt::Memo MAI_APPOINTMENTNOTES{"MAI:APPOINTMENTNOTES", 5, 1000,
                                               "MAI:AppointmentNotes"};
// Blobs are numbered apart from the memos, so this one is 0 as well, and no size is given for it.
inline constexpr rt::Blob MAI_LETTERS{"MAI:LETTERS", 0};

// clang-format off
inline constexpr const rt::Field* mailFields[] = {
    &MAI_FIRSTNAME, &MAI_IDNUMBER, &MAI_SPONSORID, &MAI_PAYTO, &MAI_AMOUNT, &MAI_CKECKNAME,
    &MAI_MONTHLYDRAFT, &MAI_MONTHLYAMOUNT, &MAI_BANKNAME, &MAI_BANKADDRESS,
    &MAI_BANKCITYSTATEZIP, &MAI_FEDNUMBER1, &MAI_FEDNUMBER2, &MAI_TRANSIT, &MAI_ACCOUNTNUMBER,
    &MAI_CHECKNUMBER, &MAI_CHECKMEMO, &MAI_CHECKDATE, &MAI_PRINTED, &MAI_LASTNAME,
    &MAI_COMPANYNAME, &MAI_ADDRESS, &MAI_CITY, &MAI_STATE, &MAI_ZIP, &MAI_HOMEPHONE,
    &MAI_WORKPHONE, &MAI_FAX, &MAI_CELLPHONE, &MAI_BEEPER, &MAI_DATE, &MAI_ACCESSDATE,
    &MAI_NOTE1, &MAI_NOTE2, &MAI_PHONE1, &MAI_PHONE2, &MAI_PHONE3, &MAI_PHONE4, &MAI_PHONE5,
    &MAI_EXT1, &MAI_EXT2, &MAI_EXT3, &MAI_EXT4, &MAI_EXT5, &MAI_CHECK1, &MAI_CHECK2,
    &MAI_CHECK3, &MAI_CHECK4, &MAI_CHECK5, &MAI_TAB1, &MAI_TAB2, &MAI_TAB3, &MAI_TAB4,
    &MAI_TAB5, &MAI_FOLLOWUP, &MAI_CONTDATE, &MAI_CONTDAY, &MAI_EMAIL1, &MAI_EMAIL2,
    &MAI_EMAIL3, &MAI_EMSERVICE1, &MAI_EMSERVICE2, &MAI_EMSERVICE3, &MAI_FROMWHO, &MAI_FROMWHAT,
    &MAI_APPOITMENTTYPE, &MAI_APPOINTMENTDATE, &MAI_APPOINTMENTTIME, &MAI_APPOINTMENTSUBJECT,
    &MAI_AM, &MAI_PM, &MAI_SPONSOR, &MAI_LEVEL, &MAI_DRAFTDAY, &MAI_X1, &MAI_X2, &MAI_X3,
    &MAI_X4, &MAI_X5, &MAI_X6, &MAI_X7, &MAI_X8, &MAI_X9, &MAI_X10, &MAI_WEBSITE, &MAI_L1,
    &MAI_L2, &MAI_L3, &MAI_L4, &MAI_L5, &MAI_L6, &MAI_L7, &MAI_L8, &MAI_L9, &MAI_L10,
};
// MAIL receives its keys through this array alone, so a key declared above but left out here would
// not belong to the layout. The order is that of the declarations.
inline constexpr const rt::Key* mailKeys[] = {
    &MAI_KEYFIRSTNAME, &MAI_KEYDATE, &MAI_KEYCONTACT, &MAI_CONTACTKEY, &MAI_APOINTDATE,
    &MAI_KEYFOLLOWUP, &MAI_KEYLASTNAME, &MAI_KEYCOMPANYNAME, &MAI_KEYCITY, &MAI_KEYSTATE,
    &MAI_KEYZIP, &MAI_KEYAPPOINTMENT, &MAI_KEYLEVEL, &MAI_KEYSPONSOR, &MAI_KEYPAYTO,
    &MAI_KEYDRAFTDAY, &MAI_KEYAMOUNT, &MAI_KEYIDNUMBER, &MAI_KEYSPONSORID,
};
// In number order, 0 to 5, so the index in this array equals the number in each memo.
inline constexpr const rt::Memo* mailMemos[] = {
    &MAI_NOTES3, &MAI_CONTACTNOTES, &MAI_CONTACTLETTER, &MAI_CONTACTRESULTS, &MAI_LETTER,
    &MAI_APPOINTMENTNOTES,
};
inline constexpr const rt::Blob* mailBlobs[] = {
    &MAI_LETTERS,
};
// clang-format on

inline constexpr rt::Layout MAIL{"MAIL",   "MAI",     1412,      mailFields,
                                 mailKeys, mailMemos, mailBlobs, true};

}  // namespace rec
