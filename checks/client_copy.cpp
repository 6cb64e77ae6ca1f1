/*
 * Fills a check's record from a client's in memory and saves nothing. Two tables pair the fields
 * that go across unchanged in kind, texts and amounts; the date and the draft day are set apart
 * from them, since neither is a plain copy. No check field is set twice, so the order of the steps
 * does not matter.
 */
#include "checks/client_copy.h"

#include "runtime/value/date.h"
#include "shell/records/checks.h"
#include "shell/records/mail.h"

namespace checks {
namespace {

// Check field first, client field second: both have the same type, so a swapped pair would still
// compile.
struct Copied {
  const rt::Field* check;
  const rt::Field* client;
};

// clang-format off
constexpr Copied kTexts[] = {
    {&rec::CHE_FIRSTNAME, &rec::MAI_FIRSTNAME},         {&rec::CHE_LASTNAME, &rec::MAI_LASTNAME},
    {&rec::CHE_CHECKNAME, &rec::MAI_CKECKNAME},         {&rec::CHE_BANKNAME, &rec::MAI_BANKNAME},
    {&rec::CHE_ADDRESS, &rec::MAI_ADDRESS},             {&rec::CHE_CITY, &rec::MAI_CITY},
    {&rec::CHE_STATE, &rec::MAI_STATE},                 {&rec::CHE_ZIP, &rec::MAI_ZIP},
    {&rec::CHE_BANKADDRESS, &rec::MAI_BANKADDRESS},     {&rec::CHE_BANKCITYSTATEZIP, &rec::MAI_BANKCITYSTATEZIP},
    {&rec::CHE_FEDNUMBER1, &rec::MAI_FEDNUMBER1},       {&rec::CHE_FEDNUMBER2, &rec::MAI_FEDNUMBER2},
    {&rec::CHE_TRANSIT, &rec::MAI_TRANSIT},             {&rec::CHE_ACCOUNTNUMBER, &rec::MAI_ACCOUNTNUMBER},
    {&rec::CHE_CHECKNUMBER, &rec::MAI_CHECKNUMBER},     {&rec::CHE_CHECKMEMO, &rec::MAI_CHECKMEMO},
    {&rec::CHE_COMPANYNAME, &rec::MAI_COMPANYNAME},     {&rec::CHE_PAYTO, &rec::MAI_PAYTO},
    {&rec::CHE_PHONE, &rec::MAI_HOMEPHONE},             {&rec::CHE_X2, &rec::MAI_TAB5},
};
// Both amounts have seven digits and two places: they always fit.
constexpr Copied kAmounts[] = {
    {&rec::CHE_MONTHLYAMOUNT, &rec::MAI_MONTHLYAMOUNT}, {&rec::CHE_AMOUNT, &rec::MAI_AMOUNT},
};
// clang-format on

}  // namespace

void copyClientIntoCheck(const rt::Record& client, rt::Record& check) {
  // A blank client field blanks the check's too; nothing typed there earlier survives.
  for (const Copied& c : kTexts) check.setString(*c.check, client.getString(*c.client));
  for (const Copied& c : kAmounts) check.setDecimal(*c.check, client.getDecimal(*c.client));
  check.setInt(rec::CHE_CHECKDATE, rt::today());
  // The client holds the draft day as a number, the check as text, so it fits neither table: 15
  // becomes "15", which the draft day search reads back as 15.
  check.setString(rec::CHE_X1, client.getDecimal(rec::MAI_DRAFTDAY).plain());
}

}  // namespace checks
