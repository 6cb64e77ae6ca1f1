// "Add New Contacts" and "Add New Appointment": every name in three sort orders, from
// which a name is opened in the contact window with its follow-up or its appointment tab
// in front, or a new name added.
#include "contacts/contacts.h"
#include "shell/browse.h"
#include "shell/records/mail.h"

namespace contacts {
namespace {

shell::OrderParts textOrder(const char* entry) { return {.entry = entry, .stops = shell::Stops::Text}; }

shell::BrowseSetup namePickerSetup(const char* procedure, shell::ProcedureFn form) {
  shell::BrowseSetup s;
  s.procedure = procedure;
  s.label = "P1$QUICKWINDOW";
  s.file = &rec::MAIL;
  s.files = {&rec::MAIL};
  s.list = "?List";
  s.sheet = "?Sheet";
  s.orders = {{&rec::MAI_KEYFIRSTNAME, textOrder("?FirstNameLocator")},
              {&rec::MAI_KEYLASTNAME, textOrder("?LastNameLocator")},
              {&rec::MAI_KEYCOMPANYNAME, textOrder("?CompanyLocator")}};
  s.columns = {{&rec::MAI_FIRSTNAME}, {&rec::MAI_LASTNAME}, {&rec::MAI_COMPANYNAME}};
  s.updateForm = form;
  s.buttons = {.insert = "?Insert", .change = "?Open", .remove = "?Delete", .close = "?Close"};
  return s;
}

class NamePicker : public shell::Browse {
 public:
  NamePicker(const char* procedure, shell::ProcedureFn form) : Browse(namePickerSetup(procedure, form)) {
    useResizer();
  }
};

}  // namespace

void VORNA154() { NamePicker("vorna$VORNA154", VORNA066).run(); }
void VORNA153() { NamePicker("vorna$VORNA153", VORNA067).run(); }

}  // namespace contacts
