// "Select The Pay To": the payees in name order. Called with request 4 it picks one: the
// caller takes the payee from the PAYEE buffer when the answer is 1 ("&Select" or a
// double click); "Close" hands the highlighted payee back too, with 2. Otherwise it is
// where payees are added, changed and deleted.
#include "checks/checks.h"
#include "shell/browse.h"
#include "shell/records/checks.h"

namespace checks {
namespace {

shell::BrowseSetup payeeSetup() {
  shell::BrowseSetup s;
  s.procedure = "vorna$VORNA009";
  s.label = "P1$BROWSEWINDOW";
  s.file = &rec::PAYEE;
  s.files = {&rec::PAYEE};
  s.list = "?List";
  s.message = "Browsing Records";
  // A letter typed on the list walks through the payees that start with it.
  s.orders = {{&rec::PAY_KEYPAYTO, {.locator = shell::Locator::Step}}};
  s.columns = {{&rec::PAY_PAYTO}};
  s.updateForm = VORNA010;
  s.buttons = {.insert = "?Insert", .change = "?Change", .remove = "?Delete", .select = "?Select", .close = "?Close"};
  return s;
}

class PayeeList : public shell::Browse {
 public:
  PayeeList() : Browse(payeeSetup()) {}

 protected:
  void windowOpened() override {
    Browse::windowOpened();
    window().setHidden(window().byEquate("?Select"), !selectMode());
  }
};

}  // namespace

void VORNA009() { PayeeList().run(); }

}  // namespace checks
