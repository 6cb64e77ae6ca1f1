// The names list as the main menu calls it, with another station (a second process)
// changing the names file while the list stands open: what the list shows after it
// regains the focus.
#include <gtest/gtest.h>

#include "runtime/window/procedure_state.h"
#include "shell/procedures.h"
#include "shell/records/plf.h"
#include "tests/contacts/contacts_fixture.h"
#include "tests/shell/other_station.h"

namespace testing_contacts {
namespace {

class NamesHub : public ContactsTest {
 protected:
  void SetUp() override {
    ContactsTest::SetUp();
    rt::DataFile plf(rec::PLF);
    ASSERT_TRUE(plf.create());
  }
  // Runs the list against the scenario; `atRest` runs outside the program, as another
  // station would, when the program rests for the `when`-th time.
  void hub(const std::string& scenario, int when, std::function<void()> atRest) {
    rt::ScenarioOptions options;
    int rests = 0;
    options.rested = [&] {
      if (++rests == when) atRest();
    };
    const int rc = play("today 2024-03-15\n" + scenario, [] {
      rt::ProcedureRequest = rt::RequestNone;
      shell::findProcedure("VORNA001")();
    }, options);
    EXPECT_EQ(rc, 0) << transcript;
  }
};

TEST_F(NamesHub, AContactAnotherStationChangedShowsWhenTheListRegainsTheFocus) {
  const int32_t ann = addContact({{"MAI:FIRSTNAME", "Ann"}, {"MAI:CITY", "Boston"}});
  addContact({{"MAI:FIRSTNAME", "Bob"}, {"MAI:CITY", "Denver"}});
  hub(R"(
expect ?List row 1 shows "Boston"
expect ?List row 1 shows "Boston"
press "Phone Numbers"
press "Close" in window "Dial Phone Numbers"
expect ?List row 1 shows "Albany"
expect ?List selected 1
press "Close"
)",
      2, [ann] { EXPECT_EQ(testing_shell::OtherStation("change", rec::MAIL, ann, "MAI:CITY", "Albany").finish(), 0); });
}

// Among equal last names the rebuild starts at the highlighted contact itself, not at the
// first of its name: the same contact stays highlighted, and Open would open it.
TEST_F(NamesHub, TheRebuildKeepsTheSameOfTwoEqualNamesHighlighted) {
  addContact({{"MAI:FIRSTNAME", "Ann"}, {"MAI:LASTNAME", "Adams"}});
  addContact({{"MAI:FIRSTNAME", "Bob"}, {"MAI:LASTNAME", "Smith"}});
  const int32_t cal = addContact({{"MAI:FIRSTNAME", "Cal"}, {"MAI:LASTNAME", "smith"}});
  addContact({{"MAI:FIRSTNAME", "Dee"}, {"MAI:LASTNAME", "Zorn"}});
  hub(R"(
choose tab "Last Name"
choose row "Cal" in ?List
expect ?List selected 3
press "Phone Numbers"
press "Close" in window "Dial Phone Numbers"
expect ?List selected 3
expect ?List row 3 shows "Cal"
expect ?List row 3 shows "Jones"
press "Close"
)",
      3, [cal] { EXPECT_EQ(testing_shell::OtherStation("change", rec::MAIL, cal, "MAI:COMPANYNAME", "Jones").finish(), 0); });
}

}  // namespace
}  // namespace testing_contacts
