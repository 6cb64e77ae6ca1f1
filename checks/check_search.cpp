// The check search: any of sixteen fields of the checks, printed or not, each with its
// match type. The scan goes by the key of the first criterion that can position one, in
// the order below, and stops where that criterion can no longer match; without one it
// reads every check (or, untagging, the tagged checks). Matches are tagged or untagged in
// the register's tag table, or shown one by one; "&Edit This" closes the search and opens
// the check found in the same window as an update form, which ends the search.
#include "checks/check_search.h"
#include "checks/checks.h"
#include "shell/records/checks.h"
#include "shell/records/tagfile.h"
#include "shell/search_form.h"

namespace checks {
namespace {

using shell::SearchCriterion;

// A text typed without a match type looks for the fields beginning with it; a number or
// a phone for those equal to it; a date needs its type first.
SearchCriterion text(const char* equate, const rt::Field& field) {
  return {equate, &field, nullptr, shell::kKindString, shell::LOC_MATCHTYPE_BEGINSWITH};
}
SearchCriterion number(const char* equate, const rt::Field& field) {
  return {equate, &field, nullptr, shell::kKindNumber, shell::LOC_MATCHTYPE_EQUALS};
}

}  // namespace

shell::SearchFormSetup checkSearchSetup() {
  shell::SearchFormSetup s;
  s.procedure = "vorna$VORNA025";
  s.label = "P1$QUICKWINDOW";
  s.files = {&rec::CHECKS, &rec::TagFile_};
  s.file = &rec::CHECKS;
  s.tagTable = rec::PrintedChecksTagTable;
  s.tagValue = &rec::CHE_CHECKID;
  s.criteria = {
      text("?FirstName", rec::CHE_FIRSTNAME),
      text("?CheckNumber", rec::CHE_CHECKNUMBER),
      number("?CheckId", rec::CHE_CHECKID),
      {"?CheckDate", &rec::CHE_CHECKDATE, nullptr, shell::kKindDate, 0},
      text("?LastName", rec::CHE_LASTNAME),
      text("?CompanyName", rec::CHE_COMPANYNAME),
      number("?Amount", rec::CHE_AMOUNT),
      text("?Address", rec::CHE_ADDRESS),
      text("?City", rec::CHE_CITY),
      number("?MonthlyAmount", rec::CHE_MONTHLYAMOUNT),
      text("?State", rec::CHE_STATE),
      text("?Zip", rec::CHE_ZIP),
      {"?Phone", &rec::CHE_PHONE, nullptr, shell::kKindPicture, shell::LOC_MATCHTYPE_EQUALS},
      text("?CheckName", rec::CHE_CHECKNAME),
      text("?PayTo", rec::CHE_PAYTO),
      text("?CheckMemo", rec::CHE_CHECKMEMO),
  };
  s.keys = {&rec::CHE_KEYFIRSTNAME, &rec::CHE_KEYCHECKNUMBER, &rec::CHE_KEYPAYTO, &rec::CHE_KEYLASTNAME,
            &rec::CHE_KEYCOMPANYNAME, &rec::CHE_KEYCITY, &rec::CHE_KEYSTATE, &rec::CHE_KEYZIP,
            &rec::CHE_KEYCHECKID, &rec::CHE_KEYCHECKDATE};
  // The check found opens in this same procedure as its update form, which ends the search.
  s.edit = {.does = shell::EditThis::Call, .procedure = "VORNA025", .request = rt::RequestChange,
            .response = rt::ResponseCancelled};
  s.ownProgressWindow = true;
  s.moveDatesToStart = true;
  s.statusMessage = "Enter Search Criteria";
  s.withoutStatus = {"?OK"};
  return s;
}

void VORNA025() { shell::RunSearchForm(checkSearchSetup()); }

}  // namespace checks
