// The payee list, as a picker and as the place where payees are kept, and its form.
#include <gtest/gtest.h>

#include "shell/browse.h"
#include "shell/payee_lookup.h"
#include "shell/procedures.h"
#include "tests/checks/checks_fixture.h"

namespace testing_checks {
namespace {

class Payees : public ChecksTest {
 protected:
  void addPayees(std::initializer_list<const char*> names) {
    for (const char* name : names) addPayee({{"PAY:PAYTO", name}});
  }
  // Runs the list as the check form does (the name to look for in the buffer) or as a
  // maintenance list; what it handed back.
  struct Picked {
    int32_t response = 0;
    bool handedBack = false;
    std::string name;
  };
  Picked pick(const std::string& scenario, int32_t request, const std::string& name = "") {
    Picked p;
    const int rc = play(scenario, [&] {
      shell::ProcedureFiles files{&rec::PAYEE};
      files.open();
      rt::Record& r = shell::dataFile(rec::PAYEE).rec;
      r.clear();
      r.setString(rec::PAY_PAYTO, name);
      rt::ProcedureRequest = request;
      checks::VORNA009();
      p.response = rt::ProcedureResponse;
      p.handedBack = shell::handedBack(rec::PAYEE);
      p.name = r.getText(rec::PAY_PAYTO);
    });
    EXPECT_EQ(rc, 0) << transcript;
    return p;
  }
};

// A letter walks through the payees that start with it and comes round again.
TEST_F(Payees, ALetterStepsThroughItsPayees) {
  addPayees({"Carter", "Brown", "Avery", "Baker"});
  const Picked p = pick(R"(
expect status 1 "Browsing Records"
expect ?List tip "Click On Selection And Press Select"
expect ?List selected 1
expect ?List row 1 shows "Avery"
key b on ?List
expect ?List selected 2
key B on ?List
expect ?List selected 3
expect ?List row 3 shows "Brown"
key b on ?List
expect ?List selected 2
expect ?List row 2 shows "Baker"
press "Select"
)",
                        rt::RequestSelect);
  EXPECT_EQ(p.response, rt::ResponseCompleted);
  EXPECT_TRUE(p.handedBack);
  EXPECT_EQ(p.name, "Baker");
}

// Close hands the highlighted payee back too, with answer 2, which callers do not take.
TEST_F(Payees, CloseHandsBackWithTheCancelledAnswer) {
  addPayees({"Avery", "Baker"});
  const Picked p = pick(R"(
expect ?List selected 2
press "Close"
)",
                        rt::RequestSelect, "Baker");
  EXPECT_EQ(p.response, rt::ResponseCancelled);
  EXPECT_TRUE(p.handedBack);
  EXPECT_EQ(p.name, "Baker");
}

// On an empty list Select still answers 1, but hands nothing back for a caller to take.
TEST_F(Payees, AnEmptyListHandsNothingBack) {
  const Picked p = pick(R"(
expect ?List rows 0
right-click ?List
choose nothing
press "Select"
)",
                        rt::RequestSelect, "Nobody");
  EXPECT_TRUE(said(R"(popup "Add | ~Open | ~&Delete | - | ~&Select")")) << transcript;
  EXPECT_EQ(p.response, rt::ResponseCompleted);
  EXPECT_FALSE(p.handedBack);
}

// Without request 4 there is no Select: a double click opens the payee's form, where it
// can be changed.
TEST_F(Payees, WithoutTheSelectRequestADoubleClickOpensTheForm) {
  addPayees({"Avery", "Baker"});
  const Picked p = pick(R"(
expect "Select" hidden
choose row "Baker" in ?List
double-click ?List
expect active "Enter The Pay To Name For Check"
expect ?Caption shows "Record will be Changed"
expect "Pay To:" shows "Baker"
type "Bakers Dozen" into "Pay To:"
press "OK"
expect active "Select The Pay To"
expect ?List row 2 shows "Bakers Dozen"
right-click ?List
choose nothing
press "Close"
)",
                        rt::RequestNone);
  EXPECT_TRUE(said(R"(popup "Add | Open | &Delete | - | ~&Select")")) << transcript;
  EXPECT_FALSE(p.handedBack);
  EXPECT_EQ(column(rec::PAYEE, rec::PAY_KEYPAYTO, rec::PAY_PAYTO), (std::vector<std::string>{"Avery", "Bakers Dozen"}));
}

// Names need not be unique; a payee goes only after the user confirms.
TEST_F(Payees, TwoPayeesMayShareANameAndDeleteAsks) {
  addPayees({"Avery"});
  pick(R"(
press "Add"
type "Avery" into "Pay To:"
type "2 Pine St" into "Address:"
press "OK"
expect ?List rows 2
expect ?List row 1 shows "Avery"
expect ?List row 2 shows "Avery"
key Delete on ?List
expect message "Confirm Delete"
answer Cancel
expect ?List rows 2
press "Delete"
answer Ok
expect ?List rows 1
press "Close"
)",
       rt::RequestNone);
  EXPECT_EQ(column(rec::PAYEE, rec::PAY_KEYPAYTO, rec::PAY_PAYTO).size(), 1u);
}

// Leaving a changed payee asks whether to save it.
TEST_F(Payees, LeavingAChangedPayeeAsks) {
  addPayees({"Avery"});
  pick(R"(
press "Open"
type "Avery Inc" into "Pay To:"
press "Cancel"
expect message "Update Cancelled" "Do you want to save the changes to this record?"
answer Cancel
expect active "Enter The Pay To Name For Check"
close
answer Yes
expect active "Select The Pay To"
expect ?List row 1 shows "Avery Inc"
press "Close"
)",
       rt::RequestNone);
}

// The pay-to look-up the contact window, the check form and a client's check data share:
// a known name (letter case aside) opens nothing; an unknown one opens the picker, and
// only a payee it hands back with "Select" counts as picked.
TEST_F(Payees, ThePayToLookUpOffersThePickerForAnUnknownName) {
  const struct {
    const char* name;
    bool payees;
    const char* typed;
    const char* scenario;
    shell::PayeeFound found;
    const char* buffer;  // the PAYEE buffer's name afterwards, when found or picked
  } cases[] = {
      {"OtherCase", true, "baker", "expect no window \"Select The Pay To\"\n", shell::PayeeFound::InFile, "Baker"},
      {"Picked", true, "Nobody", "choose row \"Baker\" in ?List\npress \"Select\"\n", shell::PayeeFound::Picked, "Baker"},
      {"Closed", true, "Nobody", "press \"Close\"\n", shell::PayeeFound::None, ""},
      {"EmptyList", false, "Nobody", "press \"Select\"\n", shell::PayeeFound::None, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove("PAYEE.KVD");
    if (c.payees) addPayees({"Avery", "Baker"});
    shell::PayeeFound found{};
    std::string buffer;
    const int rc = play(c.scenario, [&] {
      shell::ProcedureFiles files{&rec::PAYEE};
      files.open();
      found = shell::lookUpPayee(c.typed, [](shell::ProcedureFn fn, int32_t request) {
        rt::ProcedureRequest = request;
        fn();
        return rt::ProcedureResponse;
      });
      buffer = shell::dataFile(rec::PAYEE).rec.getText(rec::PAY_PAYTO);
    });
    EXPECT_EQ(rc, 0) << transcript;
    EXPECT_EQ(found, c.found);
    if (found != shell::PayeeFound::None) {
      EXPECT_EQ(buffer, c.buffer);
    }
  }
}

// The contact window with the real picker: a payee picked for an unknown pay-to replaces
// it, a change the close box asks about.
TEST_F(Payees, TheContactWindowTakesThePayeePickedForAnUnknownPayTo) {
  addPayees({"Avery", "Baker"});
  const int32_t p = addClient({{"MAI:FIRSTNAME", "Ann"}, {"MAI:PAYTO", "Nobody"}});
  std::string payTo;
  const int rc = play(R"(
press ?NameTab
focus "Pay To:"
expect active "Select The Pay To"
choose row "Baker" in ?List
press "Select"
expect "Pay To:" shows "Baker"
close
expect message "Update Cancelled" "Are you sure you want to cancel?"
answer Yes
)",
                      [&] {
                        shell::ProcedureFiles files{&rec::MAIL};
                        files.open();
                        ASSERT_TRUE(shell::dataFile(rec::MAIL).getByPointer(p));
                        rt::ProcedureRequest = rt::RequestChange;
                        shell::findProcedure("VORNA066")();
                        payTo = shell::dataFile(rec::MAIL).rec.getText(rec::MAI_PAYTO);
                      });
  EXPECT_EQ(rc, 0) << transcript;
  EXPECT_EQ(payTo, "Baker");
}

}  // namespace
}  // namespace testing_checks
