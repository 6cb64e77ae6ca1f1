// "Monthly Draft Information": the clients who have a monthly draft day, from which the
// check form takes a client with request 4. "&Select" (or a double click) hands back the
// chosen client, "Close" the highlighted one, each read again whole.
#include "checks/checks.h"
#include "shell/browse.h"
#include "shell/records/mail.h"

namespace checks {
namespace {

constexpr const char* kDrafting = "(Mai:DraftDay > 0)";

shell::OrderParts byNumber(const char* entry) {
  return {.locator = shell::Locator::Number, .entry = entry, .filter = kDrafting, .stops = shell::Stops::Number};
}
shell::OrderParts byText(const char* entry) {
  return {.locator = shell::Locator::Text, .entry = entry, .filter = kDrafting, .stops = shell::Stops::Text};
}

shell::BrowseSetup draftSetup() {
  shell::BrowseSetup s;
  s.procedure = "vorna$VORNA020";
  s.label = "P1$QUICKWINDOW";
  s.file = &rec::MAIL;
  s.files = {&rec::MAIL};
  s.list = "?List";
  s.message = "Browsing Records";
  s.sheet = "?Sheet";
  // "City Name" lists by draft day, as it always has; its entry locates nothing.
  s.orders = {
      {&rec::MAI_KEYDRAFTDAY, byNumber("?DraftDayLocator")},
      {&rec::MAI_KEYAMOUNT, byNumber("?DraftAmountLocator")},
      {&rec::MAI_KEYFIRSTNAME, byText("?FirstNameLocator")},
      {&rec::MAI_KEYLASTNAME, byText("?LastNameLocator")},
      {&rec::MAI_KEYCOMPANYNAME, byText("?CompanyLocator")},
      {&rec::MAI_KEYDRAFTDAY, byNumber("")},
  };
  s.columns = {{&rec::MAI_DRAFTDAY}, {&rec::MAI_MONTHLYAMOUNT}, {&rec::MAI_FIRSTNAME}, {&rec::MAI_LASTNAME},
               {&rec::MAI_COMPANYNAME}, {&rec::MAI_CITY}, {&rec::MAI_STATE}, {&rec::MAI_ZIP},
               {&rec::MAI_HOMEPHONE}, {&rec::MAI_WORKPHONE}};
  s.buttons = {.select = "?Select", .close = "?Close"};
  s.popup = std::vector<std::string>{};
  return s;
}

}  // namespace

void VORNA020() { shell::Browse(draftSetup()).run(); }

}  // namespace checks
