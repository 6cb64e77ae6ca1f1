// What the tests of the invoice prints share: pages kept as display lists, invoices added
// with a few fields, tags of the invoice list, and the picked company's return address.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/report/printing.h"
#include "runtime/value/date.h"
#include "runtime/value/text.h"
#include "shell/records/orders.h"
#include "shell/records/tagfile.h"
#include "shell/return_address.h"
#include "shell/tagging.h"
#include "tests/invoices/invoices_fixture.h"
#include "tests/reports/keeping_sink.h"

namespace testing_invoices {

using reports_test::KeepingSink;
using reports_test::textsAt;

// Straight to the printer; the virtual clock then runs a batch per tick.
inline constexpr const char* kPrintReport = "press \"Print Report\"\npress \"OK\"\nwait 5s\n";

class PrintsTest : public InvoicesTest {
 protected:
  void SetUp() override {
    InvoicesTest::SetUp();
    sink = std::make_shared<KeepingSink>();
    rt::report::setPageSink(sink);
    shell::ReturnAddress = {rt::padTo("Acme Supply", 30), rt::padTo("12 Main Street", 30),
                            rt::padTo("Springfield, IL 62701", 30), rt::padTo("2175551234", 20),
                            rt::padTo("2175559876", 20)};
    shell::SalesTaxRate = rt::Decimal::read("0.07");
  }
  void TearDown() override {
    rt::report::setPageSink(nullptr);
    InvoicesTest::TearDown();
  }

  static std::string day(int month, int d, int year) { return std::to_string(rt::makeDate(month, d, year)); }

  // An invoice for `first` with the invoice number `number`; its pointer.
  static int32_t invoice(const std::string& first, int number, Values more = {}) {
    rt::DataFile f(rec::ORDERS);
    if (!f.create() || !f.open()) return 0;
    return invoice(f, first, number, more);
  }
  // `n` invoices "N1000", "N1001", ... numbered from 1 (with `descending`, the names
  // from the last down), added in one transaction; their pointers.
  static std::vector<int32_t> invoices(int n, bool descending = false) {
    std::vector<int32_t> p;
    rt::DataFile f(rec::ORDERS);
    if (!f.create() || !f.open() || !f.stream()) return p;
    for (int i = 0; i < n; ++i)
      p.push_back(invoice(f, "N" + std::to_string(1000 + (descending ? n - 1 - i : i)), i + 1));
    EXPECT_TRUE(f.flush());
    return p;
  }
  static int32_t invoice(rt::DataFile& f, const std::string& first, int number, Values more = {}) {
    f.rec.clear();
    f.rec.setString(rec::ORD_FIRSTNAME, first);
    f.rec.setString(rec::ORD_LASTNAME, "Last" + first);
    f.rec.setString(rec::ORD_COMPANY, first + " Company");
    f.rec.setText(rec::ORD_INVOICENUMBER, std::to_string(number));
    for (const auto& [name, value] : more) {
      if (const rt::Field* field = rt::findField(rec::ORDERS, name)) {
        if (!f.rec.setText(*field, value)) ADD_FAILURE() << name << " takes no " << value;
      } else if (const rt::Memo* memo = rt::findMemo(rec::ORDERS, name)) {
        f.rec.setMemo(*memo, value);
      } else {
        ADD_FAILURE() << "no field " << name;
      }
    }
    return f.add() ? f.pointer() : 0;
  }
  // Tags the invoices in the invoice list's table, as the list would.
  void tag(const std::vector<int32_t>& pointers) {
    play("", [&] {
      for (int32_t p : pointers) shell::SetTag_(rec::InvoicesTagTable, p, "x");
    });
  }
  static std::string printed(int32_t pointer) { return storedText(rec::ORDERS, pointer, rec::ORD_PRINTED); }

  std::shared_ptr<KeepingSink> sink;
};

// The texts of a page that start at height y, left to right.
inline std::vector<std::string> textsAtY(const rt::report::Page& page, int y) {
  std::vector<const rt::report::TextRun*> runs;
  for (const auto* t : page.texts())
    if (t->y == y) runs.push_back(t);
  std::stable_sort(runs.begin(), runs.end(), [](auto* a, auto* b) { return a->x < b->x; });
  std::vector<std::string> out;
  for (const auto* t : runs) out.push_back(std::string(rt::trim(t->text)));
  return out;
}

inline int countBoxes(const rt::report::Page& page, rt::report::Rgb fill) {
  int n = 0;
  for (const auto& item : page.items)
    if (const auto* b = std::get_if<rt::report::BoxItem>(&item); b && b->fill == fill) ++n;
  return n;
}

}  // namespace testing_invoices
