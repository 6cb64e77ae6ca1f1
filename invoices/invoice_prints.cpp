// The invoice prints: the invoices tagged in the invoice list (VORNA049), or every invoice
// not printed yet (VORNA050), one to a page under the picked company's return address.
// One stored definition serves both; the second prints its order date a little higher
// and further left.
//
// An invoice prints as it was saved: the invoice form computes every amount when it
// saves, so the printed tax, totals and balance agree with one another and with the
// record. Each invoice printed is marked printed when its page is made (a cancelled run
// or a preview closed without printing keeps its marks; "Print Tagged Invoice" prints a
// marked invoice again without writing it). The mark goes onto the invoice as it is
// stored at that moment, so a payment another station entered meanwhile is kept; an
// invoice that another station marked since the run read it is left off the pages, and
// counted, so that two stations printing at once print each invoice once.
#include "invoices/invoices.h"
#include "runtime/window/definition.h"
#include "shell/records/orders.h"
#include "shell/records/tagfile.h"
#include "shell/report_pattern.h"
#include "shell/return_address.h"
#include "shell/warnings.h"

namespace invoices {
namespace {

constexpr const char* kPrinted = "Y";

const shell::PrintMarks kInvoiceMarks{
    .records = "invoices",
    .caption = "Invoice Printing",
    .again = {"It is printed again from the invoice list: tag it and press \"Print Tagged Invoice\".",
              "They are printed again from the invoice list: tag them and press \"Print Tagged Invoice\"."}};

class InvoicePrint : public shell::ReportPattern {
 public:
  // `tagged`: the invoices tagged in the invoice list; else those not printed yet.
  explicit InvoicePrint(bool tagged) : ReportPattern(params(tagged)), tagged_(tagged) {}

 protected:
  // A batch's invoices are read before any of them is marked: a mark is a write, and a
  // write drops the rows the file read ahead of the scan.
  bool claimsBatch() const override { return true; }
  void claimBatch(std::vector<shell::Claimed>& batch) override {
    for (shell::Claimed& c : batch) {
      mainFile().rec = c.record;
      c.claim = mark(c.pointer);
      c.record = mainFile().rec;
    }
  }
  void reportOpened(rt::report::Report& report) override {
    if (!tagged_) report.setControlPosition("?OrderDate", 6604, 208);
  }
  std::optional<std::string> value(const std::string& name) override {
    if (name == "GroupValue") return "0";  // one group: its header prints before the first invoice only
    return shell::returnAddressValue(name);
  }

 private:
  // The invoice at `pointer`, as read into the buffer, marked printed as it is stored now.
  // An invoice printed before prints again unwritten (the tagged print).
  shell::Claim mark(int32_t pointer) {
    if (mainFile().rec.getString(rec::ORD_PRINTED) == kPrinted) return shell::Claim::Unmarked;
    const rt::Record asRead = mainFile().rec;
    bool theirs = false;
    const bool written = writeStored(pointer, [&](rt::Record& invoice) {
      theirs = invoice.getString(rec::ORD_PRINTED) == kPrinted;
      if (!theirs) invoice.setString(rec::ORD_PRINTED, kPrinted);
      return !theirs;
    });
    if (theirs) return shell::Claim::Theirs;
    if (written) return shell::Claim::Marked;
    // A failed mark leaves an invoice that prints again among the unprinted ones; say so.
    // It prints as it was read.
    mainFile().rec = asRead;
    shell::ShowWarning(31, "ORDERS", "Put");
    return shell::Claim::Unmarked;
  }

  static shell::ReportParams params(bool tagged) {
    shell::ReportParams p{.procedure = tagged ? "vorna$VORNA049" : "vorna$VORNA050",
                          .files = {&rec::ORDERS},
                          .main = &rec::ORDERS,
                          .order = &rec::ORD_KEYFIRSTNAME,
                          .marks = kInvoiceMarks};
    if (tagged) {
      p.files = {&rec::TagFile_, &rec::ORDERS};
      p.tagTable = rec::InvoicesTagTable;
    } else {
      p.filter = "Ord:Printed = ' '";
      p.total = shell::ReportTotal::Fixed;
      p.fixedTotal = 500;
    }
    p.definition = rt::report::findReportDefinition(rt::definitionFolder(), "vorna$VORNA049", "P1$REPORT");
    return p;
  }

  bool tagged_;
};

}  // namespace

void VORNA049() { InvoicePrint(true).run(); }
void VORNA050() { InvoicePrint(false).run(); }

}  // namespace invoices
