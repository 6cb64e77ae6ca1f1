// The invoice shipping labels and the invoice report on their display lists: nine labels
// to a sheet in rows, the report's lines in file order with their sums after the last
// line, on a page of their own when the last page is full, and amounts of every size
// printed as digits. Neither writes anything.
#include <gtest/gtest.h>

#include "runtime/report/page.h"
#include "tests/invoices/prints_fixture.h"

namespace testing_invoices {
namespace {

using rt::report::Page;

class InvoiceLabels : public PrintsTest {};

// Ten tagged invoices: nine labels on the first sheet, three across and three down in
// first-name order, the tenth at the top left of the second.
TEST_F(InvoiceLabels, NineToASheetRowByRow) {
  // In the file from N1011 down to N1000; the two last names stay untagged.
  const std::vector<int32_t> p = invoices(12, true);
  tag({p[2], p[11], p[5], p[3], p[4], p[6], p[10], p[7], p[9], p[8]});
  EXPECT_EQ(runProcedure("VORNA052", kPrintReport), rt::ResponseCompleted);
  const auto pages = sink->pages();
  ASSERT_EQ(pages.size(), 2u);
  for (int i = 0; i < 10; ++i) {
    const Page& page = pages[i / 9];
    const int cell = i % 9, x = 254 + 2573 * (cell % 3), y = 500 + 2958 * (cell / 3);
    SCOPED_TRACE(i);
    const std::string n = std::to_string(1000 + i);
    EXPECT_EQ(textsAt(page, x + 177, y + 1750), std::vector<std::string>{"N" + n + " Company"});
    EXPECT_EQ(textsAt(page, x + 177, y + 1917), std::vector<std::string>{"N" + n});
    EXPECT_EQ(textsAt(page, x + 1302, y + 1917), std::vector<std::string>{"LastN" + n});
  }
  // The return address and the red rule on every label.
  for (size_t k = 0; k < pages.size(); ++k) {
    int names = 0;
    for (const auto* t : pages[k].texts()) names += rt::trim(t->text) == "Acme Supply";
    EXPECT_EQ(names, k == 0 ? 9 : 1);
    EXPECT_EQ(countBoxes(pages[k], 0xFF0000), k == 0 ? 9 : 1);
  }
  EXPECT_EQ(textsAtY(pages[1], 500 + 698), std::vector<std::string>{"Springfield, IL 62701"});
  EXPECT_EQ(column(rec::ORDERS, rec::ORD_PRINTED), std::vector<std::string>(12, "")) << "nothing is written";
}

class InvoiceReport : public PrintsTest {
 protected:
  // Invoices "C", "B", "A" in this file order, with their tax and total; their pointers.
  static std::vector<int32_t> threeInvoices() {
    return {invoice("C", 7, {{"ORD:TAX", "1.25"}, {"ORD:TOTAL", "20.00"}, {"ORD:ORDERDATE", day(1, 5, 2024)}}),
            invoice("B", 12, {{"ORD:TAX", "2.50"}, {"ORD:TOTAL", "300.10"}}),
            invoice("A", 3, {{"ORD:TAX", "0.75"}, {"ORD:TOTAL", "4.90"}})};
  }
};

// The texts of the report line `line` (from 0) of a page, left to right: the amounts
// stand a little higher than the rest.
std::vector<std::string> reportLine(const Page& page, int line) {
  const int top = 1500 + 375 * line;
  std::vector<const rt::report::TextRun*> runs;
  for (const auto* t : page.texts())
    if (t->y == top + 52 || t->y == top + 42) runs.push_back(t);
  std::stable_sort(runs.begin(), runs.end(), [](auto* a, auto* b) { return a->x < b->x; });
  std::vector<std::string> out;
  for (const auto* t : runs) out.push_back(std::string(rt::trim(t->text)));
  return out;
}
// The sums standing in the footer group that follows `lines` lines.
std::vector<std::string> sumsAfter(const Page& page, int lines) { return textsAtY(page, 1500 + 375 * lines + 135); }

struct TagCase {
  const char* name;
  std::vector<int> tagged;  // which of the three
  std::vector<std::vector<std::string>> lines;
  std::vector<std::string> sums;
};

class InvoiceReportTags : public InvoiceReport, public testing::WithParamInterface<TagCase> {};

// No tag: every invoice in the file's order; tags: only the tagged ones. The sums add up
// exactly the lines printed.
TEST_P(InvoiceReportTags, LinesInFileOrderWithTheirSums) {
  const std::vector<int32_t> p = threeInvoices();
  std::vector<int32_t> tagged;
  for (int i : GetParam().tagged) tagged.push_back(p[i]);
  tag(tagged);
  EXPECT_EQ(runProcedure("VORNA053", kPrintReport), rt::ResponseCompleted);
  const auto pages = sink->pages();
  ASSERT_EQ(pages.size(), 1u);
  const auto& lines = GetParam().lines;
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(reportLine(pages[0], static_cast<int>(i)), lines[i]);
  EXPECT_TRUE(reportLine(pages[0], static_cast<int>(lines.size())).empty());
  EXPECT_EQ(textsAtY(pages[0], 1500 + 375 * static_cast<int>(lines.size()) + 146),
            (std::vector<std::string>{"Total Sales Tax", "Total Orders"}));
  EXPECT_EQ(sumsAfter(pages[0], static_cast<int>(lines.size())), GetParam().sums);
  EXPECT_EQ(textsAtY(pages[0], 500 + 271), std::vector<std::string>{"Invoice Report"});
  EXPECT_EQ(textsAtY(pages[0], 500 + 510), std::vector<std::string>{"1"});
  EXPECT_EQ(column(rec::ORDERS, rec::ORD_PRINTED), std::vector<std::string>(3, "")) << "nothing is written";
}

const std::vector<std::string> kC{"7", "01/05/24", "C Company", "C", "LastC", "$1.25", "$20.00"};
const std::vector<std::string> kB{"12", "B Company", "B", "LastB", "$2.50", "$300.10"};
const std::vector<std::string> kA{"3", "A Company", "A", "LastA", "$0.75", "$4.90"};

INSTANTIATE_TEST_SUITE_P(Tags, InvoiceReportTags,
                         testing::Values(TagCase{"NoneTaggedAll", {}, {kC, kB, kA}, {"$4.50", "$325.00"}},
                                         TagCase{"OneTaggedOnlyIt", {1}, {kB}, {"$2.50", "$300.10"}},
                                         TagCase{"TwoTagged", {2, 0}, {kC, kA}, {"$2.00", "$24.90"}}),
                         [](const auto& info) { return std::string(info.param.name); });

class InvoiceReportFull : public InvoiceReport, public testing::WithParamInterface<int> {};

// 22 lines and the sums fill the first page; a 23rd line leaves no room for the sums,
// which go to a page of their own.
TEST_P(InvoiceReportFull, SumsGoToANewPageWhenTheLastIsFull) {
  const int n = GetParam();
  invoices(n);
  EXPECT_EQ(runProcedure("VORNA053", kPrintReport), rt::ResponseCompleted);
  const auto pages = sink->pages();
  const std::vector<std::string> sums{"$0.00", "$0.00"};
  if (n == 22) {
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(sumsAfter(pages[0], 22), sums);
    return;
  }
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(reportLine(pages[0], 22)[0], "23");
  EXPECT_TRUE(sumsAfter(pages[0], 23).empty());
  EXPECT_EQ(sumsAfter(pages[1], 0), sums);
  EXPECT_TRUE(reportLine(pages[1], 0).empty()) << "no line on the sums' page";
  EXPECT_EQ(textsAtY(pages[1], 500 + 510), std::vector<std::string>{"2"});
}

INSTANTIATE_TEST_SUITE_P(Lines, InvoiceReportFull, testing::Values(22, 23));

// The largest total and tax a field holds, either sign, and sums in the millions print
// as digits.
TEST_F(InvoiceReport, LargeAmountsPrintAsDigits) {
  for (int i = 0; i < 12; ++i) invoice("Big", i + 1, {{"ORD:TAX", "999.99"}, {"ORD:TOTAL", "99999.99"}});
  invoice("Credit", 13, {{"ORD:TAX", "-999.99"}, {"ORD:TOTAL", "-99999.99"}});
  EXPECT_EQ(runProcedure("VORNA053", kPrintReport), rt::ResponseCompleted);
  const auto pages = sink->pages();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(reportLine(pages[0], 0), (std::vector<std::string>{"1", "Big Company", "Big", "LastBig", "$999.99", "$99,999.99"}));
  EXPECT_EQ(reportLine(pages[0], 12),
            (std::vector<std::string>{"13", "Credit Company", "Credit", "LastCredit", "-$999.99", "-$99,999.99"}));
  EXPECT_EQ(sumsAfter(pages[0], 13), (std::vector<std::string>{"$10,999.89", "$1,099,999.89"}));
  EXPECT_EQ(textsAt(pages[0], 500 + 4344, 1500 + 375 * 13 + 135), std::vector<std::string>{"$10,999.89"});
  EXPECT_EQ(textsAt(pages[0], 500 + 6375, 1500 + 375 * 13 + 135), std::vector<std::string>{"$1,099,999.89"});
  // The total column ends inside the band.
  for (const auto* t : pages[0].texts())
    if (t->y == 1500 + 42 && t->text.find("99,999.99") != std::string::npos) {
      EXPECT_GE(t->x, 500 + 6729);
    }
}

}  // namespace
}  // namespace testing_invoices
