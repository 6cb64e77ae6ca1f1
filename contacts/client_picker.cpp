// The client picker: the names file in six sort orders, each with its locator and scroll
// stops, from which the check, blank-check and invoice forms take a client. Called with
// request 4 it opens at the key values its caller left and hands the chosen (or, on
// Close, the highlighted) client back in the MAIL buffer; otherwise it can only be
// browsed and closed.
#include "contacts/client_picker.h"
#include "contacts/contacts.h"
#include "shell/records/mail.h"

namespace contacts {
namespace {

shell::OrderParts clientOrder(const char* entry) { return {.entry = entry, .stops = shell::Stops::Text}; }

class ClientPicker : public shell::Browse {
 public:
  ClientPicker() : Browse(clientPickerSetup()) {}

 protected:
  void windowOpened() override {
    Browse::windowOpened();
    window().setStatus(1, "Browsing Records");
  }
};

}  // namespace

shell::BrowseSetup clientPickerSetup() {
  shell::BrowseSetup s;
  s.procedure = "vorna$VORNA008";
  s.label = "P1$QUICKWINDOW";
  s.file = &rec::MAIL;
  s.files = {&rec::MAIL};
  s.list = "?List";
  s.sheet = "?Sheet";
  s.orders = {
      {&rec::MAI_KEYFIRSTNAME, clientOrder("?FirstNameLocator")}, {&rec::MAI_KEYLASTNAME, clientOrder("?LastNameLocator")},
      {&rec::MAI_KEYCOMPANYNAME, clientOrder("?CompanyLocator")}, {&rec::MAI_KEYCITY, clientOrder("?CityLocator")},
      {&rec::MAI_KEYSTATE, clientOrder("?StateLocator")},         {&rec::MAI_KEYZIP, clientOrder("?ZipLocator")},
  };
  s.columns = {{&rec::MAI_FIRSTNAME}, {&rec::MAI_LASTNAME}, {&rec::MAI_COMPANYNAME}, {&rec::MAI_CITY},
               {&rec::MAI_STATE},     {&rec::MAI_ZIP},      {&rec::MAI_HOMEPHONE},   {&rec::MAI_WORKPHONE}};
  s.buttons = {.select = "?Select", .close = "?Close"};
  s.popup = std::vector<std::string>{"?Select"};
  return s;
}

void VORNA008() { ClientPicker().run(); }

}  // namespace contacts
