// The invoice prints on their display lists: one invoice to a page under the return
// address, printed as stored, each marked printed as its page is made; the unprinted
// invoices print once; a cancelled run keeps its marks; another station's change made
// during the run stays, and a mark that cannot be written is said.
#include <gtest/gtest.h>

#include "runtime/report/page.h"
#include "tests/invoices/prints_fixture.h"

namespace testing_invoices {
namespace {

using rt::report::Page;

// The detail band's corner: the first page has the group header's 52 above it.
constexpr int kLeft = 500, kTopFirst = 1500 + 52, kTop = 1500;

class InvoicePrints : public PrintsTest {};

TEST_F(InvoicePrints, TaggedInvoicesOneToAPageAsStored) {
  std::string memo;
  for (int w = 1; w <= 30; ++w) memo += "word" + std::to_string(w) + " ";
  for (int l = 1; l <= 10; ++l) memo += "\nline " + std::to_string(l);
  const int32_t carl = invoice("Carl", 1003, {{"ORD:ORDERDATE", day(3, 3, 2024)}});
  const int32_t anna = invoice(
      "Anna", 1001,
      {{"ORD:ORDERDATE", day(3, 1, 2024)}, {"ORD:TAXABLE", "Y"}, {"ORD:SUBTOTAL", "100.00"}, {"ORD:TAX", "5.00"},
       {"ORD:SHIPPING", "4.50"}, {"ORD:TOTAL", "109.50"}, {"ORD:PAID", "9.5"}, {"ORD:BALANCE", "100"},
       {"ORD:ITEMNO1", "A-1"}, {"ORD:DISC1", "Vitamins"}, {"ORD:Q1", "2"}, {"ORD:P1", "25.00"}, {"ORD:T1", "50.00"},
       {"ORD:ITEMNO8", "H-8"}, {"ORD:DISC8", "Tea"}, {"ORD:Q8", "10"}, {"ORD:P8", "5.00"}, {"ORD:T8", "50.00"},
       {"ORD:MEMO", memo}});
  const int32_t bob = invoice("Bob", 1002, {{"ORD:ORDERDATE", day(3, 2, 2024)}});
  const int32_t dora = invoice("Dora", 1004, {{"ORD:ORDERDATE", day(3, 4, 2024)}, {"ORD:PRINTED", "Y"}});
  tag({carl, anna, dora});
  EXPECT_EQ(runProcedure("VORNA049", kPrintReport, rt::RequestSelect), rt::ResponseCompleted);

  const auto pages = sink->pages();
  ASSERT_EQ(pages.size(), 3u);
  const char* names[] = {"Anna Company", "Carl Company", "Dora Company"};
  const char* dates[] = {"03/01/24", "03/03/24", "03/04/24"};
  for (size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(names[i]);
    const Page& page = pages[i];
    const int top = i == 0 ? kTopFirst : kTop;
    EXPECT_EQ(textsAt(page, kLeft + 1063, top + 542), std::vector<std::string>{names[i]});
    // The header shows the invoice of its own page.
    EXPECT_EQ(textsAtY(page, 500 + 229), std::vector<std::string>{dates[i]});
    EXPECT_NE(page.findText("INVOICE"), nullptr);
    EXPECT_NE(page.findText("Acme Supply"), nullptr);
    EXPECT_NE(page.findText("217-555-1234"), nullptr);
    // The group header's square on the first page only.
    bool square = false;
    for (const auto& item : page.items)
      if (const auto* b = std::get_if<rt::report::BoxItem>(&item))
        square = square || b->at == rt::report::Box{kLeft + 31, 1500 + 21, 10, 10};
    EXPECT_EQ(square, i == 0);
    // The footer and the form on every page.
    EXPECT_NE(page.findText("Thank You For Your Business"), nullptr);
    EXPECT_EQ(countBoxes(page, 0xC6C6FF), 3) << "header panel and two column bars";
    EXPECT_EQ(countBoxes(page, 0x0000A0), 1) << "the footer's bar";
  }
  const Page& first = pages[0];
  // The item lines at their heights, the first item number a little higher.
  EXPECT_EQ(textsAt(first, kLeft + 260, kTopFirst + 2313), std::vector<std::string>{"A-1"});
  EXPECT_EQ(textsAt(first, kLeft + 1073, kTopFirst + 2323), std::vector<std::string>{"Vitamins"});
  EXPECT_EQ(textsAt(first, kLeft + 260, kTopFirst + 5458), std::vector<std::string>{"H-8"});
  EXPECT_EQ(textsAt(first, kLeft + 1063, kTopFirst + 5458), std::vector<std::string>{"Tea"});
  EXPECT_EQ(textsAtY(first, kTopFirst + 2323), (std::vector<std::string>{"Vitamins", "2", "25.00", "50.00"}));
  // The amounts as stored: the tax of 5.00, not 7 % of the subtotal.
  EXPECT_EQ(textsAtY(first, kTopFirst + 6844), (std::vector<std::string>{"Subtotal", "100.00"}));
  EXPECT_EQ(textsAtY(first, kTopFirst + 7042), (std::vector<std::string>{"Sales Tax", "5.00"}));
  EXPECT_EQ(textsAtY(first, kTopFirst + 7229), (std::vector<std::string>{"Shipping", "4.50"}));
  EXPECT_EQ(textsAtY(first, kTopFirst + 7427), (std::vector<std::string>{"Total", "109.50"}));
  EXPECT_EQ(textsAtY(first, kTopFirst + 7625), std::vector<std::string>{"9.50"});
  EXPECT_EQ(textsAtY(first, kTopFirst + 7802), (std::vector<std::string>{"Balance", "100.00"}));
  // The memo wrapped to its box and cut at its bottom: eight lines of 10 point.
  const auto memoLines = textsAt(first, kLeft + 125, 0, true);
  ASSERT_EQ(memoLines.size(), 8u) << testing::PrintToString(memoLines);
  EXPECT_EQ(memoLines[0].rfind("word1 word2 ", 0), 0u);
  EXPECT_EQ(memoLines.back(), "line 4") << testing::PrintToString(memoLines);
  for (const auto* t : first.texts())
    if (t->x == kLeft + 125) {
      EXPECT_LT(t->y, kTopFirst + 6823 + 1240);
    }

  // The amounts stay as saved; each printed invoice is marked, Dora's mark stays as it was.
  EXPECT_EQ(storedText(rec::ORDERS, anna, rec::ORD_TAX), "5");
  EXPECT_EQ(printed(anna), "Y");
  EXPECT_EQ(printed(carl), "Y");
  EXPECT_EQ(printed(bob), "");
  EXPECT_EQ(printed(dora), "Y");
}

TEST_F(InvoicePrints, UnprintedInvoicesPrintOnceAndAreMarked) {
  const int32_t a = invoice("Anna", 1, {{"ORD:ORDERDATE", day(3, 1, 2024)}});
  const int32_t b = invoice("Bob", 2, {{"ORD:PRINTED", "Y"}});
  const int32_t c = invoice("Carl", 3, {{"ORD:ORDERDATE", day(3, 3, 2024)}});
  EXPECT_EQ(runProcedure("VORNA050", kPrintReport), rt::ResponseCompleted);
  auto pages = sink->pages();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(textsAt(pages[0], kLeft + 1063, kTopFirst + 542), std::vector<std::string>{"Anna Company"});
  EXPECT_EQ(textsAt(pages[1], kLeft + 1063, kTop + 542), std::vector<std::string>{"Carl Company"});
  // The order date a little higher than on the tagged invoices.
  EXPECT_EQ(textsAtY(pages[1], 500 + 208), std::vector<std::string>{"03/03/24"});
  EXPECT_TRUE(textsAtY(pages[1], 500 + 229).empty());
  EXPECT_EQ(printed(a), "Y");
  EXPECT_EQ(printed(b), "Y");
  EXPECT_EQ(printed(c), "Y");

  // At once again: nothing left to print, no page, no preview.
  EXPECT_EQ(runProcedure("VORNA050", "press \"Print Report\"\npress \"OK\"\n"), rt::ResponseCancelled);
  EXPECT_EQ(sink->pages().size(), 2u);
  EXPECT_EQ(sink->jobs(), 1);
}

// The bar counts against 500: from the 500th invoice on it stands at 100, and the run
// goes on to the last.
TEST_F(InvoicePrints, MoreThanFiveHundredUnprintedAllPrint) {
  invoices(510);
  EXPECT_EQ(runProcedure("VORNA050", kPrintReport), rt::ResponseCompleted);
  EXPECT_EQ(sink->pages().size(), 510u);
  EXPECT_TRUE(said("\"100% Completed\"")) << transcript;
  EXPECT_EQ(column(rec::ORDERS, rec::ORD_PRINTED), std::vector<std::string>(510, "Y"));
}

// The marks are writes among the reads of the scan: the unprinted invoices among many
// printed ones are each read about once, not read again after every mark.
TEST_F(InvoicePrints, MarkingReadsEachInvoiceAboutOnce) {
  constexpr int kInvoices = 300, kEvery = 6;
  const std::vector<int32_t> p = invoices(kInvoices);
  {
    rt::DataFile f(rec::ORDERS);
    ASSERT_TRUE(f.open() && f.stream());
    for (int i = 0; i < kInvoices; ++i) {
      ASSERT_TRUE(f.getByPointer(p[static_cast<size_t>(i)]));
      if (i % kEvery != 0) f.rec.setString(rec::ORD_PRINTED, "Y");
      ASSERT_TRUE(f.put());
    }
    ASSERT_TRUE(f.flush());
  }
  const int64_t before = rt::rowsReadFrom(rec::ORDERS.label);
  EXPECT_EQ(runProcedure("VORNA050", kPrintReport), rt::ResponseCompleted);
  const int64_t read = rt::rowsReadFrom(rec::ORDERS.label) - before;
  EXPECT_EQ(sink->pages().size(), static_cast<size_t>(kInvoices / kEvery));
  EXPECT_EQ(column(rec::ORDERS, rec::ORD_PRINTED), std::vector<std::string>(kInvoices, "Y"));
  // The scan's rows, the re-read of each marked invoice, and a row or two per batch.
  EXPECT_LE(read, kInvoices + kInvoices / kEvery + 10) << "rows read for " << kInvoices << " invoices";
}

// Cancelled after the first batch: no page printed, the batch's 25 invoices stay marked.
TEST_F(InvoicePrints, CancelledRunKeepsTheMarksOfItsFirstBatch) {
  invoices(40);
  EXPECT_EQ(runProcedure("VORNA050", R"(
press "Print Report"
press "OK"
wait 1
expect window "Generating Report"
press "Cancel"
)"),
            rt::ResponseCancelled);
  EXPECT_EQ(sink->jobs(), 0);
  const auto marks = column(rec::ORDERS, rec::ORD_PRINTED);
  EXPECT_EQ(std::count(marks.begin(), marks.end(), "Y"), 25);
  EXPECT_EQ(std::vector<std::string>(marks.begin(), marks.begin() + 25), std::vector<std::string>(25, "Y"))
      << "the first 25 in first-name order";
}

// Another station enters a payment for an invoice that the run has read but not yet
// printed: the payment stays and the invoice is marked. One that another station
// deleted after the run read it cannot be marked: the warning says so and the run goes on.
TEST_F(InvoicePrints, AnotherStationsChangeStaysAndAFailedMarkIsSaid) {
  const std::vector<int32_t> p = invoices(60);
  // Each batch reads the invoice that the next one prints first.
  const int32_t changed = p[25], gone = p[50];
  const auto otherStation = [&](int line) {
    rt::DataFile f(rec::ORDERS);
    if (line != 4 && line != 5) return;
    ASSERT_TRUE(f.open());
    ASSERT_TRUE(f.getByPointer(line == 4 ? changed : gone));
    if (line == 5) {
      ASSERT_TRUE(f.erase());
      return;
    }
    f.rec.setString(rec::ORD_PAID, "12.00");
    ASSERT_TRUE(f.put());
  };
  EXPECT_EQ(runProcedure("VORNA050", R"sc(
press "Print Report"
press "OK"
wait 1
wait 1
wait 1
expect message "Process PUT Error" "An error was experienced when making changes to the ORDERS file.  Error: Record Not Available (33)"
answer Ok
)sc",
                         rt::RequestNone, otherStation),
            rt::ResponseCompleted);
  EXPECT_EQ(storedText(rec::ORDERS, changed, rec::ORD_PAID), "12.00");
  EXPECT_EQ(printed(changed), "Y");
  EXPECT_EQ(sink->pages().size(), 60u);
  EXPECT_EQ(column(rec::ORDERS, rec::ORD_PRINTED), std::vector<std::string>(59, "Y"));
}

// Another station prints an invoice that the run has read but not yet printed: it is
// left off this station's pages and counted in the closing message.
TEST_F(InvoicePrints, AnInvoiceAnotherStationPrintedMeanwhileIsLeftOut) {
  const std::vector<int32_t> p = invoices(30);
  const auto otherStation = [&](int line) {
    if (line != 4) return;
    rt::DataFile f(rec::ORDERS);
    ASSERT_TRUE(f.open() && f.getByPointer(p[25]));
    f.rec.setString(rec::ORD_PRINTED, "Y");
    ASSERT_TRUE(f.put());
  };
  EXPECT_EQ(runProcedure("VORNA050", R"sc(
press "Print Report"
press "OK"
wait 1
wait 1
expect message "Invoice Printing" "1 invoice was left out: another station printed it meanwhile."
answer Ok
)sc",
                         rt::RequestNone, otherStation),
            rt::ResponseCompleted);
  EXPECT_EQ(sink->pages().size(), 29u);
  for (const auto& page : sink->pages()) EXPECT_EQ(page.findText("N1025 Company"), nullptr);
  EXPECT_EQ(column(rec::ORDERS, rec::ORD_PRINTED), std::vector<std::string>(30, "Y"));
}

// The only invoice read is printed by another station before its turn: nothing is left
// to show, and no empty preview opens.
TEST_F(InvoicePrints, NothingLeftAfterAnotherStationPrintedShowsNoPreview) {
  const int32_t only = invoice("Anna", 1);
  const auto otherStation = [&](int line) {
    if (line != 3) return;
    rt::DataFile f(rec::ORDERS);
    ASSERT_TRUE(f.open() && f.getByPointer(only));
    f.rec.setString(rec::ORD_PRINTED, "Y");
    ASSERT_TRUE(f.put());
  };
  EXPECT_EQ(runProcedure("VORNA050", R"sc(
press "View Report"
press "OK"
wait 1
expect message "Invoice Printing" "1 invoice was left out: another station printed it meanwhile."
answer Ok
expect no window "Report Preview"
)sc",
                         rt::RequestNone, otherStation),
            rt::ResponseCompleted);
  EXPECT_EQ(sink->jobs(), 0);
}

// A printer that takes no page.
class RefusingSink : public rt::report::PageSink {
 public:
  bool print(const rt::report::PrintJob&) override { return false; }
};

struct MarkedCase {
  const char* name;
  int invoices;
  const char* said;
};

class InvoicePrintsFailed : public InvoicePrints, public testing::WithParamInterface<MarkedCase> {};

// Pages that cannot be printed leave their invoices marked: the message says how many
// and how they are printed again, in words that agree with one.
TEST_P(InvoicePrintsFailed, SayWhatTheyLeftMarked) {
  const MarkedCase& c = GetParam();
  invoices(c.invoices);
  rt::report::setPageSink(std::make_shared<RefusingSink>());
  EXPECT_EQ(runProcedure("VORNA050", kPrintReport + std::string("expect message \"Printing Error\"\nanswer Ok\n")),
            rt::ResponseCompleted);
  EXPECT_TRUE(said(c.said)) << transcript;
  EXPECT_EQ(column(rec::ORDERS, rec::ORD_PRINTED), std::vector<std::string>(c.invoices, "Y"));
}

INSTANTIATE_TEST_SUITE_P(
    Counts, InvoicePrintsFailed,
    testing::Values(MarkedCase{"One", 1,
                               "1 invoice was marked printed as the pages were made. It is printed again from the "
                               "invoice list: tag it and press \\\"Print Tagged Invoice\\\"."},
                    MarkedCase{"Three", 3,
                               "3 invoices were marked printed as the pages were made. They are printed again from "
                               "the invoice list: tag them and press \\\"Print Tagged Invoice\\\"."}),
    [](const testing::TestParamInfo<MarkedCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace testing_invoices
