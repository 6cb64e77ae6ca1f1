// The up-line list: the members the up-line searches marked, in order of level, sponsor
// name and entry date. Typing a level on the list goes to the first marked member of that
// level or above; "Print Report" prints the marked members. The list changes nothing.
#include "contacts/contacts.h"
#include "contacts/downline_lists.h"
#include "shell/browse.h"
#include "shell/procedures.h"
#include "shell/records/mail.h"

namespace contacts {

shell::BrowseSetup uplineListSetup() {
  shell::BrowseSetup s;
  s.procedure = "vorna$VORNA163";
  s.label = "P1$QUICKWINDOW";
  s.file = &rec::MAIL;
  s.files = {&rec::MAIL};
  s.list = "?List";
  s.orders = {{&rec::MAI_KEYLEVEL, {.locator = shell::Locator::Number, .filter = "(Mai:FromWhat = 'X')"}}};
  s.columns = {{&rec::MAI_LEVEL}, {&rec::MAI_FIRSTNAME}, {&rec::MAI_LASTNAME}, {&rec::MAI_IDNUMBER}};
  s.buttons = {.close = "?Close"};
  s.popup = std::vector<std::string>{};
  return s;
}

namespace {

class UplineList : public shell::Browse {
 public:
  UplineList() : Browse(uplineListSetup()) { useResizer(true); }

 private:
  void otherEvent(const rt::Event& e) override {
    if (e.kind == rt::EventKind::Accepted && e.control != 0 && e.control == window().byEquate("?PrintButton"))
      call(VORNA164);
  }
};

}  // namespace

void VORNA163() { UplineList().run(); }

}  // namespace contacts
