// The contact update and search form: the names list sends every change of a contact
// through it, on to the contact form, and it is the list's search by example over the
// names file, tagging in the names list's tag table.
#include "contacts/contacts.h"
#include "runtime/window/procedure_state.h"
#include "shell/procedures.h"
#include "shell/records/mail.h"
#include "shell/records/tagfile.h"
#include "shell/search_form.h"

namespace contacts {
namespace {

using shell::SearchCriterion;

constexpr int kBegins = shell::LOC_MATCHTYPE_BEGINSWITH;
constexpr int kContains = shell::LOC_MATCHTYPE_CONTAINS;
constexpr int kEquals = shell::LOC_MATCHTYPE_EQUALS;

SearchCriterion text(const char* equate, const rt::Field& field) {
  return {equate, &field, nullptr, shell::kKindString, kBegins};
}
SearchCriterion phoneType(const char* equate, const rt::Field& field) {
  return {equate, &field, nullptr, shell::kKindOption, kEquals};
}

shell::SearchFormSetup contactSearch() {
  shell::SearchFormSetup s;
  s.procedure = "vorna$VORNA023";
  s.files = {&rec::MAIL, &rec::TagFile_};
  s.file = &rec::MAIL;
  s.tagTable = rec::NamesTagTable;
  s.tagValue = &rec::MAI_FIRSTNAME;
  // In the order of the window's fields; a date needs its match type chosen first.
  s.criteria = {
      text("?FirstName", rec::MAI_FIRSTNAME),
      text("?LastName", rec::MAI_LASTNAME),
      text("?CompanyName", rec::MAI_COMPANYNAME),
      text("?Address", rec::MAI_ADDRESS),
      text("?City", rec::MAI_CITY),
      text("?State", rec::MAI_STATE),
      text("?Zip", rec::MAI_ZIP),
      {"?Date", &rec::MAI_DATE, nullptr, shell::kKindDate, 0},
      text("?Tag1", rec::MAI_TAB1),
      text("?Tag2", rec::MAI_TAB2),
      text("?Tag3", rec::MAI_TAB3),
      text("?CompanyId", rec::MAI_TAB4),
      phoneType("?Phone1", rec::MAI_PHONE1),
      text("?HomePhone", rec::MAI_HOMEPHONE),
      phoneType("?Phone2", rec::MAI_PHONE2),
      text("?WorkPhone", rec::MAI_WORKPHONE),
      phoneType("?Phone3", rec::MAI_PHONE3),
      text("?Fax", rec::MAI_FAX),
      phoneType("?Phone4", rec::MAI_PHONE4),
      text("?CellPhone", rec::MAI_CELLPHONE),
      text("?Note1", rec::MAI_NOTE1),
      text("?Email", rec::MAI_NOTE2),
      {"?Notes3", nullptr, &rec::MAI_NOTES3, shell::kKindText, kContains},
  };
  s.keys = {&rec::MAI_KEYFIRSTNAME, &rec::MAI_KEYDATE,  &rec::MAI_KEYLASTNAME, &rec::MAI_KEYCOMPANYNAME,
            &rec::MAI_KEYCITY,      &rec::MAI_KEYSTATE, &rec::MAI_KEYZIP};
  // "&Edit This" opens the contact form on the match, which ends the search.
  s.edit = {shell::EditThis::Call, "VORNA003", rt::RequestChange, rt::ResponseCancelled, {}};
  s.ownProgressWindow = true;
  return s;
}

}  // namespace

void VORNA023() {
  if (rt::ProcedureRequest != rt::RequestSearch) {
    // Insert, change and delete go straight on to the contact form, with the request and
    // the record as the caller left them; its answer is this form's.
    if (const shell::ProcedureFn form = shell::findProcedure("VORNA003")) return form();
    rt::ProcedureRequest = rt::RequestNone;
    rt::ProcedureResponse = rt::ResponseCancelled;
    return;
  }
  shell::SearchForm(contactSearch()).run();
}

}  // namespace contacts
