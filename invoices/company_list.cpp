// "Add Your Company Name": the company file in its own record order, with the company
// form for adding, changing and deleting. It answers 2 whatever was done.
#include "invoices/invoices.h"
#include "shell/browse.h"
#include "shell/records/company.h"

namespace invoices {

void VORNA048() {
  shell::BrowseSetup s;
  s.procedure = "vorna$VORNA048";
  s.file = &rec::COMPANY;
  s.files = {&rec::COMPANY};
  s.list = "?List";
  s.columns = {{&rec::COM_COMPANYNAME}};
  s.updateForm = VORNA064;
  s.buttons = {.insert = "?AddButton", .change = "?OpenButton", .remove = "?DeleteButton", .close = "?CloseButton"};
  shell::Browse(std::move(s)).run();
}

}  // namespace invoices
