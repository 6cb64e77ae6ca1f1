// The draft clients: only clients with a draft day, in six orders, handed back whole.
#include <gtest/gtest.h>

#include "shell/browse.h"
#include "tests/checks/checks_fixture.h"

namespace testing_checks {
namespace {

class DraftClients : public ChecksTest {
 protected:
  void SetUp() override {
    ChecksTest::SetUp();
    struct Client {
      const char *first, *last, *day, *amount, *bank;
    };
    const Client clients[] = {
        {"Ann", "Zeller", "20", "75.00", "Ann's Bank"},   {"Bob", "Young", "5", "20.00", "Bob's Bank"},
        {"Cy", "Xavier", "0", "99.00", "Cy's Bank"},      {"Dee", "Walsh", "15", "10.00", "Dee's Bank"},
        {"Eve", "Vance", "-3", "5.00", "Eve's Bank"},     {"Fay", "Upton", "28", "300.00", "Fay's Bank"},
    };
    for (const Client& c : clients)
      addClient({{"MAI:FIRSTNAME", c.first},
                 {"MAI:LASTNAME", c.last},
                 {"MAI:DRAFTDAY", c.day},
                 {"MAI:MONTHLYAMOUNT", c.amount},
                 {"MAI:BANKNAME", c.bank},
                 {"MAI:NOTES3", std::string(c.first) + "'s notes"}});
  }
  struct Picked {
    int32_t response = 0;
    bool handedBack = false;
    std::string first, bank, notes;
  };
  Picked pick(const std::string& scenario, int32_t request = rt::RequestSelect) {
    Picked p;
    const int rc = play(scenario, [&] {
      shell::ProcedureFiles files{&rec::MAIL};
      files.open();
      shell::dataFile(rec::MAIL).rec.clear();
      rt::ProcedureRequest = request;
      checks::VORNA020();
      p.response = rt::ProcedureResponse;
      p.handedBack = shell::handedBack(rec::MAIL);
      const rt::Record& r = shell::dataFile(rec::MAIL).rec;
      p.first = r.getText(rec::MAI_FIRSTNAME);
      p.bank = r.getText(rec::MAI_BANKNAME);
      p.notes = r.memo(rec::MAI_NOTES3);
    });
    EXPECT_EQ(rc, 0) << transcript;
    return p;
  }
};

// No client with a draft day of 0 or below is listed, whatever the tab; "City Name"
// lists by draft day.
TEST_F(DraftClients, OnlyClientsWithADraftDay) {
  pick(R"(
expect status 1 "Browsing Records"
expect ?List rows 4
expect ?List row 1 shows "Bob"
expect ?List row 2 shows "Dee"
expect ?List row 3 shows "Ann"
expect ?List row 4 shows "Fay"
choose tab "Draft Amount"
expect ?List rows 4
expect ?List row 1 shows "Dee"
expect ?List row 4 shows "Fay"
choose tab "Last Name"
expect ?List rows 4
expect ?List row 1 shows "Upton"
choose tab "City Name"
expect ?List row 1 shows "Bob"
expect ?List row 2 shows "Dee"
expect ?List row 3 shows "Ann"
expect ?List row 4 shows "Fay"
press "Close"
)");
}

// Typed digits locate by draft day as a number; the entries act on a value other than
// zero; "City Name"'s entry locates nothing.
TEST_F(DraftClients, LocatorsReadNumbers) {
  pick(R"(
key 1 on ?List
expect ?List selected 1
key 5 on ?List
expect ?List selected 2
expect ?List row 2 shows "Dee"
key 1 on ?List
expect ?List selected 4
choose tab "Draft Amount"
type "70" into "Enter Draft Amount:"
expect ?List selected 3
expect ?List row 3 shows "Ann"
type "0" into "Enter Draft Amount:"
expect ?List selected 3
choose tab "City Name"
choose row 3 in ?List
type "Boston" into "Enter City Name:"
expect ?List selected 3
press "Close"
)");
}

// Close hands back the highlighted client whole: fields the list does not show and the
// memos come from the same record as the name. The Insert key opens nothing.
TEST_F(DraftClients, CloseHandsBackTheHighlightedClientWhole) {
  const Picked p = pick(R"(
choose row "Ann" in ?List
key Insert on ?List
expect active "Monthly Draft Information"
expect ?List rows 4
expect ?List selected 3
key 2 on ?List
key 8 on ?List
expect ?List selected 4
press "Close"
)");
  EXPECT_EQ(p.response, rt::ResponseCancelled);
  EXPECT_TRUE(p.handedBack);
  EXPECT_EQ(p.first, "Fay");
  EXPECT_EQ(p.bank, "Fay's Bank");
  EXPECT_EQ(p.notes, "Fay's notes");
}

// Select is there only for a caller that picks; a double click picks.
TEST_F(DraftClients, SelectOnlyWhenPicking) {
  Picked p = pick(R"(
expect "Select" disabled
double-click ?List
press "Close"
)",
                  rt::RequestNone);
  EXPECT_FALSE(p.handedBack);
  p = pick(R"(
choose row "Dee" in ?List
double-click ?List
)");
  EXPECT_EQ(p.response, rt::ResponseCompleted);
  EXPECT_EQ(p.first, "Dee");
  EXPECT_EQ(p.bank, "Dee's Bank");
}

}  // namespace
}  // namespace testing_checks
