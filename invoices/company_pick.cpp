#include "invoices/company_pick.h"

#include "invoices/invoices.h"
#include "shell/return_address.h"
#include "shell/file_use.h"
#include "shell/records/company.h"

namespace invoices {
namespace {

shell::BrowseSetup pickSetup(std::string procedure) {
  shell::BrowseSetup s;
  s.procedure = std::move(procedure);
  s.file = &rec::COMPANY;
  s.files = {&rec::COMPANY};
  s.list = "?List";
  s.columns = {{&rec::COM_COMPANYNAME}, {&rec::COM_ADDRESS}, {&rec::COM_CITYSTATEZIP},
               {&rec::COM_PHONE},       {&rec::COM_FAX},     {&rec::COM_SALESTAX}};
  s.updateForm = VORNA064;  // its deletes
  s.buttons = {.remove = "?DeleteButton", .select = "?SelectButton", .close = "?CloseButton"};
  s.popup = std::vector<std::string>{"?DeleteButton", "-", "?SelectButton"};
  return s;
}

}  // namespace

CompanyPick::CompanyPick(std::string procedure, shell::ProcedureFn next)
    : Browse(pickSetup(std::move(procedure))), next_(next) {}

void CompanyPick::windowOpened() {
  Browse::windowOpened();
  select_ = window().byEquate("?SelectButton");
  open_ = window().byEquate("?OpenButton");
  add_ = window().byEquate("?AddButton");
}

// The highlighted company becomes the return address before its record is read again:
// the row the user saw is what counts.
void CompanyPick::selectPressed() {
  shell::SetReturnAddress(file().rec);
  rereadHighlighted();
  call(next_);
  closeWith(rt::ResponseCompleted);
}

void CompanyPick::otherEvent(const rt::Event& e) {
  if (e.control == 0) return;
  if (e.kind == rt::EventKind::Selected && e.control == select_ && selectMode()) {
    shell::SetReturnAddress(file().rec);
    window().display();
    return;
  }
  if (e.kind != rt::EventKind::Accepted) return;
  if (e.control == open_) open();
  else if (e.control == add_) add();
}

// The company form works on the highlighted company while the list stays as it is; the
// list reads its page again when it regains the focus.
void CompanyPick::open() {
  if (!rereadHighlighted()) {
    // Nothing to open: an empty list, or a company another station deleted meanwhile.
    if (rowCount() > 0) refillKeepingPage();
    return;
  }
  call(VORNA064, rt::RequestChange);
}

// The company list runs over the pick, which closes as soon as it returns: adding a
// company leads back to the pick's caller.
void CompanyPick::add() {
  window().post(rt::EventKind::CloseWindow);
  rereadHighlighted();
  call(VORNA048);
}

// The way into the invoices: the picked company's invoices follow.
void VORNA063() { CompanyPick("vorna$VORNA063", VORNA046).run(); }

}  // namespace invoices
