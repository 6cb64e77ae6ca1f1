// "Invoice Report": one line per invoice (number, date, company, name, tax and total) in
// the order the invoices lie in the file, with the sums of the tax and of the totals
// after the last line. It lists the invoices tagged in the invoice list, or every invoice
// when none is tagged. The amounts print as stored; nothing is written.
#include "invoices/invoices.h"
#include "shell/records/orders.h"
#include "shell/records/tagfile.h"
#include "shell/report_pattern.h"

namespace invoices {
namespace {

class InvoiceReport : public shell::ReportPattern {
 public:
  InvoiceReport()
      : ReportPattern({.procedure = "vorna$VORNA053",
                       .files = {&rec::TagFile_, &rec::ORDERS},
                       .main = &rec::ORDERS,
                       .total = shell::ReportTotal::Bytes,
                       .perEvent = 1000,
                       .tagTable = rec::InvoicesTagTable,
                       .allWhenUntagged = true}) {}

 protected:
  std::optional<std::string> value(const std::string& name) override {
    if (name == "GroupValue") return "0";  // one group: its footer with the sums ends the report
    return std::nullopt;
  }
};

}  // namespace

void VORNA053() { InvoiceReport().run(); }

}  // namespace invoices
