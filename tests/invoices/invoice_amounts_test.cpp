// The invoice's arithmetic: line totals, subtotal, tax at the company's rate, total and
// the balance text, in exact decimals, and the amounts that do not fit their fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "invoices/invoice_amounts.h"
#include "runtime/value/text.h"
#include "shell/records/orders.h"

namespace {

using invoices::Refused;
using rt::Decimal;

struct Line {
  int quantity;
  const char* price;
};

struct Invoice {
  std::vector<Line> lines;
  const char* taxable = "Y";
  const char* tax = "0";  // before
  const char* shipping = "0";
  const char* paid = "";
};

rt::Record invoice(const Invoice& in) {
  rt::Record r(rec::ORDERS);
  r.clear();
  for (size_t i = 0; i < in.lines.size(); ++i) {
    const invoices::InvoiceLine& l = invoices::invoiceLine(static_cast<int>(i) + 1);
    r.setInt(l.quantity, in.lines[i].quantity);
    r.setDecimal(l.price, Decimal::read(in.lines[i].price));
  }
  r.setString(rec::ORD_TAXABLE, in.taxable);
  r.setDecimal(rec::ORD_TAX, Decimal::read(in.tax));
  r.setDecimal(rec::ORD_SHIPPING, Decimal::read(in.shipping));
  r.setString(rec::ORD_PAID, in.paid);
  return r;
}

// Every price accepted in turn, then the shipping, then the paid amount: what the OK
// button's pass does.
Refused acceptAll(rt::Record& r, const Decimal& rate) {
  for (int n = 1; n <= invoices::kInvoiceLines; ++n)
    if (Refused no = invoices::priceChanged(r, n, rate)) return no;
  if (Refused no = invoices::totalChanged(r)) return no;
  return invoices::paidChanged(r);
}

std::string amount(const rt::Record& r, const rt::Field& f) { return r.getDecimal(f).plain(); }

struct Case {
  const char* name;
  Invoice in;
  const char* rate;
  const char* subtotal, *tax, *total, *balance;
};

class InvoiceArithmetic : public testing::TestWithParam<Case> {};

TEST_P(InvoiceArithmetic, GivesTheAmounts) {
  const Case& c = GetParam();
  rt::Record r = invoice(c.in);
  ASSERT_FALSE(acceptAll(r, Decimal::read(c.rate)));
  EXPECT_EQ(amount(r, rec::ORD_SUBTOTAL), c.subtotal);
  EXPECT_EQ(amount(r, rec::ORD_TAX), c.tax);
  EXPECT_EQ(amount(r, rec::ORD_TOTAL), c.total);
  EXPECT_EQ(std::string(rt::clip(r.getString(rec::ORD_BALANCE))), c.balance);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, InvoiceArithmetic, testing::Values(
    Case{"TheExample", {{{3, "19.95"}, {1, "4.50"}}, "Y", "0", "5", "50"}, "0.06500", "64.35", "4.18", "73.53", "23.53"},
    Case{"TaxRoundsHalfUp", {{{1, "10.10"}}}, "0.06500", "10.1", "0.66", "10.76", "10.76"},
    Case{"AHundredAtTheRate", {{{1, "100.00"}}}, "0.06500", "100", "6.5", "106.5", "106.5"},
    Case{"NotTaxableKeepsAnEarlierTax", {{{2, "10"}}, "N", "3.00"}, "0.06500", "20", "3", "23", "23"},
    Case{"QuantityZeroAndBlankPrice", {{{0, "19.95"}, {4, "0"}}, "Y", "0", "2.5"}, "0.06500", "0", "0", "2.5", "2.5"},
    Case{"PaidInFull", {{{2, "6.00"}}, "N", "0", "0", "12"}, "0", "12", "0", "12", "0"},
    Case{"PaidMore", {{{1, "10"}}, "N", "0", "0", "12.50"}, "0", "10", "0", "10", "-2.5"},
    Case{"BalanceWithoutTrailingZeros", {{{1, "12.50"}}, "N"}, "0", "12.5", "0", "12.5", "12.5"},
    // A grouping comma ends the number read from the paid text.
    Case{"PaidTextReadToItsComma", {{{1, "1500"}}, "N", "0", "0", "1,000.00"}, "0", "1500", "0", "1500", "1499"},
    Case{"EveryLineCounts", {{{1, "1"}, {1, "2"}, {1, "3"}, {1, "4"}, {1, "5"}, {1, "6"}, {1, "7"}, {1, "8"}}, "N"},
         "0", "36", "0", "36", "36"}),
    [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });
// clang-format on

// Only a price recomputes the line and the tax; the shipping and the total only the
// total; the paid amount only the balance.
TEST(InvoiceArithmetic, EachFieldRecomputesItsOwnShare) {
  rt::Record r = invoice({{{3, "19.95"}}, "Y", "1.00", "5"});
  ASSERT_FALSE(invoices::totalChanged(r));
  EXPECT_EQ(amount(r, rec::ORD_TOTAL), "6");  // tax + shipping + a subtotal not yet computed
  EXPECT_EQ(amount(r, rec::ORD_T1), "0");
  ASSERT_FALSE(invoices::paidChanged(r));
  EXPECT_EQ(std::string(rt::clip(r.getString(rec::ORD_BALANCE))), "6");
  ASSERT_FALSE(invoices::priceChanged(r, 1, Decimal::read("0.065")));
  EXPECT_EQ(amount(r, rec::ORD_TOTAL), "68.74");  // 59.85 + 3.89 + 5
  EXPECT_EQ(std::string(rt::clip(r.getString(rec::ORD_BALANCE))), "6");
}

// An amount that does not fit its field is not stored, cut or wrapped: the field keeps
// what it held and nothing after it is computed.
struct TooLarge {
  const char* name;
  Invoice in;            // line 1's price is accepted
  const char* line2;     // the second line's total, computed before
  const rt::Field* field;
  const char* value;
};

class AmountTooLarge : public testing::TestWithParam<TooLarge> {};

TEST_P(AmountTooLarge, IsRefusedAndNothingAfterIt) {
  const TooLarge& c = GetParam();
  rt::Record r = invoice(c.in);
  r.setDecimal(rec::ORD_T2, Decimal::read(c.line2));
  r.setDecimal(rec::ORD_TOTAL, Decimal::read("1.23"));
  const Refused no = invoices::priceChanged(r, 1, Decimal::read("0.065"));
  ASSERT_TRUE(no);
  EXPECT_EQ(no->field, c.field);
  EXPECT_EQ(no->value.plain(), c.value);
  EXPECT_EQ(r.getDecimal(*c.field).plain(), c.field == &rec::ORD_TOTAL ? "1.23" : "0");
  EXPECT_EQ(amount(r, rec::ORD_TOTAL), "1.23");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, AmountTooLarge, testing::Values(
    TooLarge{"LineTotal", {{{255, "999.99"}}}, "0", &rec::ORD_T1, "254997.45"},
    TooLarge{"Subtotal", {{{1, "0.01"}}, "N"}, "99999.99", &rec::ORD_SUBTOTAL, "100000"},
    TooLarge{"Tax", {{{1, "15384.62"}}}, "0", &rec::ORD_TAX, "1000.0003"},
    TooLarge{"Total", {{{1, "99999.99"}}, "N", "0", "1"}, "0", &rec::ORD_TOTAL, "100000.99"}),
    [](const testing::TestParamInfo<TooLarge>& i) { return std::string(i.param.name); });
// clang-format on

// A balance that does not show in its picture (999,999.99 either way), or is longer than
// its text, is refused: the balance keeps its text. A paid text from elsewhere may hold
// anything; one typed is refused by its entry beyond 999,999.99.
TEST(InvoiceArithmetic, ABalanceThatDoesNotShowIsRefused) {
  const struct {
    const char* price;
    const char* paid;
    const char* balance;  // nullptr: refused
  } cases[] = {
      {"20", "9999999.99", nullptr},  // -9,999,979.99
      {"20", "-999999.99", nullptr},  // 1,000,019.99
      {"0", "1.0e30", nullptr},
      {"0", "999999.99", "-999999.99"},
      {"20", "-999979.99", "999999.99"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.price) + " paid " + c.paid);
    rt::Record r = invoice({{{1, c.price}}, "N", "0", "0", c.paid});
    ASSERT_FALSE(invoices::priceChanged(r, 1, Decimal()));
    r.setString(rec::ORD_BALANCE, "7");
    const Refused no = invoices::paidChanged(r);
    EXPECT_EQ(no.has_value(), c.balance == nullptr);
    EXPECT_EQ(no ? no->field : &rec::ORD_BALANCE, &rec::ORD_BALANCE);
    EXPECT_EQ(std::string(rt::clip(r.getString(rec::ORD_BALANCE))), c.balance ? c.balance : "7");
  }
}

}  // namespace
