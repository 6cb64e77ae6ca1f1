/*
 * Holds the two fixed descriptions that steer the shared import window, one for the names file and
 * one for the checks file. Each ties a stored window procedure to a record layout, a list of
 * target names and the caption for a failed add. The window copies the target names in array order
 * and passes the assigned ones on to the import as text, so an entry's spelling matters as much as
 * its place.
 */
#include "shell/import_tables.h"

#include "shell/records/checks.h"
#include "shell/records/mail.h"

namespace shell {
namespace {

// Every field of the names file and its six memos.
// clang-format off
constexpr const char* kMailTargets[] = {
    "MAI:FirstName", "MAI:IDNumber", "MAI:Sponsorid", "MAI:PayTo", "MAI:Amount", "MAI:CkeckName",
    "MAI:MonthlyDraft", "MAI:MonthlyAmount", "MAI:BankName", "MAI:BankAddress", "MAI:BankCityStateZip",
    "MAI:FedNumber1", "MAI:FedNumber2", "MAI:Transit", "MAI:AccountNumber", "MAI:CheckNumber",
    "MAI:CheckMemo", "MAI:CheckDate", "MAI:Printed", "MAI:LastName", "MAI:CompanyName", "MAI:Address",
    "MAI:City", "MAI:State", "MAI:Zip", "MAI:HomePhone", "MAI:WorkPhone", "MAI:Fax", "MAI:CellPhone",
    "MAI:Beeper", "MAI:Date", "MAI:AccessDate", "MAI:Note1", "MAI:Note2", "MAI:Phone1", "MAI:Phone2",
    "MAI:Phone3", "MAI:Phone4", "MAI:Phone5", "MAI:EXT1", "MAI:EXT2", "MAI:EXT3", "MAI:EXT4", "MAI:EXT5",
    "MAI:Check1", "MAI:CHECK2", "MAI:CHECK3", "MAI:CHECK4", "MAI:CHECK5", "MAI:TAB1", "MAI:TAB2",
    "MAI:TAB3", "MAI:TAB4", "MAI:TAB5", "MAI:Notes3", "MAI:FollowUp", "MAI:ContactNotes", "MAI:ContDate",
    "MAI:ContDay", "MAI:EMail1", "MAI:Email2", "MAI:Email3", "MAI:EMService1", "MAI:EMservice2",
    "MAI:EMService3", "MAI:ContactLetter", "MAI:ContactResults", "MAI:Letter", "MAI:FromWho",
    "MAI:FromWhat", "MAI:AppoitmentType", "MAI:AppointmentDate", "MAI:AppointmentTime",
    "MAI:AppointmentSubject", "MAI:AM", "MAI:PM", "MAI:AppointmentNotes", "MAI:Sponsor", "MAI:Level",
    "MAI:DraftDay", "MAI:X1", "MAI:X2", "MAI:X3", "MAI:X4", "MAI:X5", "MAI:X6", "MAI:X7", "MAI:X8",
    "MAI:X9", "MAI:X10", "MAI:WebSite", "MAI:L1", "MAI:L2", "MAI:L3", "MAI:L4", "MAI:L5", "MAI:L6",
    "MAI:L7", "MAI:L8", "MAI:L9", "MAI:L10",
};

// Every field of the check record, in record order.
constexpr const char* kChecksTargets[] = {
    "CHE:FirstName", "CHE:CheckID", "CHE:Amount", "CHE:LastName", "CHE:CompanyName", "CHE:CheckName",
    "CHE:Address", "CHE:City", "CHE:State", "CHE:Zip", "CHE:BankName", "CHE:BankAddress",
    "CHE:BankCityStateZip", "CHE:FedNumber1", "CHE:FedNumber2", "CHE:MonthlyAmount", "CHE:CheckNumber",
    "CHE:CheckDate", "CHE:Transit", "CHE:AccountNumber", "CHE:CheckMemo", "CHE:Done", "CHE:PayTo",
    "CHE:Phone", "CHE:CkSign", "CHE:ANSign", "CHE:CkAddress", "CHE:CkCityStateAddress", "CHE:Funds",
    "CHE:X1", "CHE:X2", "CHE:X3", "CHE:X4", "CHE:X5", "CHE:X6", "CHE:X7", "CHE:X8", "CHE:X9", "CHE:X10",
};
// clang-format on

const ImportTable kMailImport{"vorna$VORNA042", &rec::MAIL, kMailTargets, "Cannot ADD to MAIL!"};
// The target list is a view of the array above, not a copy, and takes its length from it: a name
// added there appears in the window with no count to adjust. List row n shows element n - 1, so
// row 2 is CHE:CheckID.
const ImportTable kChecksImport{"vorna$VORNA043", &rec::CHECKS, kChecksTargets, "Cannot ADD to Checks!"};

}  // namespace

// Hands out a reference to a constant that lasts as long as the program. The import window keeps
// that reference and puts its address into the import request, so a temporary must not be returned
// here.
const ImportTable& mailImport() { return kMailImport; }
const ImportTable& checksImport() { return kChecksImport; }

}  // namespace shell
