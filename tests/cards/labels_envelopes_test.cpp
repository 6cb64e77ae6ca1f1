// The shipping labels and the envelopes of the contacts tagged in the names list: the
// company pick that sets their return address, the nine-label sheet, and the envelope
// pages in the plain preview.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "invoices/invoices.h"
#include "runtime/report/printing.h"
#include "shell/procedures.h"
#include "shell/records/company.h"
#include "shell/records/mail.h"
#include "shell/records/tagfile.h"
#include "shell/return_address.h"
#include "shell/tagging.h"
#include "tests/cards/cards_fixture.h"
#include "tests/reports/keeping_sink.h"

namespace {

using rt::report::Page;
using testing_cards::addRecords;
using reports_test::KeepingSink;
using reports_test::kPrint;
using reports_test::where;

struct Addressee {
  std::string first, last, company, city, state, zip;
};

std::vector<int32_t> addContacts(const std::vector<Addressee>& contacts) {
  std::vector<std::function<void(rt::Record&)>> fills;
  for (const Addressee& c : contacts)
    fills.push_back([c](rt::Record& r) {
      r.setString(rec::MAI_FIRSTNAME, c.first);
      r.setString(rec::MAI_LASTNAME, c.last);
      r.setString(rec::MAI_COMPANYNAME, c.company);
      r.setString(rec::MAI_ADDRESS, "1 Main Street");
      r.setString(rec::MAI_CITY, c.city);
      r.setString(rec::MAI_STATE, c.state);
      r.setString(rec::MAI_ZIP, c.zip);
    });
  return addRecords(rec::MAIL, fills);
}

// Contacts "First01" ... in first-name order, added in the reverse order.
std::vector<int32_t> numberedContacts(int count) {
  std::vector<Addressee> contacts;
  for (int i = count; i >= 1; --i) {
    char n[12];
    std::snprintf(n, sizeof n, "%02d", i);
    contacts.push_back({std::string("First") + n, "Last", "Company", "Albany", "NY", "12207"});
  }
  return addContacts(contacts);
}

class LabelsAndEnvelopes : public testing_cards::CardsTest {
 protected:
  void SetUp() override {
    CardsTest::SetUp();
    invoices::registerProcedures();
    sink_ = std::make_shared<KeepingSink>();
    rt::report::setPageSink(sink_);
    shell::ClearReturnAddress();
  }
  void TearDown() override {
    rt::report::setPageSink(nullptr);
    shell::ClearReturnAddress();
    // The other tests of this program run without the invoices' company picks.
    for (const char* pick : {"VORNA102", "VORNA072"}) shell::unregisterProcedure(pick);
    CardsTest::TearDown();
  }
  // Tags `tagged`, then runs `procedure` with `request` under `scenario`; its response.
  int32_t run(const char* procedure, int32_t request, const std::vector<int32_t>& tagged,
              const std::string& scenario) {
    int32_t response = -1;
    EXPECT_EQ(play(scenario,
                   [&] {
                     for (int32_t p : tagged) shell::SetTag_(rec::NamesTagTable, p, "x");
                     rt::ProcedureRequest = request;
                     shell::findProcedure(procedure)();
                     response = rt::ProcedureResponse;
                   }),
              0)
        << transcript;
    return response;
  }
  std::shared_ptr<KeepingSink> sink_;
};

// A company picked in the labels' pick becomes the return address; ten tagged contacts
// give nine labels on the first sheet, three across and three down, and one on the next.
TEST_F(LabelsAndEnvelopes, PickedCompanyHeadsNineLabelsASheet) {
  addRecords(rec::COMPANY, {[](rt::Record& r) {
               r.setString(rec::COM_COMPANYNAME, "Acme Supply");
               r.setString(rec::COM_ADDRESS, "12 Main Street");
               r.setString(rec::COM_CITYSTATEZIP, "Springfield, IL 62701");
               r.setNumber(rec::COM_SALESTAX, rt::Decimal::read("0.065"));
             }});
  const auto p = numberedContacts(12);
  const std::vector<int32_t> tagged(p.begin() + 2, p.end());  // First01 ... First10
  EXPECT_EQ(run("VORNA102", rt::RequestSelect, tagged,
                std::string("expect window \"Select Company Name For Return Address\"\n"
                            "press \"Press Here After Selection\"\n") +
                    kPrint),
            rt::ResponseCompleted);
  EXPECT_EQ(shell::SalesTaxRate, rt::Decimal::read("0.065"));
  const auto pages = sink_->pages();
  ASSERT_EQ(pages.size(), 2u);
  for (int k = 0; k < 9; ++k) {
    char n[12];
    std::snprintf(n, sizeof n, "%02d", k + 1);
    EXPECT_EQ(where(pages[0], std::string("First") + n),
              std::pair(354 + 10 + 2594 * (k % 3) + 156, 500 + 10 + 3000 * (k / 3) + 1719))
        << n;
  }
  EXPECT_EQ(where(pages[1], "First10"), std::pair(354 + 10 + 156, 500 + 10 + 1719));
  EXPECT_TRUE(pages[1].findText("Acme Supply"));
  EXPECT_TRUE(pages[1].findText("Springfield, IL 62701"));
}

// Outside select mode the pick shows the companies but cannot pick.
TEST_F(LabelsAndEnvelopes, PickWithoutSelectRequestCannotPick) {
  EXPECT_EQ(run("VORNA072", rt::RequestNone, {},
                "expect \"Press Here After Selection\" disabled\npress \"Close\"\n"),
            rt::ResponseCancelled);
  EXPECT_TRUE(sink_->pages().empty());
}

// One envelope a page, 9.5 by 4.125 inches, the recipient block at 3365 from the band;
// the city line has ", " after the city and is cut at 30 characters. The pages print only
// when the user chooses "&Print" in the preview; "E&xit" prints nothing and still answers 1.
TEST_F(LabelsAndEnvelopes, EnvelopesPrintFromThePlainPreview) {
  const auto p = addContacts({{"Ann", "Adams", "Acme Tools", "Boston", "MA", "02108"},
                              {"Bob", "Smith", "", "Williamsburgh15", "NY", "11211-123456"}});
  shell::ReturnAddress.ReturnAddressName = "Acme Supply";
  EXPECT_EQ(run("VORNA073", rt::RequestNone, p, "wait 1s\nexpect window \"Report Preview\"\npress \"Exit\"\n"),
            rt::ResponseCompleted);
  EXPECT_TRUE(sink_->pages().empty());
  EXPECT_EQ(run("VORNA073", rt::RequestNone, p,
                "wait 1s\nexpect window \"Report Preview\"\nexpect window \"Generating Report\"\npress \"Print\"\n"),
            rt::ResponseCompleted);
  const auto pages = sink_->pages();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].width, 9500);
  EXPECT_EQ(pages[0].height, 4125);
  const int x = 500 + 10 + 3365, y = 250;
  EXPECT_EQ(where(pages[0], "Ann Adams"), std::pair(x, y + 1448));
  EXPECT_EQ(where(pages[0], "Acme Tools"), std::pair(x, y + 1292));
  EXPECT_EQ(where(pages[0], "Boston, MA 02108"), std::pair(x, y + 1760));
  EXPECT_EQ(where(pages[0], "Acme Supply"), std::pair(500 + 10 + 42, y + 31));
  EXPECT_EQ(where(pages[1], "Williamsburgh15, NY 11211-1234"), std::pair(x, y + 1760));
}

TEST_F(LabelsAndEnvelopes, NothingTaggedPrintsNothing) {
  addContacts({{"Ann", "Adams", "Acme Tools", "Boston", "MA", "02108"}});
  EXPECT_EQ(run("VORNA073", rt::RequestNone, {}, ""), rt::ResponseCancelled);
  EXPECT_EQ(run("VORNA103", rt::RequestNone, {}, "press \"Print Report\"\npress \"OK\"\n"), rt::ResponseCancelled);
  EXPECT_TRUE(sink_->pages().empty());
}

}  // namespace
