// The company pick: the distributor's companies in the file's own order, from which the
// user picks the one whose address and sales-tax rate become the return address
// (shell/return_address.h), and then goes on to what the pick leads to. The same
// class serves every company pick; each gives its window and the procedure it runs
// after a pick:
//
//   void VORNA063() { invoices::CompanyPick("vorna$VORNA063", VORNA046).run(); }
//
// Its window (structure "P1$BROWSEWINDOW") holds these controls, in whatever order:
//   ?List          the companies: name, address, city-state-zip, phone, fax, rate
//   ?SelectButton  "&Press Here After Selection": works with request 4 only, also on an
//                  empty list (a blank address and a rate of 0); merely gaining the focus
//                  already sets the return address
//   ?DeleteButton  "&Delete": the company form deletes the highlighted company
//   ?OpenButton    "Open": the company form changes it
//   ?AddButton     "Add": the company list, after which the pick closes
//   ?CloseButton   "Close"
// It answers 1 after the procedure that follows a pick has run, else 2.
#pragma once

#include <string>

#include "shell/browse.h"

namespace invoices {

class CompanyPick : public shell::Browse {
 public:
  CompanyPick(std::string procedure, shell::ProcedureFn next);

 protected:
  void windowOpened() override;
  void selectPressed() override;
  void otherEvent(const rt::Event& event) override;

 private:
  void open();
  void add();

  shell::ProcedureFn next_;
  int select_ = 0, open_ = 0, add_ = 0;
};

}  // namespace invoices
