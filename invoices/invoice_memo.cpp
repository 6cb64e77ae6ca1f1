// "Invoice Memo This Will Print On Invoice": the memo of the invoice in the ORDERS
// buffer, edited in place; the invoice form saves it with the invoice. It writes nothing
// and answers 2.
#include "invoices/invoices.h"
#include "shell/form_bindings.h"
#include "shell/procedure.h"
#include "shell/records/orders.h"

namespace invoices {
namespace {

class InvoiceMemo : public shell::PlainWindow {
 public:
  InvoiceMemo() : PlainWindow("vorna$VORNA054", {&rec::ORDERS}) {}

 protected:
  void windowOpened() override {
    shell::bindRecordControls(window(), {&rec::ORDERS});
    ok_ = window().byEquate("?OkButton");
  }
  void takeEvent(const rt::Event& e) override {
    if (e.kind == rt::EventKind::Accepted && e.control != 0 && e.control == ok_) closeWith(rt::ResponseCancelled);
  }

 private:
  int ok_ = 0;
};

}  // namespace

void VORNA054() { InvoiceMemo().run(); }

}  // namespace invoices
