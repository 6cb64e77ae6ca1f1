// A client's check data, opened from the contact form: it edits the form's MAIL buffer,
// which the contact form then saves or drops; Enter walks the fields; the pay-to name is
// checked against the payees; the monthly amount is also the check amount.
#include <gtest/gtest.h>

#include "shell/procedures.h"
#include "tests/checks/checks_fixture.h"

namespace testing_checks {
namespace {

class ClientCheckData : public ChecksTest {
 protected:
  // The contact form changing the client at `pointer`, as the names list calls it.
  void contactForm(const std::string& scenario, int32_t pointer) {
    const int rc = play("today 2024-03-15\n" + scenario, [&] {
      shell::ProcedureFiles files{&rec::MAIL};
      files.open();
      rt::DataFile& mail = shell::dataFile(rec::MAIL);
      mail.watch();
      EXPECT_TRUE(mail.getByPointer(pointer));
      rt::ProcedureRequest = rt::RequestChange;
      shell::findProcedure("VORNA003")();
    });
    EXPECT_EQ(rc, 0) << transcript;
  }
  std::string storedText(int32_t pointer, const rt::Field& field) {
    auto f = stored(rec::MAIL, pointer);
    return f ? f->rec.getText(field) : "(gone)";
  }
};

// What is typed reaches the file only through the contact form's OK: Enter moves from
// field to field and presses OK; the monthly amount becomes the check amount; a draft
// day and a number of drafts are taken as typed.
TEST_F(ClientCheckData, EditsTheContactsBufferWhichTheContactFormSaves) {
  const int32_t p = addClient({{"MAI:FIRSTNAME", "Ann"}, {"MAI:CKECKNAME", "A. Lee"}});
  contactForm(R"(
press "Enter Basic Check Information"
expect ?CheckName focused
expect ?CheckName tip "Enter Name As It Appears On Check Here"
type "Ann Lee" into ?CheckName
key Enter
expect ?Address focused
type "12 Oak St" into ?Address
key Enter
expect ?City focused
type "125.50" into ?MonthlyAmount
type "45" into ?DraftDay
type "every" into ?Drafts
type "123456789" into ?Transit
focus ?OK
key Enter
expect ?FirstName shows "Ann"
press "OK"
)",
              p);
  auto f = stored(rec::MAIL, p);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->rec.getText(rec::MAI_CKECKNAME), "Ann Lee");
  EXPECT_EQ(f->rec.getText(rec::MAI_ADDRESS), "12 Oak St");
  EXPECT_EQ(f->rec.getText(rec::MAI_TRANSIT), "123456789");
  EXPECT_EQ(f->rec.getDecimal(rec::MAI_MONTHLYAMOUNT).plain(), "125.5");
  EXPECT_EQ(f->rec.getDecimal(rec::MAI_AMOUNT).plain(), "125.5");
  EXPECT_EQ(f->rec.getText(rec::MAI_DRAFTDAY), "45");
  EXPECT_EQ(f->rec.getText(rec::MAI_TAB5), "every");
}

TEST_F(ClientCheckData, CancellingTheContactFormDropsTheEdits) {
  const int32_t p = addClient({{"MAI:FIRSTNAME", "Ann"}, {"MAI:CKECKNAME", "A. Lee"}});
  contactForm(R"(
press "Enter Basic Check Information"
type "Somebody Else" into ?CheckName
type "99.00" into ?MonthlyAmount
close
press "Cancel"
answer Yes
)",
              p);
  EXPECT_EQ(storedText(p, rec::MAI_CKECKNAME), "A. Lee");
  EXPECT_EQ(stored(rec::MAIL, p)->rec.getDecimal(rec::MAI_AMOUNT).plain(), "0");
}

// Entering "Pay To:" checks the name against the payees, letter case aside; only an
// unknown name opens the payee picker, and only a payee picked there replaces it.
TEST_F(ClientCheckData, PayToIsCheckedAgainstThePayees) {
  struct Case {
    const char* payTo;
    const char* inPicker;  // nullptr: the picker must not open
    const char* left;
  } cases[] = {
      {"acme supply", nullptr, "acme supply"},
      {"Nobody", "choose row \"Zeta Bank\" in ?List\npress \"Select\"\n", "Zeta Bank"},
      {"Nobody", "press \"Close\"\n", "Nobody"},
  };
  addPayee({{"PAY:PAYTO", "Acme Supply"}});
  addPayee({{"PAY:PAYTO", "Zeta Bank"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payTo);
    const int32_t p = addClient({{"MAI:FIRSTNAME", "Ann"}, {"MAI:PAYTO", c.payTo}});
    std::string steps = "press \"Enter Basic Check Information\"\nfocus ?PayTo\n";
    steps += c.inPicker ? "expect active \"Select The Pay To\"\n" + std::string(c.inPicker)
                        : "expect no window \"Select The Pay To\"\n";
    steps += "expect ?PayTo shows \"" + std::string(c.left) + "\"\npress ?OK\npress \"OK\"\n";
    contactForm(steps, p);
    EXPECT_EQ(storedText(p, rec::MAI_PAYTO), c.left);
  }
}

}  // namespace
}  // namespace testing_checks
