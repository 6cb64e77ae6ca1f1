// The client picker as the check, blank-check and invoice forms call it: with request 4
// and the caller's key values in the MAIL buffer, taking the client only when one was
// handed back.
#include <gtest/gtest.h>

#include "runtime/value/text.h"
#include "runtime/window/procedure_state.h"
#include "shell/browse.h"
#include "shell/file_use.h"
#include "shell/procedures.h"
#include "tests/contacts/contacts_fixture.h"

namespace testing_contacts {
namespace {

// What the picker left its caller.
struct Picked {
  int32_t response = 0;
  bool handedBack = false;
  std::string first, last, id, notes;
};

class ClientPicker : public ContactsTest {
 protected:
  void addClients() {
    addContact({{"MAI:FIRSTNAME", "Ann"}, {"MAI:LASTNAME", "Zeller"}, {"MAI:ZIP", "10001"}, {"MAI:STATE", "NY"},
                {"MAI:IDNUMBER", "A-1"}, {"MAI:NOTES3", "met at the fair"}});
    addContact({{"MAI:FIRSTNAME", "Gus"}, {"MAI:LASTNAME", "Young"}, {"MAI:ZIP", "94110"}, {"MAI:STATE", "CA"},
                {"MAI:HOMEPHONE", "4155550100"}});
    addContact({{"MAI:FIRSTNAME", "Hal"}, {"MAI:LASTNAME", "Xavier"}, {"MAI:ZIP", "60601"}, {"MAI:STATE", "IL"},
                {"MAI:IDNUMBER", "H-7"}, {"MAI:NOTES3", "prefers mornings"}});
    addContact({{"MAI:FIRSTNAME", "Ida"}, {"MAI:LASTNAME", "Walsh"}, {"MAI:ZIP", "98101"}, {"MAI:STATE", "WA"}});
    addContact({{"MAI:FIRSTNAME", "Jo"}, {"MAI:LASTNAME", "Vance"}, {"MAI:ZIP", "02108"}, {"MAI:STATE", "MA"}});
  }
  // Calls the picker by name as a form does: the caller's first name in the buffer.
  Picked pick(const std::string& scenario, int32_t request = rt::RequestSelect, const std::string& first = "") {
    Picked p;
    const int rc = play(scenario, [&] {
      shell::ProcedureFiles files{&rec::MAIL};
      files.open();
      rt::Record& r = shell::dataFile(rec::MAIL).rec;
      r.clear();
      r.setString(rec::MAI_FIRSTNAME, first);
      rt::ProcedureRequest = request;
      shell::findProcedure("VORNA008")();
      p.response = rt::ProcedureResponse;
      p.handedBack = shell::handedBack(rec::MAIL);
      p.first = r.getText(rec::MAI_FIRSTNAME);
      p.last = r.getText(rec::MAI_LASTNAME);
      p.id = r.getText(rec::MAI_IDNUMBER);
      p.notes = r.memo(rec::MAI_NOTES3);
    });
    EXPECT_EQ(rc, 0) << transcript;
    return p;
  }
};

TEST_F(ClientPicker, AnEmptyFileHandsNothingBack) {
  const Picked p = pick(R"(
expect ?List rows 0
expect "Select" enabled
expect ?FirstNameLocator disabled
press "Close"
)",
                        rt::RequestSelect, "Hal");
  EXPECT_EQ(p.response, rt::ResponseCancelled);
  EXPECT_FALSE(p.handedBack);
  EXPECT_EQ(p.first, "");
}

// Close hands back the highlighted client's whole record, read again from the file: the
// fields and memos the list does not show come with it.
TEST_F(ClientPicker, CloseHandsBackTheHighlightedClientsWholeRecord) {
  addClients();
  const Picked p = pick(R"(
expect status 1 "Browsing Records"
expect ?List row 1 shows "Ann"
key Down on ?List
key Down on ?List
expect ?List row 3 shows "Xavier"
press "Close"
)");
  EXPECT_EQ(p.response, rt::ResponseCancelled);
  EXPECT_TRUE(p.handedBack);
  EXPECT_EQ(p.first, "Hal");
  EXPECT_EQ(p.id, "H-7");
  EXPECT_EQ(p.notes, "prefers mornings");
}

// Request 4 opens at the first first name not below the caller's; a double click there
// picks that row.
TEST_F(ClientPicker, OpensAtTheCallersNameAndADoubleClickPicks) {
  addClients();
  const Picked p = pick(R"(
expect ?List selected 3
expect ?List row 3 shows "Hal"
key Down on ?List
double-click ?List
)",
                        rt::RequestSelect, "Ha");
  EXPECT_EQ(p.response, rt::ResponseCompleted);
  EXPECT_TRUE(p.handedBack);
  EXPECT_EQ(p.first, "Ida");
}

// Each tab sorts by its key and locates by its own field, typed on the list or in its
// entry.
TEST_F(ClientPicker, EachTabLocatesByItsField) {
  addClients();
  const Picked p = pick(R"(
choose tab "Zip Code"
expect ?List row 1 shows "02108"
key 9 on ?List
expect ?ZipLocator shows "9"
expect ?List selected 4
expect ?List row 4 shows "94110"
choose tab "Last Name"
expect ?List row 1 shows "Vance"
type "x" into ?LastNameLocator
expect ?List row 3 shows "Xavier"
expect ?List selected 3
choose tab "State"
key W on ?List
expect ?List row 5 shows "WA"
expect ?List selected 5
right-click ?List
choose popup "Select"
)");
  EXPECT_TRUE(said(R"(popup "&Select")")) << transcript;
  EXPECT_EQ(p.response, rt::ResponseCompleted);
  EXPECT_TRUE(p.handedBack);
  EXPECT_EQ(p.first, "Ida");
}

// Without request 4 the list can only be browsed and closed: Select, its menu item and a
// double click do nothing.
TEST_F(ClientPicker, WithoutTheSelectRequestNothingIsPicked) {
  addClients();
  const Picked p = pick(R"(
expect "Select" disabled
right-click ?List
choose nothing
double-click ?List
press "Close"
)",
                        rt::RequestNone);
  EXPECT_TRUE(said(R"(popup "~&Select")")) << transcript;
  EXPECT_EQ(p.response, rt::ResponseCancelled);
  EXPECT_FALSE(p.handedBack);
}

}  // namespace
}  // namespace testing_contacts
