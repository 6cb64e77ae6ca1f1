// The check form as the posting list calls it: a new check numbered as it opens, a
// client copied from either picker, the payee looked up or picked, the amount, and the
// values a change must never lose.
#include <gtest/gtest.h>

#include "shell/browse.h"
#include "tests/checks/checks_fixture.h"
#include "tests/shell/other_station.h"

namespace testing_checks {
namespace {

class CheckForm : public ChecksTest {
 protected:
  // Calls the form as the posting list does: the buffer cleared for an insert, else the
  // check at `pointer` read under watch.
  int32_t form(const std::string& scenario, int32_t request, int32_t pointer = 0, std::function<void(int)> rested = {}) {
    int32_t answer = 0;
    const int rc = play(
        scenario,
        [&] {
          shell::ProcedureFiles files{&rec::CHECKS};
          files.open();
          rt::DataFile& f = shell::dataFile(rec::CHECKS);
          f.rec.clear();
          if (request != rt::RequestInsert) {
            f.watch();
            EXPECT_TRUE(f.getByPointer(pointer));
          }
          rt::ProcedureRequest = request;
          checks::VORNA007();
          answer = rt::ProcedureResponse;
        },
        std::move(rested));
    EXPECT_EQ(rc, 0) << transcript;
    return answer;
  }
  static std::string storedText(int32_t pointer, const rt::Field& field) {
    auto f = stored(rec::CHECKS, pointer);
    return f ? f->rec.getText(field) : "(gone)";
  }
  // The check with this id, as stored.
  static std::unique_ptr<rt::DataFile> checkWithId(int id) {
    auto f = std::make_unique<rt::DataFile>(rec::CHECKS);
    if (!f->open()) return nullptr;
    f->rec.setNumber(rec::CHE_CHECKID, rt::Decimal(id));
    return f->get(rec::CHE_KEYCHECKID) ? std::move(f) : nullptr;
  }
  static void addClients() {
    addClient({{"MAI:FIRSTNAME", "Ann"},           {"MAI:LASTNAME", "Abel"},
               {"MAI:CKECKNAME", "Ann Abel"},      {"MAI:ADDRESS", "1 Elm St"},
               {"MAI:CITY", "Denver"},             {"MAI:STATE", "CO"},
               {"MAI:ZIP", "80202"},               {"MAI:BANKNAME", "First Bank"},
               {"MAI:BANKADDRESS", "5 Main St"},   {"MAI:BANKCITYSTATEZIP", "Denver, CO 80202"},
               {"MAI:FEDNUMBER1", "12-3456/7890"}, {"MAI:TRANSIT", "123456789"},
               {"MAI:ACCOUNTNUMBER", "111222333"}, {"MAI:CHECKNUMBER", "1001"},
               {"MAI:CHECKMEMO", "Vitamins"},      {"MAI:MONTHLYAMOUNT", "50.00"},
               {"MAI:AMOUNT", "100.00"},           {"MAI:PAYTO", "Acme Supply"},
               {"MAI:HOMEPHONE", "(303)-555-0100"}, {"MAI:DRAFTDAY", "15"},
               {"MAI:TAB5", "12"},                 {"MAI:COMPANYNAME", "Abel Co"}});
    addClient({{"MAI:FIRSTNAME", "Bob"}, {"MAI:LASTNAME", "Baker"}, {"MAI:TRANSIT", "987654321"},
               {"MAI:ACCOUNTNUMBER", "999888777"}, {"MAI:BANKNAME", "Second Bank"}, {"MAI:DRAFTDAY", "0"},
               {"MAI:HOMEPHONE", "5551234"}});
  }
};

// A new check is numbered and added as the form opens, dated today and payable in U.S.
// funds, with the MICR symbols set.
TEST_F(CheckForm, ANewCheckIsNumberedDatedAndAddedAtOnce) {
  addCheck({{"CHE:CHECKID", "1"}});
  addCheck({{"CHE:CHECKID", "2"}});
  addCheck({{"CHE:CHECKID", "7"}});
  const int32_t answer = form(R"(
expect window "Enter Check Information"
expect "Date" shows "03/15/24"
expect "Funds Payable:" shows "Payable In U.S. Funds"
expect ?TransitSign shows "A"
expect ?OnUsSign shows "C"
type "Cy" into "First Name:"
press "OK"
expect no window "Enter Check Information"
)",
                              rt::RequestInsert);
  EXPECT_EQ(answer, rt::ResponseCompleted);
  auto f = checkWithId(8);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->rec.getText(rec::CHE_FIRSTNAME), "Cy");
  EXPECT_EQ(f->rec.getText(rec::CHE_FUNDS), "Payable In U.S. Funds");
  EXPECT_EQ(f->rec.getInt(rec::CHE_CHECKDATE), testDay());
  EXPECT_EQ(f->rec.getText(rec::CHE_CKSIGN) + f->rec.getText(rec::CHE_ANSIGN), "CA");
}

// Cancelled, the new check leaves nothing behind, and the next one takes its number.
TEST_F(CheckForm, ACancelledCheckLeavesNoRecord) {
  const int32_t answer = form(R"(
type "Cy" into "First Name:"
press "Cancel"
expect message "Update Cancelled"
answer No
)",
                              rt::RequestInsert);
  EXPECT_EQ(answer, rt::ResponseCancelled);
  EXPECT_TRUE(column(rec::CHECKS, rec::CHE_KEYCHECKID, rec::CHE_CHECKID).empty());
  form(R"(
type "Di" into "First Name:"
press "OK"
)",
       rt::RequestInsert);
  EXPECT_EQ(column(rec::CHECKS, rec::CHE_KEYCHECKID, rec::CHE_CHECKID), (std::vector<std::string>{"1"}));
}

struct ClientCase {
  const char* button;   // the picker's button on the form
  const char* picking;  // the lines that pick in the picker
  const char* first, *x1, *phone, *transit;
};

class CheckFromClient : public CheckForm, public testing::WithParamInterface<ClientCase> {};

// Either picker fills the check from one client: the whole record read again, never the
// fields of one with the bank data of another.
TEST_P(CheckFromClient, TakesEveryFieldFromOneClient) {
  const ClientCase& c = GetParam();
  addClients();
  form(std::string("press \"") + c.button + "\"\n" + c.picking + R"(
press "OK"
)",
       rt::RequestInsert);
  auto f = checkWithId(1);
  ASSERT_TRUE(f);
  const rt::Record& r = f->rec;
  EXPECT_EQ(r.getText(rec::CHE_FIRSTNAME), c.first);
  EXPECT_EQ(r.getText(rec::CHE_X1), c.x1);
  EXPECT_EQ(r.getText(rec::CHE_PHONE), c.phone);
  EXPECT_EQ(r.getText(rec::CHE_TRANSIT), c.transit);
  EXPECT_EQ(r.getText(rec::CHE_FUNDS), "Payable In U.S. Funds");
  EXPECT_EQ(r.getText(rec::CHE_CHECKID), "1");
}

INSTANTIATE_TEST_SUITE_P(
    Pickers, CheckFromClient,
    testing::Values(
        // Draft day 0; a home phone of 7 characters.
        ClientCase{"Select Client", "choose row \"Bob\" in ?List\npress \"Select\"", "Bob", "0", "5551234",
                   "987654321"},
        // Draft day 15; a home phone of 14 characters cut to 12; Close hands back the
        // highlighted client after the locator moved the list.
        ClientCase{"Select Client", "key a on ?List\npress \"Close\"", "Ann", "15", "(303)-555-01", "123456789"},
        // The draft clients list only Ann (Bob's draft day is 0); Close hands her back.
        ClientCase{"Post Monthly Draft", "expect ?List rows 1\npress \"Close\"", "Ann", "15", "(303)-555-01",
                   "123456789"}));

// The whole copy, and the amounts: the check shows the monthly amount to pay and the
// client's amount until OK makes the check pay exactly what "Amount" says.
TEST_F(CheckForm, TheClientsAmountsAndTheAmountPaid) {
  addClients();
  form(R"(
press "Select Client"
choose row "Ann" in ?List
press "Select"
expect "Amount" shows "    $50.00"
expect "Pay Exactly" shows "***$100.00"
press "OK"
)",
       rt::RequestInsert);
  auto f = checkWithId(1);
  ASSERT_TRUE(f);
  const rt::Record& r = f->rec;
  const std::vector<std::pair<const rt::Field*, const char*>> want = {
      {&rec::CHE_LASTNAME, "Abel"},          {&rec::CHE_CHECKNAME, "Ann Abel"},
      {&rec::CHE_ADDRESS, "1 Elm St"},       {&rec::CHE_CITY, "Denver"},
      {&rec::CHE_STATE, "CO"},               {&rec::CHE_ZIP, "80202"},
      {&rec::CHE_BANKNAME, "First Bank"},    {&rec::CHE_BANKADDRESS, "5 Main St"},
      {&rec::CHE_BANKCITYSTATEZIP, "Denver, CO 80202"}, {&rec::CHE_FEDNUMBER1, "12-3456/7890"},
      {&rec::CHE_ACCOUNTNUMBER, "111222333"}, {&rec::CHE_CHECKNUMBER, "1001"},
      {&rec::CHE_CHECKMEMO, "Vitamins"},     {&rec::CHE_PAYTO, "Acme Supply"},
      {&rec::CHE_X2, "12"},                  {&rec::CHE_COMPANYNAME, "Abel Co"},
      {&rec::CHE_MONTHLYAMOUNT, "50"},       {&rec::CHE_AMOUNT, "50"},
  };
  for (const auto& [field, text] : want) EXPECT_EQ(r.getText(*field), text) << field->label;
}

// A pick from an empty list hands nothing back: the check keeps what it has.
TEST_F(CheckForm, NothingIsCopiedFromAnEmptyPick) {
  addClient({{"MAI:FIRSTNAME", "Bob"}, {"MAI:DRAFTDAY", "0"}});
  form(R"(
type "Cy" into "First Name:"
press "Post Monthly Draft"
expect ?List rows 0
press "Close"
expect "First Name:" shows "Cy"
press "OK"
)",
       rt::RequestInsert);
  auto f = checkWithId(1);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->rec.getText(rec::CHE_FIRSTNAME), "Cy");
  EXPECT_EQ(f->rec.getText(rec::CHE_X1), "");
}

// Entering an empty pay-to opens the payee list: closed, it leaves the check as it was;
// a payee added there and selected fills the check with its name and address.
TEST_F(CheckForm, AnEmptyPayToOpensThePayeeList) {
  addPayee({{"PAY:PAYTO", "Avery"}});
  form(R"(
type "" into "Pay To The Order Of"
expect active "Select The Pay To"
expect "Select" visible
expect ?List row 1 shows "Avery"
press "Close"
expect active "Enter Check Information"
expect "Pay To The Order Of" shows ""
type "Cy" into "First Name:"
type "" into "Pay To The Order Of"
expect active "Select The Pay To"
press "Add"
expect active "Enter The Pay To Name For Check"
expect ?Caption shows "Record will be Added"
type "Baker Supply" into "Pay To:"
type "9 Oak St" into "Address:"
type "Reno, NV 89501" into "City State Zip:"
press "OK"
expect active "Select The Pay To"
expect ?List selected 2
expect ?List row 2 shows "Baker Supply"
press "Select"
expect active "Enter Check Information"
expect "Pay To The Order Of" shows "Baker Supply"
press "OK"
)",
       rt::RequestInsert);
  auto f = checkWithId(1);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->rec.getText(rec::CHE_PAYTO), "Baker Supply");
  EXPECT_EQ(f->rec.getText(rec::CHE_CKADDRESS), "9 Oak St");
  EXPECT_EQ(f->rec.getText(rec::CHE_CKCITYSTATEADDRESS), "Reno, NV 89501");
}

// A pay-to changed to another payee's name (case aside) opens no list; the check takes
// that payee's address and keeps the name as written. Passing through the pay-to of a
// check that still names its payee changes nothing, even where the check holds no address
// (a client's copy, an import): closing asks no question, and OK writes nothing.
TEST_F(CheckForm, APayeeFoundByNameGivesItsAddressOnlyWhenThePayToChanged) {
  addPayee({{"PAY:PAYTO", "Avery"}, {"PAY:ADDRESS", "1 Elm St"}, {"PAY:CITYSTATEZIP", "Troy, NY"}});
  addPayee({{"PAY:PAYTO", "Baker Supply"}, {"PAY:ADDRESS", "9 Oak St"}, {"PAY:CITYSTATEZIP", "Reno, NV"}});
  const int32_t p = addCheck({{"CHE:CHECKID", "3"}, {"CHE:PAYTO", "avery"}});
  EXPECT_EQ(form(R"(
focus "Pay To The Order Of"
focus "Memo"
focus "Pay To The Order Of"
expect no window "Select The Pay To"
press "Cancel"
expect no message
)",
                 rt::RequestChange, p),
            rt::ResponseCancelled);
  EXPECT_EQ(storedText(p, rec::CHE_CKADDRESS), "");

  const int32_t answer = form(R"(
type "baker supply" into "Pay To The Order Of"
focus "Memo"
focus "Pay To The Order Of"
expect no window "Select The Pay To"
press "OK"
)",
                              rt::RequestChange, p);
  EXPECT_EQ(answer, rt::ResponseCompleted);
  EXPECT_EQ(storedText(p, rec::CHE_PAYTO), "baker supply");
  EXPECT_EQ(storedText(p, rec::CHE_CKADDRESS), "9 Oak St");
  EXPECT_EQ(storedText(p, rec::CHE_CKCITYSTATEADDRESS), "Reno, NV");
}

// Typing the amount fills "Pay Exactly", which cannot be typed into.
TEST_F(CheckForm, TheAmountIsPaidExactly) {
  form(R"(
type "1234.5" into "Amount"
expect "Pay Exactly" shows "*$1,234.50"
expect "Amount" shows " $1,234.50"
press "OK"
)",
       rt::RequestInsert);
  auto f = checkWithId(1);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->rec.getText(rec::CHE_AMOUNT), "1234.5");
  EXPECT_EQ(f->rec.getText(rec::CHE_MONTHLYAMOUNT), "1234.5");
}

// Values a change must keep: an imported check's amount with no monthly amount, a fed
// number longer than its entry shows, drafts left wider than theirs.
TEST_F(CheckForm, AChangeKeepsWhatTheEntriesDoNotShow) {
  const std::string fed(25, '7');
  const int32_t p = addCheck({{"CHE:CHECKID", "3"},
                              {"CHE:AMOUNT", "100.00"},
                              {"CHE:FEDNUMBER1", fed},
                              {"CHE:X2", "1200"},
                              {"CHE:CHECKNAME", std::string(31, 'N')}});
  const int32_t answer = form(R"(
expect "Amount" shows "   $100.00"
expect "Pay Exactly" shows "***$100.00"
type "Renewal" into "Memo"
press "OK"
)",
                              rt::RequestChange, p);
  EXPECT_EQ(answer, rt::ResponseCompleted);
  EXPECT_EQ(storedText(p, rec::CHE_CHECKMEMO), "Renewal");
  EXPECT_EQ(storedText(p, rec::CHE_AMOUNT), "100");
  EXPECT_EQ(storedText(p, rec::CHE_MONTHLYAMOUNT), "100");
  EXPECT_EQ(storedText(p, rec::CHE_FEDNUMBER1), fed);
  EXPECT_EQ(storedText(p, rec::CHE_X2), "1200");
  EXPECT_EQ(storedText(p, rec::CHE_CHECKNAME), std::string(31, 'N'));
}

// Opened and left with OK, a check is not written at all, although the form set its MICR
// symbols and its monthly amount on opening.
TEST_F(CheckForm, OpeningAloneWritesNothing) {
  const int32_t p = addCheck({{"CHE:CHECKID", "3"}, {"CHE:AMOUNT", "100.00"}, {"CHE:X2", "1200"}});
  rt::DataFile watcher(rec::CHECKS);
  ASSERT_TRUE(watcher.open());
  watcher.watch();
  ASSERT_TRUE(watcher.getByPointer(p));
  EXPECT_EQ(form("press \"OK\"\n", rt::RequestChange, p), rt::ResponseCompleted);
  EXPECT_TRUE(watcher.put()) << "the form wrote a check the user did not change";
  EXPECT_EQ(storedText(p, rec::CHE_CKSIGN), "");
}

// Another station changed the check while it was open: OK shows that station's version
// and keeps the form open; OK again saves over it.
TEST_F(CheckForm, AChangeMadeElsewhereIsShown) {
  const int32_t p = addCheck({{"CHE:CHECKID", "3"}, {"CHE:FIRSTNAME", "Ann"}});
  const int32_t answer = form(R"(
type "Mine" into "Memo"
press "OK"
expect message "Update Operation Error" "This record was changed by another station."
answer Ok
expect active "Enter Check Information"
expect "First Name:" shows "Theirs"
expect "Memo" shows ""
type "Mine" into "Memo"
press "OK"
expect no window "Enter Check Information"
)",
                              rt::RequestChange, p, [p](int line) {
                                if (line != 2) return;
                                testing_shell::OtherStation other("change", rec::CHECKS, p, "CHE:FIRSTNAME", "Theirs");
                                EXPECT_EQ(other.finish(), 0);
                              });
  EXPECT_EQ(answer, rt::ResponseCompleted);
  EXPECT_EQ(storedText(p, rec::CHE_FIRSTNAME), "Theirs");
  EXPECT_EQ(storedText(p, rec::CHE_CHECKMEMO), "Mine");
}

// A delete asks first and never opens the form.
TEST_F(CheckForm, DeleteAsksFirst) {
  const int32_t p = addCheck({{"CHE:CHECKID", "3"}});
  EXPECT_EQ(form("expect message \"Confirm Delete\"\nanswer Cancel\n", rt::RequestDelete, p), rt::ResponseCancelled);
  EXPECT_TRUE(stored(rec::CHECKS, p));
  EXPECT_EQ(form("answer Ok\n", rt::RequestDelete, p), rt::ResponseCompleted);
  EXPECT_FALSE(stored(rec::CHECKS, p));
  EXPECT_FALSE(said("open #")) << transcript;
}

}  // namespace
}  // namespace testing_checks
