// The invoice form as the invoice list calls it: numbering, another station's change,
// amounts too large for their fields, the pickers' hand-back, the calculator, the paid
// text and the memo.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "invoices_fixture.h"
#include "runtime/value/text.h"
#include "shell/records/inventor.h"
#include "shell/records/mail.h"
#include "shell/records/orders.h"
#include "tests/shell/other_station.h"

namespace {

using namespace testing_invoices;

class InvoiceForm : public InvoicesTest {
 protected:
  int32_t addInvoice(const char* number, const char* first) {
    return add(rec::ORDERS, {{"ORD:INVOICENUMBER", number}, {"ORD:FIRSTNAME", first}, {"ORD:TAXABLE", "N"},
                             {"ORD:Q1", "2"}, {"ORD:P1", "10"}, {"ORD:T1", "20"}, {"ORD:SUBTOTAL", "20"},
                             {"ORD:TOTAL", "20"}, {"ORD:BALANCE", "20"}});
  }
  // A new invoice, as the list's "Add" runs the form.
  int32_t insert(const std::string& scenario) { return runProcedure("VORNA047", scenario, rt::RequestInsert); }
};

// Another station changes the invoice after the list read it for the form: the save is
// refused, that station's version is shown and the form stays open.
TEST_F(InvoiceForm, AnotherStationsChangeIsShownAndNotOverwritten) {
  const int32_t at = addInvoice("1", "Ann");
  const int32_t response = runProcedure("VORNA046", R"(
press "Open"
type "Mine" into ORD:LASTNAME
press "OK"
expect message "Update Operation Error" "This record was changed by another station."
answer Ok
expect ORD:FIRSTNAME shows "Theirs"
expect ORD:LASTNAME shows ""
press "Cancel"
answer No
press "Close"
)",
                                        rt::RequestNone, [at](int line) {
                                          if (line == 3) {
                                            EXPECT_EQ(testing_shell::OtherStation("change", rec::ORDERS, at,
                                                                                  "ORD:FIRSTNAME", "Theirs")
                                                          .finish(),
                                                      0);
                                          }
                                        });
  EXPECT_EQ(response, rt::ResponseCancelled);
  EXPECT_EQ(storedText(rec::ORDERS, at, rec::ORD_FIRSTNAME), "Theirs");
  EXPECT_EQ(storedText(rec::ORDERS, at, rec::ORD_LASTNAME), "");
}

// Another station (a second process) adds invoice 3 while this one adds it too: this add
// meets the number taken and takes the next.
TEST_F(InvoiceForm, StationsAddingAtOnceGetTheirOwnNumbers) {
  addInvoice("1", "Ann");
  addInvoice("2", "Bob");
  testing_shell::OtherStation other("add", rec::ORDERS, 0, "ORD:INVOICENUMBER", "3");
  ASSERT_TRUE(other.ready());
  std::thread commit([&other] { other.goOnceWaitedFor(); });
  const int32_t response = insert(R"(
expect ORD:INVOICENUMBER shows "            4"
type "Cy" into ORD:FIRSTNAME
press "OK"
)");
  commit.join();
  EXPECT_EQ(other.finish(), 0);
  EXPECT_EQ(response, rt::ResponseCompleted);
  EXPECT_EQ(column(rec::ORDERS, rec::ORD_INVOICENUMBER), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_FALSE(said("Auto Increment Error")) << transcript;
}

// An amount too large for its field is refused with its size and the field's largest,
// the price that gave it selected, and the OK button cannot save the invoice with it;
// nothing is stored cut. The calculator's shipping the same.
TEST_F(InvoiceForm, AnAmountTooLargeIsRefusedAndNotSaved) {
  const int32_t response = insert(R"(
type "Big" into ORD:FIRSTNAME
type "255" into ORD:Q1
type "999.99" into ORD:P1
expect message "Amount Too Large" "The amount 254,997.45 is too large for this field.  The largest amount it can hold is 99,999.99."
answer Ok
expect ORD:P1 focused
expect ORD:T1 shows "      0.00"
press "OK"
expect message "Amount Too Large"
answer Ok
expect ORD:P1 focused
press ?CalcButton
press ?Button1
press ?Button0
press ?Button0
press ?Button0
press ?ExitButton
expect message "Amount Too Large" "The amount 1,000.00 is too large for this field.  The largest amount it can hold is 999.99."
answer Ok
expect ORD:SHIPPING shows "   0.00"
press "Cancel"
expect message "Update Cancelled"
answer No
)");
  EXPECT_EQ(response, rt::ResponseCancelled);
  EXPECT_TRUE(column(rec::ORDERS, rec::ORD_FIRSTNAME).empty());
}

// A quantity is one byte: 256 is refused by its entry.
TEST_F(InvoiceForm, AQuantityAbove255IsRefused) {
  insert(R"(
type "256" into ORD:Q1
expect beeps 1
expect ORD:Q1 focused
press "Cancel"
)");
}

// The pickers hand back the item or client highlighted when they closed, whichever way
// they closed; from an empty list nothing comes back and the line or client stays as
// the user left it.
TEST_F(InvoiceForm, PickersFillALineOrTheClientOnlyFromARecord) {
  const int32_t response = insert(R"(
type "X1" into ORD:ITEMNO1
type "Ann" into ORD:FIRSTNAME
press ?PickItem1
expect ?List rows 0
press "Select"
expect ORD:ITEMNO1 shows "X1"
press "Select Client For Invoice"
expect ?List rows 0
press "Close"
expect ORD:FIRSTNAME shows "Ann"
press "Cancel"
answer No
)");
  EXPECT_EQ(response, rt::ResponseCancelled);

  add(rec::INVENTOR, {{"INV:ITEM", "A100"}, {"INV:DISC", "Widget"}, {"INV:PRICE", "19.95"}});
  add(rec::MAIL, {{"MAI:FIRSTNAME", "Ann"}, {"MAI:LASTNAME", "Adams"}, {"MAI:COMPANYNAME", "Adams Ltd"},
                  {"MAI:ADDRESS", "5 Elm Row"}, {"MAI:CITY", "Dover"}, {"MAI:STATE", "DE"},
                  {"MAI:ZIP", "19901-2345"}, {"MAI:X10", "4111 1111 1111 1111"}});
  insert(R"(
type "3" into ORD:Q1
press ?PickItem1
press "Close"
expect ORD:ITEMNO1 shows "A100"
expect ORD:DISC1 shows "Widget"
expect ORD:P1 shows "     19.95"
expect ORD:Q1 shows "  3"
expect ORD:T1 shows "      0.00"
press "Select Client For Invoice"
press "Close"
expect ORD:LASTNAME shows "Adams"
expect ORD:COMPANY shows "Adams Ltd"
expect ORD:CITY shows "Dover"
expect ORD:ZIP shows "19901"
expect ORD:CARDNUMBER shows "4111 1111 1111 1111"
press "OK"
)");
  EXPECT_EQ(column(rec::ORDERS, rec::ORD_ADDRESS), (std::vector<std::string>{"5 Elm Row"}));
  EXPECT_EQ(column(rec::ORDERS, rec::ORD_T1), (std::vector<std::string>{"59.85"}));
}

// The calculator's value rounded half up to cents; a paid amount typed with a grouping
// comma is stored as the plain number, so the balance is right.
TEST_F(InvoiceForm, ShippingFromTheCalculatorAndAPaidAmountWithAComma) {
  insert(R"(
type "1" into ORD:Q1
type "1500" into ORD:P1
press ?CalcButton
expect active "Shipping Calculator"
press ?Button1
press ?Button2
press ?PointButton
press ?Button3
press ?Button4
press ?Button5
press ?ExitButton
expect ORD:SHIPPING shows "  12.35"
expect ORD:TOTAL shows "  1,500.00"
type "1,000.00" into ORD:PAID
expect ORD:BALANCE shows "    512.35"
press "OK"
)");
  EXPECT_EQ(storedText(rec::ORDERS, 1, rec::ORD_PAID), "1000");
  EXPECT_EQ(storedText(rec::ORDERS, 1, rec::ORD_TOTAL), "1512.35");
  EXPECT_EQ(storedText(rec::ORDERS, 1, rec::ORD_BALANCE), "512.35");
}

// "Paid" takes an amount or refuses it: what is no amount, an exponent or more than the
// field shows beeps and the field shows again what it held, the balance unchanged; a paid
// amount whose balance would not show is refused with the balance's size, and the OK
// button cannot save the invoice with it.
TEST_F(InvoiceForm, PaidTakesAnAmountOrRefusesIt) {
  insert(R"(
type "1" into ORD:Q1
type "20" into ORD:P1
type "5" into ORD:PAID
expect ORD:BALANCE shows "     15.00"
type "abc" into ORD:PAID
expect beeps 1
expect ORD:PAID focused
expect ORD:PAID shows "      5.00"
type "-1e5" into ORD:PAID
expect beeps 2
expect ORD:PAID shows "      5.00"
type "9,999,999.99" into ORD:PAID
expect beeps 3
expect ORD:PAID shows "      5.00"
expect ORD:BALANCE shows "     15.00"
type "-999,999.99" into ORD:PAID
expect message "Amount Too Large" "The amount 1,000,019.99 is too large for this field.  The largest amount it can hold is 999,999.99."
answer Ok
expect ORD:PAID focused
expect ORD:BALANCE shows "     15.00"
press "OK"
expect message "Amount Too Large"
answer Ok
expect ORD:PAID focused
type "20" into ORD:PAID
expect ORD:BALANCE shows "      0.00"
press "OK"
)");
  EXPECT_EQ(storedText(rec::ORDERS, 1, rec::ORD_PAID), "20");
  EXPECT_EQ(storedText(rec::ORDERS, 1, rec::ORD_BALANCE), "0");
}

// The memo window edits the invoice's memo in place: it writes nothing itself, and a
// changed memo is a change the form asks about.
TEST_F(InvoiceForm, TheMemoIsSavedWithTheInvoice) {
  const int32_t at = addInvoice("1", "Ann");
  runProcedure("VORNA046", R"(
press "Open"
press "MEMO"
expect active "Invoice Memo This Will Print On Invoice"
type "Ship before Friday" into ?MemoText
press "Ok"
press "Cancel"
expect message "Update Cancelled" "Do you want to save the changes to this record?"
answer Yes
expect active "Browse Invoice Records"
press "Close"
)");
  auto f = stored(rec::ORDERS, at);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->rec.memo(rec::ORD_MEMO), "Ship before Friday");
}

// Deleting from the list asks first and never shows the form.
TEST_F(InvoiceForm, DeletingAsksAndNeverOpensTheForm) {
  addInvoice("1", "Ann");
  addInvoice("2", "Bob");
  runProcedure("VORNA046", R"(
press "Delete"
expect message "Confirm Delete"
answer Cancel
expect ?List rows 2
key Delete on ?List
answer Ok
expect ?List rows 1
expect ?List row 1 shows "Bob"
press "Close"
)");
  EXPECT_FALSE(said("open #3")) << transcript;
  EXPECT_EQ(column(rec::ORDERS, rec::ORD_FIRSTNAME), (std::vector<std::string>{"Bob"}));
}

// Each run of the list starts with no invoice tagged.
TEST_F(InvoiceForm, TheListClearsItsTagsWhenItOpens) {
  addInvoice("1", "Ann");
  addInvoice("2", "Bob");
  runProcedure("VORNA046", R"(
press "Tag"
expect ?List row 1 icons "1 0 0 0 0 0"
press "Close"
)");
  runProcedure("VORNA046", R"(
expect ?List row 1 icons "0 0 0 0 0 0"
press "Close"
)");
}

}  // namespace
