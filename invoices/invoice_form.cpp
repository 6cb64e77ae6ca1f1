// The invoice form: adds, changes or deletes one invoice. A new invoice is numbered and
// added as the form opens, so that stations adding at the same time get different
// numbers; it is written when the form completes and taken away again when it is
// cancelled. The client comes from the names file, each line's item from the inventory;
// the amounts follow the arithmetic of invoice_amounts.h when their fields are accepted
// or gain the focus, and the OK button's pass goes through all of them.
#include <optional>
#include <string>

#include "invoices/invoice_amounts.h"
#include "invoices/invoices.h"
#include "shell/return_address.h"
#include "runtime/value/date.h"
#include "shell/browse.h"
#include "shell/calculator.h"
#include "shell/form.h"
#include "shell/procedures.h"
#include "shell/records/inventor.h"
#include "shell/records/mail.h"
#include "shell/records/orders.h"

namespace invoices {
namespace {

using namespace rec;

constexpr const char* kClientPicker = "VORNA008";

// The pickers of the eight lines, by line.
constexpr shell::ProcedureFn kItemPickers[kInvoiceLines] = {VORNA055, VORNA056, VORNA057, VORNA058,
                                                             VORNA059, VORNA060, VORNA061, VORNA062};

class InvoiceForm : public shell::Form {
 public:
  InvoiceForm()
      : Form({.procedure = "vorna$VORNA047",
              .files = {&INVENTOR, &MAIL, &ORDERS},
              .record = &ORDERS,
              .duplicateKey = &ORD_KEYINVOICENUMBER,
              .duplicateKeyText = "ORD:KeyInvoiceNumber",
              .numberKey = &ORD_KEYINVOICENUMBER,
              .okButton = "?OkButton",
              .cancelButton = "?CancelButton"}) {}

 protected:
  bool prime() override {
    rt::Record& r = file().rec;
    r.setString(ORD_TAXABLE, "N");
    r.setInt(ORD_ORDERDATE, rt::today());
    return true;
  }

  void bindControls() override {
    rt::Window& w = window();
    for (int n = 1; n <= kInvoiceLines; ++n) {
      price_[n - 1] = controlOf(invoiceLine(n).price);
      pick_[n - 1] = w.byEquate("?PickItem" + std::to_string(n));
    }
    shipping_ = controlOf(ORD_SHIPPING);
    total_ = controlOf(ORD_TOTAL);
    paid_ = controlOf(ORD_PAID);
    calculator_ = w.byEquate("?CalcButton");
    memo_ = w.byEquate("?MemoButton");
    client_ = w.byEquate("?ClientButton");
    // The client picker belongs to the contact book; without it there is no client to pick.
    w.setDisabled(client_, shell::findProcedure(kClientPicker) == nullptr);
  }

  void formEvent(const rt::Event& e) override {
    if (e.control == 0) return;
    if (e.kind == rt::EventKind::Selected && refusedAt_ && file().rec.sameAs(*refusedAt_)) {
      // Nothing changed since an amount was refused: computing again would only refuse it
      // again, and keep the user from the field that corrects it.
      return;
    }
    if (e.kind == rt::EventKind::Accepted || e.kind == rt::EventKind::Selected) {
      if (recompute(e.control)) return;
    }
    if (e.kind != rt::EventKind::Accepted) return;
    if (e.control == client_) return pickClient();
    if (e.control == calculator_) return calculateShipping();
    if (e.control == memo_) {
      call(VORNA054);
      return;
    }
    for (int n = 1; n <= kInvoiceLines; ++n)
      if (e.control == pick_[n - 1]) return pickItem(n);
  }

 private:
  // The amounts an accepted or selected field brings up to date; false for any other field.
  bool recompute(int control) {
    Refused refused;
    if (control == shipping_ || control == total_) {
      refused = totalChanged(file().rec);
    } else if (control == paid_) {
      refused = paidChanged(file().rec);
    } else {
      int line = 0;
      for (int n = 1; n <= kInvoiceLines && !line; ++n)
        if (control == price_[n - 1]) line = n;
      if (!line) return false;
      refused = priceChanged(file().rec, line, shell::SalesTaxRate);
    }
    window().display();
    if (refused) refuse(*refused, control == total_ ? shipping_ : control);
    else refusedAt_.reset();
    return true;
  }

  // The focus goes to the entry the user corrects (the price, the shipping, the paid
  // amount), never to the computed field, whose selection would compute it again.
  void refuse(const Overflow& o, int correct) {
    refusedAt_ = file().rec;
    refuseAmount(*o.field, o.value, correct);
  }

  // The client highlighted when the picker closed, whichever way it closed; nothing when
  // it had none to hand back.
  void pickClient() {
    const shell::ProcedureFn picker = shell::findProcedure(kClientPicker);
    if (!picker) return;
    call(picker, rt::RequestSelect);
    if (!shell::handedBack(MAIL)) return;
    const rt::Record& m = shell::dataFile(MAIL).rec;
    rt::Record& r = file().rec;
    r.setString(ORD_FIRSTNAME, m.getString(MAI_FIRSTNAME));
    r.setString(ORD_LASTNAME, m.getString(MAI_LASTNAME));
    r.setString(ORD_COMPANY, m.getString(MAI_COMPANYNAME));
    r.setString(ORD_ADDRESS, m.getString(MAI_ADDRESS));
    r.setString(ORD_CITY, m.getString(MAI_CITY));
    r.setString(ORD_STATE, m.getString(MAI_STATE));
    r.setString(ORD_ZIP, m.getString(MAI_ZIP).substr(0, ORD_ZIP.size));
    r.setString(ORD_CARDNUMBER, m.getString(MAI_X10));
    window().display();
  }

  // The line takes the item's number, description and price; its quantity stays, and its
  // total follows when the price is next accepted or selected.
  void pickItem(int n) {
    call(kItemPickers[n - 1], rt::RequestSelect);
    if (!shell::handedBack(INVENTOR)) return;
    const rt::Record& item = shell::dataFile(INVENTOR).rec;
    rt::Record& r = file().rec;
    const InvoiceLine& line = invoiceLine(n);
    r.setString(line.item, item.getString(INV_ITEM));
    r.setString(line.disc, item.getString(INV_DISC));
    r.setDecimal(line.price, item.getDecimal(INV_PRICE));
    window().display();
  }

  void calculateShipping() {
    const rt::Decimal value = shell::ShowCalculator("Shipping Calculator", rt::Decimal(), false, true).rounded(2);
    if (!file().rec.setDecimal(ORD_SHIPPING, value)) return refuse({&ORD_SHIPPING, value}, shipping_);
    window().display(shipping_);
  }

  int price_[kInvoiceLines] = {}, pick_[kInvoiceLines] = {};
  int shipping_ = 0, total_ = 0, paid_ = 0, calculator_ = 0, memo_ = 0, client_ = 0;
  // The record as it stood when an amount was refused; none once the amounts fit again.
  std::optional<rt::Record> refusedAt_;
};

}  // namespace

void VORNA047() { InvoiceForm().run(); }

}  // namespace invoices
