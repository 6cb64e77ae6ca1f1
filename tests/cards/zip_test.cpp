// The zip code look-up, as a look-up and as the contact form's picker, and the zip file
// with its form.
#include <gtest/gtest.h>

#include <filesystem>

#include "cards_fixture.h"
#include "shell/records/areacode.h"
#include "shell/records/mail.h"
#include "shell/records/zip.h"
#include "tests/shell/other_station.h"

namespace {

using testing_cards::addRecords;
using testing_cards::CardsTest;
using testing_cards::stored;

struct Zip {
  std::string city, state, zip;
  int population = 0;
};

std::vector<int32_t> addZips(const std::vector<Zip>& zips) {
  std::vector<std::function<void(rt::Record&)>> fills;
  for (const Zip& z : zips)
    fills.push_back([z](rt::Record& r) {
      r.setString(rec::ZIP_CITY, z.city);
      r.setString(rec::ZIP_STATE, z.state);
      r.setString(rec::ZIP_ZIP, z.zip);
      r.setNumber(rec::ZIP_POPULATION, rt::Decimal(z.population));
    });
  return addRecords(rec::ZIP, fills);
}

const std::vector<Zip> kZips = {{"Springfield Gardens", "NY", "11413"}, {"Albany", "NY", "12201"},
                                {"Boston", "MA", "02101"}};

// The contact the contact form is editing, as it stands in this thread's names buffer.
struct Contact {
  std::string bytes;  // the whole fixed record
  std::string city, state, zip;
};

class ZipPicker : public CardsTest {
 protected:
  // Runs the look-up with `request` over `zips`, with a contact in the names buffer (and
  // an area code in its buffer, which nothing may touch).
  int pick(int32_t request, const std::string& scenario, const std::vector<Zip>& zips = kZips) {
    return play(scenario, [this, request, zips] {
      addZips(zips);
      rt::Record& contact = shell::dataFile(rec::MAIL).rec;
      contact.clear();
      contact.setString(rec::MAI_FIRSTNAME, "Ann");
      contact.setString(rec::MAI_ADDRESS, "12 Elm Street");
      contact.setString(rec::MAI_CITY, "Typed City");
      contact.setString(rec::MAI_STATE, "TX");
      contact.setString(rec::MAI_ZIP, "75001-1234");
      before = bytesOf(contact);
      shell::dataFile(rec::ZIP).rec.setString(rec::ZIP_CITY, "Boston");  // no place to start from
      shell::dataFile(rec::AREACODE).rec.setString(rec::ARE_CITY, "Untouched");
      rt::ProcedureRequest = request;
      cards::VORNA101();
      response = rt::ProcedureResponse;
      after = {bytesOf(contact), contact.getString(rec::MAI_CITY), contact.getString(rec::MAI_STATE),
               contact.getString(rec::MAI_ZIP)};
      areaCity = shell::dataFile(rec::AREACODE).rec.getText(rec::ARE_CITY);
      mailOpen = shell::useCount(rec::MAIL) != 0 || shell::dataFile(rec::MAIL).isOpen();
    });
  }
  static std::string bytesOf(const rt::Record& r) { return std::string(reinterpret_cast<const char*>(r.bytes()), r.size()); }
  // The contact's bytes outside its city, state and zip are as they were.
  void expectOnlyTheAddressChanged() const {
    std::string was = before, now = after.bytes;
    for (const rt::Field* f : {&rec::MAI_CITY, &rec::MAI_STATE, &rec::MAI_ZIP}) {
      was.replace(f->offset, f->size, f->size, ' ');
      now.replace(f->offset, f->size, f->size, ' ');
    }
    EXPECT_EQ(now, was);
    EXPECT_EQ(areaCity, "Untouched");
    EXPECT_FALSE(mailOpen);
    EXPECT_FALSE(std::filesystem::exists("MAIL.KVD"));
  }

  std::string before;
  Contact after;
  std::string areaCity;
  bool mailOpen = true;
  int32_t response = 0;
};

// "Select" writes 15, 5 + 7 blanks and 2 characters into the contact and nothing else.
TEST_F(ZipPicker, SelectFillsTheContactsCityStateAndZip) {
  ASSERT_EQ(pick(rt::RequestSelect, R"(
expect ?List row 1 shows "Albany"
expect ?List selected 1
expect "Select" visible
expect "Update Zip Codes" visible
choose row "Springfield Gardens" in ?List
press "Select"
expect exit 0
)"),
            0)
      << transcript;
  EXPECT_EQ(response, rt::ResponseCompleted);
  EXPECT_EQ(after.city, "Springfield Gar");
  EXPECT_EQ(after.zip, "11413       ");
  EXPECT_EQ(after.state, "NY");
  expectOnlyTheAddressChanged();
}

// Enter presses the default "Select"; a double click selects too.
TEST_F(ZipPicker, EnterAndDoubleClickSelect) {
  ASSERT_EQ(pick(rt::RequestSelect, R"(
key Down on ?List
key Enter on ?List
)"),
            0)
      << transcript;
  EXPECT_EQ(response, rt::ResponseCompleted);
  EXPECT_EQ(after.city, "Boston         ");
  ASSERT_EQ(pick(rt::RequestSelect, "double-click ?List"), 0) << transcript;
  EXPECT_EQ(after.city, "Albany         ");
}

// An empty zip file: "Select" still closes the picker, but it hands back nothing and the
// contact keeps the address the user typed.
TEST_F(ZipPicker, SelectOnAnEmptyListLeavesTheContactAlone) {
  ASSERT_EQ(pick(rt::RequestSelect, R"(
expect ?List rows 0
expect "Select" enabled
expect ?CityLocator disabled
right-click ?List
choose nothing
press "Select"
expect exit 0
)",
                 {}),
            0)
      << transcript;
  EXPECT_TRUE(said(R"(popup "~&Select")")) << transcript;
  EXPECT_EQ(response, rt::ResponseCancelled);
  EXPECT_EQ(after.city, "Typed City     ");
  EXPECT_EQ(after.zip, "75001-1234  ");
  expectOnlyTheAddressChanged();
}

// Closing, or maintaining the zip file on the way, gives no selection, also as a picker.
TEST_F(ZipPicker, CloseAndUpdateZipCodesSelectNothing) {
  ASSERT_EQ(pick(rt::RequestSelect, R"(
press "Update Zip Codes"
expect active "Browse the Zip File"
expect ?List rows 3
press "Insert"
expect active "Adding a Zip Record"
type "Troy" into "City:"
press "OK"
press "Close"
expect exit 0
)"),
            0)
      << transcript;
  EXPECT_EQ(response, rt::ResponseCancelled);
  EXPECT_EQ(after.city, "Typed City     ");
  expectOnlyTheAddressChanged();
  ASSERT_EQ(pick(rt::RequestSelect, "press \"Close\""), 0) << transcript;
  EXPECT_EQ(response, rt::ResponseCancelled);
  EXPECT_EQ(after.city, "Typed City     ");
}

// As a look-up the list has no "Select": nothing selects, and the contact is never touched.
TEST_F(ZipPicker, ALookUpSelectsNothing) {
  ASSERT_EQ(pick(rt::RequestNone, R"(
expect ?Select hidden
double-click ?List
key Enter on ?List
right-click ?List
choose nothing
choose tab "State"
expect "Update Zip Codes" hidden
key m on ?List
key a on ?List
expect ?List row 1 shows "Boston"
expect ?StateLocator shows "ma"
choose tab "City"
expect "Update Zip Codes" visible
press "Close"
)"),
            0)
      << transcript;
  EXPECT_TRUE(said(R"(popup "~&Select")")) << transcript;
  EXPECT_EQ(response, rt::ResponseCancelled);
  EXPECT_EQ(after.city, "Typed City     ");
  expectOnlyTheAddressChanged();
}

using ZipFile = CardsTest;

// Another station changed the zip meanwhile: warning 38, its version shown, and Ctrl+'
// brings back the city the user had typed; the population stays as it was.
TEST_F(ZipFile, AnotherStationsChangeIsShownAndCtrlQuoteRecallsTheTypedCity) {
  std::vector<int32_t> p;
  ASSERT_EQ(play("", [&] { p = addZips({{"Albany", "NY", "12201", 97000}}); }), 0) << transcript;
  const int response = runForm(R"(
expect window "Changing a Zip Record"
expect ?City focused
type "Mine" into "City:"
press "OK"
expect message "Record Was Not Updated" "This record was changed by another station. Those changes will now be displayed. Use the Ditto Button or Ctrl+' to recall your changes."
answer Ok
expect active "Changing a Zip Record"
expect "City:" shows "Theirs"
key "Ctrl+'" on "City:"
expect "City:" shows "Mine"
press "OK"
expect no window "Changing a Zip Record"
)",
                               rec::ZIP, rt::RequestChange, p[0], cards::VORNA158, [&] {
                                 EXPECT_EQ(testing_shell::OtherStation("change", rec::ZIP, p[0], "ZIP:CITY", "Theirs").finish(), 0);
                               });
  EXPECT_EQ(response, rt::ResponseCompleted);
  auto f = stored(rec::ZIP, p[0]);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->rec.getText(rec::ZIP_CITY), "Mine");
  EXPECT_EQ(f->rec.getText(rec::ZIP_POPULATION), "97000");
}

// A change that alters nothing writes nothing, yet completes.
TEST_F(ZipFile, AChangeWithoutChangeWritesNothing) {
  std::vector<int32_t> p;
  ASSERT_EQ(play("", [&] { p = addZips({{"Albany", "NY", "12201"}}); }), 0) << transcript;
  const int response = runForm(R"(
press "OK"
expect no window "Changing a Zip Record"
)",
                               rec::ZIP, rt::RequestChange, p[0], cards::VORNA158, [&] {
                                 // A write now would meet this station's change and say so.
                                 EXPECT_EQ(testing_shell::OtherStation("change", rec::ZIP, p[0], "ZIP:STATE", "VT").finish(), 0);
                               });
  EXPECT_EQ(response, rt::ResponseCompleted);
  EXPECT_FALSE(said("message")) << transcript;
  EXPECT_EQ(stored(rec::ZIP, p[0])->rec.getText(rec::ZIP_STATE), "VT");
}

// The list: inserts with population 0, repeats allowed, the step locator on "State", and
// a delete that asks first.
TEST_F(ZipFile, ListAddsRepeatsStepsByStateAndDeletesAfterAsking) {
  ASSERT_EQ(play(R"(
expect ?List rows 2
press "Insert"
expect active "Adding a Zip Record"
expect ?City focused
type "Boston" into "City:"
type "MA" into "State:"
type "02101" into "Zip:"
press "OK"
expect ?List row 2 shows "Boston"
expect ?List selected 2
key Insert on ?List
type "Newton" into "City:"
type "MA" into "State:"
type "02101" into "Zip:"
press "OK"
expect ?List rows 4
choose tab "State"
expect ?List selected 2
key n on ?List
expect ?List selected 3
expect ?List row 3 shows "Albany"
key n on ?List
expect ?List selected 4
expect ?List row 4 shows "Nyack"
key m on ?List
expect ?List selected 1
key m on ?List
expect ?List selected 2
key m on ?List
expect ?List selected 1
key Down on ?List
expect ?List row 2 shows "Newton"
key Delete on ?List
expect message "Confirm Delete"
answer Cancel
expect ?List rows 4
key Delete on ?List
answer Ok
expect ?List rows 3
press "Close"
)",
                 [] {
                   addZips({{"Albany", "NY", "12201", 97000}, {"Nyack", "NY", "10960"}});
                   cards::VORNA159();
                 }),
            0)
      << transcript;
  rt::DataFile f(rec::ZIP);
  ASSERT_TRUE(f.open());
  int newtons = 0;
  for (f.setFileOrder(); f.next();) {
    EXPECT_NE(f.rec.getText(rec::ZIP_CITY), "Newton");
    if (f.rec.getText(rec::ZIP_CITY) == "Boston") {
      EXPECT_EQ(f.rec.getText(rec::ZIP_POPULATION), "0");
    }
    newtons += f.rec.getText(rec::ZIP_ZIP) == "02101";
  }
  EXPECT_EQ(newtons, 1);
}

}  // namespace
