// "Browse Invoice Records": the invoices by first name, last name, company or order date,
// the unprinted ones and those with a balance; tagged for the prints, which handle the
// tagged invoices. Every run starts with no invoice tagged. It answers 2 whatever was done.
//
//   void VORNA046() { invoices::InvoiceList().run(); }
#pragma once

#include "shell/browse.h"

namespace invoices {

class InvoiceList : public shell::Browse {
 public:
  InvoiceList();

 protected:
  void windowOpened() override;
  // The first tab's locator while it can be typed into; else the list.
  int firstFocus() override;
  void otherEvent(const rt::Event& event) override;

 private:
  void runFrom(shell::ProcedureFn procedure, int32_t request);

  int companies_ = 0, inventory_ = 0;
};

}  // namespace invoices
