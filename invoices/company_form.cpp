// "Enter Your Company Name": one company's return address, phone, fax and sales-tax rate.
// The rate is a fraction: a rate below 0 or of 1 or more (6.5 typed for 6.5 %, a tax of
// 650 %) is refused, so that no invoice is ever taxed by it.
#include "invoices/invoices.h"
#include "runtime/window/program.h"
#include "shell/form.h"
#include "shell/records/company.h"

namespace invoices {
namespace {

constexpr const char* kRateHint = "6.5% Should Be Entered  0.06500";

class CompanyForm : public shell::Form {
 public:
  CompanyForm()
      : Form({.procedure = "vorna$VORNA064",
              .files = {&rec::COMPANY},
              .record = &rec::COMPANY,
              .okButton = "?OkButton",
              .cancelButton = "?CancelButton"}) {}

 protected:
  void bindControls() override { rate_ = window().byEquate("?RateEntry"); }

  void formEvent(const rt::Event& e) override {
    if (e.kind != rt::EventKind::Accepted || e.control == 0 || e.control != rate_) return;
    const rt::Decimal rate = file().rec.getDecimal(rec::COM_SALESTAX);
    if (!rate.isNegative() && rate < rt::Decimal(1)) return;
    rt::message(std::string("The sales tax rate is a fraction of 1:  ") + kRateHint, "Sales Tax Rate",
                rt::MessageIcon::Exclamation);
    window().select(rate_);  // and the OK button's pass stops here
  }

 private:
  int rate_ = 0;
};

}  // namespace

void VORNA064() { CompanyForm().run(); }

}  // namespace invoices
