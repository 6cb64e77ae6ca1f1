// The company pick and the company file: the return address and rate a pick sets, the
// pick's buttons, keys and pop-up menu, and the company form's refusal of a rate typed as
// a percentage.
#include <gtest/gtest.h>

#include "invoices_fixture.h"
#include "runtime/value/text.h"
#include "shell/records/company.h"

namespace {

using namespace testing_invoices;
using shell::ReturnAddress;
using shell::SalesTaxRate;

std::string clipped(const std::string& s) { return std::string(rt::clip(s)); }

class CompanyPick : public InvoicesTest {
 protected:
  void addCompanies() {
    add(rec::COMPANY, {{"COM:COMPANYNAME", "Zephyr Goods"}, {"COM:ADDRESS", "1 Wind Way"},
                       {"COM:CITYSTATEZIP", "Gale, KS 67001"}, {"COM:SALESTAX", "0.05"}});
    add(rec::COMPANY, {{"COM:COMPANYNAME", "Acme Supply"}, {"COM:ADDRESS", "12 Main Street"},
                       {"COM:CITYSTATEZIP", "Springfield, IL 62701"}, {"COM:PHONE", "2175551234"},
                       {"COM:FAX", "2175559876"}, {"COM:SALESTAX", "0.065"}});
  }
};

// Picked: the highlighted company's address and rate, phone and fax as plain digits
// (none gives "0"); the invoice list follows and the pick answers 1. The companies stand
// in the file's own order, not by name.
TEST_F(CompanyPick, ThePickedCompanyBecomesTheReturnAddress) {
  addCompanies();
  const int32_t response = runProcedure("VORNA063", R"(
expect ?List row 1 shows "Zephyr Goods"
expect ?List row 2 shows "Acme Supply"
choose row 2 in ?List
press "Press Here After Selection"
expect active "Browse Invoice Records"
press "Close"
expect no window "Select Company Name For Return Address"
)",
                                        rt::RequestSelect);
  EXPECT_EQ(response, rt::ResponseCompleted);
  EXPECT_EQ(ReturnAddress.ReturnAddressName, rt::padTo("Acme Supply", 30));
  EXPECT_EQ(ReturnAddress.ReturnAddressStreet, rt::padTo("12 Main Street", 30));
  EXPECT_EQ(ReturnAddress.ReturnAddressCityStateZip, rt::padTo("Springfield, IL 62701", 30));
  EXPECT_EQ(ReturnAddress.ReturnAddressPhone, rt::padTo("2175551234", 20));
  EXPECT_EQ(ReturnAddress.ReturnAddressFax, rt::padTo("2175559876", 20));
  EXPECT_EQ(SalesTaxRate, rt::Decimal::read("0.065"));

  ASSERT_EQ(runProcedure("VORNA063", "double-click ?List\npress \"Close\"", rt::RequestSelect), rt::ResponseCompleted);
  EXPECT_EQ(clipped(ReturnAddress.ReturnAddressName), "Zephyr Goods");
  EXPECT_EQ(ReturnAddress.ReturnAddressPhone, rt::padTo("0", 20));
  EXPECT_EQ(SalesTaxRate, rt::Decimal::read("0.05"));
}

// The select button merely taking the focus sets the return address; "Close" then leaves
// it so. Without the focus on it, "Close" changes nothing.
TEST_F(CompanyPick, TabbingOntoTheSelectButtonAlreadySetsTheAddress) {
  addCompanies();
  EXPECT_EQ(runProcedure("VORNA063", "press \"Close\"", rt::RequestSelect), rt::ResponseCancelled);
  EXPECT_EQ(clipped(ReturnAddress.ReturnAddressName), "");
  const int32_t response = runProcedure("VORNA063", R"(
key Down on ?List
key Tab
expect ?SelectButton focused
press "Close"
)",
                                        rt::RequestSelect);
  EXPECT_EQ(response, rt::ResponseCancelled);
  EXPECT_EQ(clipped(ReturnAddress.ReturnAddressName), "Acme Supply");
  EXPECT_EQ(SalesTaxRate, rt::Decimal::read("0.065"));
  EXPECT_FALSE(said("Browse Invoice Records")) << transcript;
}

// With no company the pick still leads on: a blank address, "0" for phone and fax, no tax.
TEST_F(CompanyPick, AnEmptyFileGivesABlankAddressAndStillLeadsOn) {
  shell::SalesTaxRate = rt::Decimal::read("0.07");
  const int32_t response = runProcedure("VORNA063", R"(
expect ?List rows 0
expect "Delete" disabled
expect "Open" enabled
right-click ?List
choose nothing
press "Open"
expect no window "Enter Your Company Name"
press "Press Here After Selection"
expect active "Browse Invoice Records"
press "Close"
)",
                                        rt::RequestSelect);
  EXPECT_EQ(response, rt::ResponseCompleted);
  EXPECT_TRUE(said(R"(popup "~&Delete | - | ~&Press Here After Selection")")) << transcript;
  EXPECT_EQ(ReturnAddress.ReturnAddressName, std::string(30, ' '));
  EXPECT_EQ(ReturnAddress.ReturnAddressFax, rt::padTo("0", 20));
  EXPECT_TRUE(SalesTaxRate.isZero());
}

// Called without request 4 the pick can only be browsed: its select button, double click
// and pop-up item do nothing.
TEST_F(CompanyPick, WithoutSelectModeNothingIsPicked) {
  addCompanies();
  const int32_t response = runProcedure("VORNA063", R"(
expect "Press Here After Selection" disabled
double-click ?List
right-click ?List
choose nothing
press "Close"
)");
  EXPECT_EQ(response, rt::ResponseCancelled);
  EXPECT_TRUE(said(R"(popup "&Delete | - | ~&Press Here After Selection")")) << transcript;
  EXPECT_FALSE(said("Browse Invoice Records")) << transcript;
  EXPECT_EQ(clipped(ReturnAddress.ReturnAddressName), "");
}

// "Open" and "&Delete" work through the company form on the highlighted company; "Add"
// runs the company list, after which the pick closes with 2.
TEST_F(CompanyPick, OpenDeleteAndAddGoThroughTheCompanyFile) {
  addCompanies();
  const int32_t response = runProcedure("VORNA063", R"(
choose row 2 in ?List
press "Open"
expect active "Enter Your Company Name"
expect COM:COMPANYNAME shows "Acme Supply"
type "Acme Supply Co." into COM:COMPANYNAME
press "OK"
expect active "Select Company Name For Return Address"
expect ?List row 2 shows "Acme Supply Co."
choose row 1 in ?List
key Delete on ?List
expect message "Confirm Delete"
answer Ok
expect ?List rows 1
expect ?List row 1 shows "Acme Supply Co."
press "Add"
expect active "Add Your Company Name"
press "Close"
expect no window "Select Company Name For Return Address"
)",
                                        rt::RequestSelect);
  EXPECT_EQ(response, rt::ResponseCancelled);
  EXPECT_EQ(column(rec::COMPANY, rec::COM_COMPANYNAME), (std::vector<std::string>{"Acme Supply Co."}));
}

// A rate is a fraction: 6.5 for 6.5 % (a tax of 650 %) is refused with the hint and the
// rate entry selected, so the form cannot save it; a negative rate the entry itself
// refuses (its picture has no sign); a fraction below 1 is taken.
TEST_F(CompanyPick, TheCompanyFormRefusesARateThatIsNoFraction) {
  enum class Rate { Taken, Hinted, NoSign };
  struct Case {
    const char* rate;
    Rate outcome;
  };
  for (const Case c : {Case{"6.5", Rate::Hinted}, Case{"1", Rate::Hinted}, Case{"-0.01", Rate::NoSign},
                       Case{"0.99999", Rate::Taken}, Case{"0.065", Rate::Taken}, Case{"0", Rate::Taken}}) {
    SCOPED_TRACE(c.rate);
    std::filesystem::remove("COMPANY.KVD");
    std::string scenario = std::string(R"(
type "Acme Supply" into COM:COMPANYNAME
type ")") + c.rate + R"(" into COM:SALESTAX
)";
    if (c.outcome == Rate::Hinted)
      scenario += R"(expect message "Sales Tax Rate" "The sales tax rate is a fraction of 1:  6.5% Should Be Entered  0.06500"
answer Ok
expect ?RateEntry focused
press "OK"
expect message "Sales Tax Rate"
answer Ok
)";
    if (c.outcome == Rate::NoSign) scenario += "expect beeps 1\nexpect COM:SALESTAX shows \"0.00000\"\n";
    if (c.outcome == Rate::Taken) {
      scenario += "press \"OK\"\n";
    } else {
      scenario += R"(expect ?RateEntry focused
press "Cancel"
expect message "Update Cancelled"
answer No
)";
    }
    const bool refused = c.outcome != Rate::Taken;
    const int32_t response = runProcedure("VORNA064", scenario, rt::RequestInsert);
    EXPECT_EQ(response, refused ? rt::ResponseCancelled : rt::ResponseCompleted);
    EXPECT_EQ(column(rec::COMPANY, rec::COM_COMPANYNAME).size(), refused ? 0u : 1u);
  }
}

}  // namespace
