// The sponsor picker: "Select" leaves the highlighted member's level, id and name in the
// picked-sponsor globals for the contact form; it keeps the highlighted member across
// tabs, lists the members in the order they were added on "ID Number", and picks nothing
// from an empty list.
#include <gtest/gtest.h>

#include "contacts/picked_sponsor.h"
#include "runtime/value/text.h"
#include "shell/procedures.h"
#include "shell/records/plf.h"
#include "tests/contacts/downline_fixture.h"

namespace testing_contacts {
namespace {

struct Pick {
  std::string level, id, name;
  bool operator==(const Pick&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Pick& p) { return o << p.level << "|" << p.id << "|" << p.name; }

class SponsorPicker : public DownlineTest {
 protected:
  void SetUp() override {
    DownlineTest::SetUp();
    rt::DataFile plf(rec::PLF);
    ASSERT_TRUE(plf.create());
    contacts::setPickedSponsor("7", "EARLIER", "Earlier Pick");
  }
  static Pick picked() {
    return {std::string(rt::clip(contacts::PickedSponsorLevel)), std::string(rt::clip(contacts::PickedSponsorId)),
            std::string(rt::clip(contacts::PickedSponsorName))};
  }
  // The picker as the panel starts it: no request, and its answer is 2 whatever happens.
  Pick pick(const std::string& scenario, std::function<void()> after = {}) {
    EXPECT_EQ(play(scenario,
                   [&] {
                     shell::findProcedure("VORNA161")();
                     EXPECT_EQ(rt::ProcedureResponse, rt::ResponseCancelled);
                     if (after) after();
                   }),
              0)
        << transcript;
    return picked();
  }
};

const char* const kSelect = "choose tab \"Press Here Then Press Select\"\npress \"Select\"\nexpect no window \"Browse the Sponsor File\"\n";

TEST_F(SponsorPicker, SelectLeavesLevelIdAndNameForTheContactForm) {
  struct Case {
    std::string first, last, id;
    int level;
    Pick wanted;
  };
  const Case cases[] = {
      {"ABC", "DEF", "A100", 2, {"2", "A100", "ABC DEF"}},
      // A name line of 23 characters is cut to 20.
      {"ABCDEFGHIJ", "KLMNOPQRSTUV", "B200", 4, {"4", "B200", "ABCDEFGHIJ KLMNOPQRS"}},
      {"Neg", "Level", "ABCDEFGHIJKLMNO", -1, {"-1", "ABCDEFGHIJKLMNO", "Neg Level"}},
  };
  for (const Case& c : cases) {
    std::filesystem::remove("MAIL.KVD");
    member(c.first, c.last, c.id, "", c.level);
    EXPECT_EQ(pick(std::string("choose row \"") + c.first + "\" in ?List\n" + kSelect), c.wanted) << c.first;
  }
}

// The whole way: picked in the picker, taken over by "..." in a new contact's form.
TEST_F(SponsorPicker, ANewContactTakesThePickedSponsorOver) {
  member("Zoe", "Young", "Z1", "", 5);
  member("ABC", "DEF", "A100", "", 2);
  std::string scenario = std::string("choose row \"ABC\" in ?List\n") + kSelect +
                         "type \"Newton\" into ?FirstName\npress \"...\"\npress \"OK\"\n";
  pick(scenario, [] {
    shell::ProcedureFiles files{&rec::MAIL};
    files.open();
    shell::dataFile(rec::MAIL).rec.clear();
    rt::ProcedureRequest = rt::RequestInsert;
    shell::findProcedure("VORNA003")();
  });
  rt::DataFile f(rec::MAIL);
  ASSERT_TRUE(f.open());
  ASSERT_TRUE(f.getByPointer(3));
  EXPECT_EQ(f.rec.getText(rec::MAI_FIRSTNAME), "Newton");
  EXPECT_EQ(f.rec.getText(rec::MAI_LEVEL), "3");
  EXPECT_EQ(f.rec.getText(rec::MAI_SPONSORID), "A100");
  EXPECT_EQ(f.rec.getText(rec::MAI_SPONSOR), "ABC DEF");
}

// Two members of one first name: the one highlighted on "Last Name" is still the one
// picked after switching to the tab of "Select", which orders by first name.
TEST_F(SponsorPicker, ChangingTabsKeepsTheHighlightedMember) {
  member("Ann", "Zeller", "Z1", "", 3);
  member("Ann", "Adams", "X1", "", 2);
  member("Bea", "Moss", "M1", "", 2);
  EXPECT_EQ(pick("choose tab \"Last Name\"\nexpect ?List row 3 shows \"Zeller\"\nchoose row 3 in ?List\n" +
                 std::string(kSelect)),
            (Pick{"3", "Z1", "Ann Zeller"}));
}

// "ID Number" lists the members in the order they were added; typing there does not move
// the list and accepting its entry does nothing.
TEST_F(SponsorPicker, TheIdNumberTabListsTheOrderOfAdding) {
  member("Cal", "Cross", "C9", "", 1);
  member("Abe", "Ames", "A9", "", 1);
  member("Bo", "Best", "B9", "", 1);
  const Pick p = pick(R"(
expect ?List row 1 shows "Abe"
choose tab "ID Number"
expect ?List row 1 shows "Cal"
expect ?List row 2 shows "Abe"
expect ?List row 3 shows "Bo"
choose row 2 in ?List
expect ?IdNumberEntry shows "A9"
key B on ?List
expect ?List selected 2
type "ZZZ" into ?IdNumberEntry
expect ?List selected 2
expect ?List row 1 shows "Cal"
choose tab "Press Here Then Press Select"
press "Select"
)");
  EXPECT_EQ(p, (Pick{"1", "A9", "Abe Ames"}));
}

// Nothing can be picked from an empty list: the earlier pick stays.
TEST_F(SponsorPicker, AnEmptyListPicksNothing) {
  EXPECT_EQ(pick(R"(
expect ?List rows 0
choose tab "Press Here Then Press Select"
expect "Select" disabled
close
)"),
            (Pick{"7", "EARLIER", "Earlier Pick"}));
}

}  // namespace
}  // namespace testing_contacts
