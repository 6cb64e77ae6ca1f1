/*
 * Holds the fixed tables that tell the shared export window and the export run what the two
 * exports work on. Each ties a stored window definition to a file layout, a tag table, a name for
 * warnings and a list of fields. The window copies the names and pictures, in array order, into
 * its list of all fields, and edits only copies. The run then looks each chosen name up among the
 * layout's fields and memos, so a spelling here must match the layout's, apart from case; a name
 * found in neither is written as an empty text.
 */
#include "shell/export_tables.h"

#include "shell/records/checks.h"
#include "shell/records/mail.h"
#include "shell/records/tagfile.h"

namespace shell {
namespace {

// MAI:BEEPER, MAI:PHONE5, MAI:EXT5, MAI:CHECK5, MAI:TAB5, MAI:SPONSOR and MAI:X1 to
// MAI:X10 are not offered. The six memos are written as texts of their full length.
// clang-format off
constexpr ExportField kMailFields[] = {
    {"MAI:FirstName", "@s15"},        {"MAI:IDNumber", "@s15"},           {"MAI:Sponsorid", "@s12"},
    {"MAI:PayTo", "@s30"},            {"MAI:Amount", "@n-10.2"},          {"MAI:CkeckName", "@s30"},
    {"MAI:MonthlyDraft", "@s2"},      {"MAI:MonthlyAmount", "@n$-10.2"},  {"MAI:BankName", "@s30"},
    {"MAI:BankAddress", "@s30"},      {"MAI:BankCityStateZip", "@s30"},   {"MAI:FedNumber1", "@s25"},
    {"MAI:FedNumber2", "@s25"},       {"MAI:Transit", "@s9"},             {"MAI:AccountNumber", "@s20"},
    {"MAI:CheckNumber", "@s10"},      {"MAI:CheckMemo", "@s40"},          {"MAI:CheckDate", "@d1"},
    {"MAI:Printed", "@s2"},           {"MAI:LastName", "@s15"},           {"MAI:CompanyName", "@s30"},
    {"MAI:Address", "@s30"},          {"MAI:City", "@s15"},               {"MAI:State", "@s2"},
    {"MAI:Zip", "@s12"},              {"MAI:HomePhone", "@S15"},          {"MAI:WorkPhone", "@s15"},
    {"MAI:Fax", "@s15"},              {"MAI:CellPhone", "@s15"},          {"MAI:Date", "@d1"},
    {"MAI:AccessDate", "@d1"},        {"MAI:Note1", "@s80"},              {"MAI:Note2", "@s80"},
    {"MAI:Phone1", "@s10"},           {"MAI:Phone2", "@s10"},             {"MAI:Phone3", "@s10"},
    {"MAI:Phone4", "@s10"},           {"MAI:EXT1", "@P###P"},             {"MAI:EXT2", "@P###P"},
    {"MAI:EXT3", "@P###P"},           {"MAI:EXT4", "@P###P"},             {"MAI:Check1", "@s1"},
    {"MAI:CHECK2", "@s1"},            {"MAI:CHECK3", "@s1"},              {"MAI:CHECK4", "@s1"},
    {"MAI:TAB1", "@s20"},             {"MAI:TAB2", "@s20"},               {"MAI:TAB3", "@s20"},
    {"MAI:TAB4", "@s20"},             {"MAI:Notes3", "@s255"},            {"MAI:FollowUp", "@s20"},
    {"MAI:ContactNotes", "@s255"},    {"MAI:ContDate", "@s3"},            {"MAI:ContDay", "@d1"},
    {"MAI:EMail1", "@s20"},           {"MAI:Email2", "@s20"},             {"MAI:Email3", "@s20"},
    {"MAI:EMService1", "@s10"},       {"MAI:EMservice2", "@s10"},         {"MAI:EMService3", "@s10"},
    {"MAI:ContactLetter", "@s255"},   {"MAI:ContactResults", "@s255"},    {"MAI:Letter", "@s255"},
    {"MAI:FromWho", "@s20"},          {"MAI:FromWhat", "@s20"},           {"MAI:AppoitmentType", "@s20"},
    {"MAI:AppointmentDate", "@d1"},   {"MAI:AppointmentTime", "@P##:##P"}, {"MAI:AppointmentSubject", "@s30"},
    {"MAI:AM", "@s2"},                {"MAI:PM", "@s20"},                 {"MAI:AppointmentNotes", "@s255"},
    {"MAI:Level", "@n2"},             {"MAI:DraftDay", "@n2.0"},          {"MAI:WebSite", "@s40"},
    {"MAI:L1", "@n4"},                {"MAI:L2", "@n4"},                  {"MAI:L3", "@n4"},
    {"MAI:L4", "@n4"},                {"MAI:L5", "@n4"},                  {"MAI:L6", "@n4"},
    {"MAI:L7", "@n4"},                {"MAI:L8", "@n4"},                  {"MAI:L9", "@n4"},
    {"MAI:L10", "@n4"},
};

// CHE:X3 to CHE:X10 are not offered.
constexpr ExportField kChecksFields[] = {
    {"CHE:FirstName", "@S15"},        {"CHE:CheckID", "@n_7.0"},          {"CHE:Amount", "@n$*10.2"},
    {"CHE:LastName", "@S15"},         {"CHE:CompanyName", "@S30"},        {"CHE:CheckName", "@S30"},
    {"CHE:Address", "@s30"},          {"CHE:City", "@s15"},               {"CHE:State", "@s2"},
    {"CHE:Zip", "@s12"},              {"CHE:BankName", "@S40"},           {"CHE:BankAddress", "@S40"},
    {"CHE:BankCityStateZip", "@S40"}, {"CHE:FedNumber1", "@S15"},         {"CHE:FedNumber2", "@S15"},
    {"CHE:MonthlyAmount", "@n$10.2"}, {"CHE:CheckNumber", "@S10"},        {"CHE:CheckDate", "@D1"},
    {"CHE:Transit", "@s9"},           {"CHE:AccountNumber", "@S20"},      {"CHE:CheckMemo", "@S40"},
    {"CHE:Done", "@s1"},              {"CHE:PayTo", "@s30"},              {"CHE:Phone", "@s12"},
    {"CHE:CkSign", "@s1"},            {"CHE:ANSign", "@s1"},              {"CHE:CkAddress", "@s30"},
    {"CHE:CkCityStateAddress", "@s40"}, {"CHE:Funds", "@s30"},            {"CHE:X1", "@s20"},
    {"CHE:X2", "@s20"},
};
// clang-format on

const ExportTable kMailExport{"vorna$VORNA041", &rec::MAIL, rec::NamesTagTable, "MAIL", kMailFields};
// The values follow the member order of ExportTable. The field list is a span over kChecksFields,
// so it takes its length from the array, and a field added there is offered without a count to
// change. The text "Checks" goes into warning 35 when reading on fails for a reason other than a
// locked file or the end of the records.
const ExportTable kChecksExport{"vorna$VORNA044", &rec::CHECKS, rec::PrintedChecksTagTable, "Checks", kChecksFields};

}  // namespace

// The table lasts as long as the program, and callers rely on that: the window keeps this
// reference and hands the table's address on to the export run, so a table built for the call
// would be gone before it is used.
const ExportTable& mailExport() { return kMailExport; }
// Default pictures belong to each table separately: CHE:Amount starts as "@n$*10.2", MAI:Amount as
// "@n-10.2".
const ExportTable& checksExport() { return kChecksExport; }

}  // namespace shell
