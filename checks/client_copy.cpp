#include "checks/client_copy.h"

#include "runtime/value/date.h"
#include "shell/records/checks.h"
#include "shell/records/mail.h"

namespace checks {
namespace {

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
constexpr Copied kBlankTexts[] = {
    {&rec::CHE1_FIRSTNAME, &rec::MAI_FIRSTNAME},         {&rec::CHE1_LASTNAME, &rec::MAI_LASTNAME},
    {&rec::CHE1_CHECKNAME, &rec::MAI_CKECKNAME},         {&rec::CHE1_BANKNAME, &rec::MAI_BANKNAME},
    {&rec::CHE1_ADDRESS, &rec::MAI_ADDRESS},             {&rec::CHE1_CITY, &rec::MAI_CITY},
    {&rec::CHE1_STATE, &rec::MAI_STATE},                 {&rec::CHE1_ZIP, &rec::MAI_ZIP},
    {&rec::CHE1_BANKADDRESS, &rec::MAI_BANKADDRESS},     {&rec::CHE1_BANKCITYSTATEZIP, &rec::MAI_BANKCITYSTATEZIP},
    {&rec::CHE1_FEDNUMBER1, &rec::MAI_FEDNUMBER1},       {&rec::CHE1_FEDNUMBER2, &rec::MAI_FEDNUMBER2},
    {&rec::CHE1_TRANSIT, &rec::MAI_TRANSIT},             {&rec::CHE1_ACCOUNTNUMBER, &rec::MAI_ACCOUNTNUMBER},
    {&rec::CHE1_CHECKNUMBER, &rec::MAI_CHECKNUMBER},     {&rec::CHE1_CHECKMEMO, &rec::MAI_CHECKMEMO},
    {&rec::CHE1_COMPANYNAME, &rec::MAI_COMPANYNAME},     {&rec::CHE1_PAYTO, &rec::MAI_PAYTO},
    {&rec::CHE1_PHONE, &rec::MAI_HOMEPHONE},
};
constexpr Copied kBlankAmounts[] = {
    {&rec::CHE1_MONTHLYAMOUNT, &rec::MAI_MONTHLYAMOUNT}, {&rec::CHE1_AMOUNT, &rec::MAI_AMOUNT},
};
// clang-format on

template <size_t Texts, size_t Amounts>
void copyClient(const rt::Record& client, rt::Record& into, const Copied (&texts)[Texts],
                const Copied (&amounts)[Amounts], const rt::Field& date) {
  for (const Copied& c : texts) into.setString(*c.check, client.getString(*c.client));
  for (const Copied& c : amounts) into.setDecimal(*c.check, client.getDecimal(*c.client));
  into.setInt(date, rt::today());
}

}  // namespace

void copyClientIntoCheck(const rt::Record& client, rt::Record& check) {
  copyClient(client, check, kTexts, kAmounts, rec::CHE_CHECKDATE);
  check.setString(rec::CHE_X1, client.getDecimal(rec::MAI_DRAFTDAY).plain());
}

void copyClientIntoBlankCheck(const rt::Record& client, rt::Record& blank) {
  copyClient(client, blank, kBlankTexts, kBlankAmounts, rec::CHE1_CHECKDATE);
}

}  // namespace checks
