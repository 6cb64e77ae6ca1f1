// The invoice prints as the user sees them: an invoice, a sheet of shipping labels and a
// report page with its sums, drawn to PNG and PDF (kept in ZR_KEEP_RENDERS when set).
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/invoices/prints_fixture.h"

namespace testing_invoices {
namespace {

class PrintsRender : public PrintsTest {};

TEST_F(PrintsRender, InvoiceLabelsAndReportDrawn) {
  const int32_t full = invoice(
      "Margaret", 104217,
      {{"ORD:LASTNAME", "Whitfield"}, {"ORD:COMPANY", "Whitfield Wellness Supply"}, {"ORD:ADDRESS", "4410 Orchard Lane"},
       {"ORD:CITY", "Bloomington"}, {"ORD:STATE", "IN"}, {"ORD:ZIP", "47401"}, {"ORD:ORDERDATE", day(3, 14, 2024)},
       {"ORD:PAYMENTTYPE", "Visa"}, {"ORD:CARDNUMBER", "4111 1111 1111 1111"}, {"ORD:SHIPPINGTYPE", "UPS"},
       {"ORD:SPEED", "2nd Day Air"}, {"ORD:TAXABLE", "Y"},
       {"ORD:ITEMNO1", "VIT-100"}, {"ORD:DISC1", "Daily Multivitamin"}, {"ORD:Q1", "3"}, {"ORD:P1", "24.95"},
       {"ORD:T1", "74.85"}, {"ORD:ITEMNO2", "TEA-22"}, {"ORD:DISC2", "Green Tea 100 bags"}, {"ORD:Q2", "12"},
       {"ORD:P2", "8.50"}, {"ORD:T2", "102.00"}, {"ORD:ITEMNO3", "SH-7"}, {"ORD:DISC3", "Protein Shake Mix"},
       {"ORD:Q3", "1"}, {"ORD:P3", "1249.00"}, {"ORD:T3", "1249.00"}, {"ORD:SUBTOTAL", "1425.85"},
       {"ORD:TAX", "99.81"}, {"ORD:SHIPPING", "18.75"}, {"ORD:TOTAL", "1544.41"}, {"ORD:PAID", "500"},
       {"ORD:BALANCE", "1044.41"},
       {"ORD:MEMO", "Thank you for your order. The balance is due within 30 days; the shake mix ships "
                    "separately from our second warehouse and may arrive a day later than the rest."}});
  std::vector<int32_t> labels{full};
  for (int i = 0; i < 8; ++i)
    labels.push_back(invoice("Customer" + std::to_string(i), 200 + i,
                             {{"ORD:ADDRESS", std::to_string(100 + i) + " Elm Street"}, {"ORD:CITY", "Springfield"},
                              {"ORD:STATE", "IL"}, {"ORD:ZIP", "62701"}, {"ORD:TAX", "1.40"},
                              {"ORD:TOTAL", std::to_string(20 + i) + ".00"}, {"ORD:ORDERDATE", day(3, 1 + i, 2024)}}));
  tag(labels);
  const char* keep = std::getenv("ZR_KEEP_RENDERS");
  const std::filesystem::path out = keep ? std::filesystem::path(keep) : folder_ / "out";
  std::filesystem::create_directories(out);
  rt::report::setPageSink(std::make_shared<rt::report::FolderSink>(out.string()));
  for (const char* report : {"VORNA049", "VORNA052", "VORNA053"})
    EXPECT_EQ(runProcedure(report, kPrintReport), rt::ResponseCompleted) << report;
  for (const char* f : {"job1-page1.png", "job1.pdf", "job2-page1.png", "job2.pdf", "job3-page1.png", "job3.pdf"})
    EXPECT_GT(std::filesystem::file_size(out / f), 1000u) << f;
}

}  // namespace
}  // namespace testing_invoices
