// The telephone area code look-up and the area code file with its form.
#include <gtest/gtest.h>

#include "cards_fixture.h"
#include "shell/records/areacode.h"
#include "tests/shell/other_station.h"

namespace {

using testing_cards::addRecords;
using testing_cards::CardsTest;
using testing_cards::stored;

// The order of the fields is the order of the braces in the tables below. State, city and zone are
// all strings, so a swapped pair would still compile.
struct AreaCode {
  int code;
  std::string state, city, zone;
};

// Makes one fill per row, in the order given. Each lambda holds its own copy of the row, so it
// does not depend on the vector passed in.
std::vector<int32_t> addAreaCodes(const std::vector<AreaCode>& codes) {
  std::vector<std::function<void(rt::Record&)>> fills;
  for (const AreaCode& a : codes)
    fills.push_back([a](rt::Record& r) {
      r.setNumber(rec::ARE_AREACODE, rt::Decimal(a.code));
      r.setString(rec::ARE_STATE, a.state);
      r.setString(rec::ARE_CITY, a.city);
      r.setString(rec::ARE_TIMEZONE, a.zone);
    });
  return addRecords(rec::AREACODE, fills);
}

// Deliberately out of order: by code the rows are 201, 212, 907, 917, 919, and the row numbers in
// the scenario count on that. The two New York entries stand together as rows 3 and 4 on the
// "City" tab, after Anchorage and Jersey City.
const std::vector<AreaCode> kCodes = {{917, "NY", "New York", "Eastern"}, {201, "NJ", "Jersey City", "Eastern"},
                                      {919, "NC", "Raleigh", "Eastern"},  {907, "AK", "Anchorage", "Alaska"},
                                      {212, "NY", "New York", "Eastern"}};

using AreaCodeLookup = CardsTest;

// Typed digits locate by the number they make, clamped to the three digits the field holds;
// the entry acts only on a code that is not 0; nothing else acts on the list.
TEST_F(AreaCodeLookup, LocatesByTheNumberTyped) {
  // 9 and 91 lie below 201, so row 1 stays selected until 917 selects row 4. Two Backspaces leave
  // 9; 0 makes it 90, which is row 1 again, and 7 makes 907, row 3. The next 5 would make 9075,
  // which becomes 999; no code is that high, so the last row is selected. A typed 0 is tried from
  // row 1 and from row 2, to show that it leaves the selection where it was.
  ASSERT_EQ(play(R"(
expect ?List row 1 shows "201"
expect ?List row 1 shows "Jersey City"
expect ?List selected 1
key 9 on ?List
expect ?List selected 1
key 1 on ?List
expect ?List selected 1
expect ?AreaCodeLocator shows " 91"
key 7 on ?List
expect ?List selected 4
expect ?List row 4 shows "917"
key Backspace on ?List
key Backspace on ?List
key 0 on ?List
expect ?List selected 1
key 7 on ?List
expect ?List selected 3
expect ?List row 3 shows "907"
key 5 on ?List
key 5 on ?List
expect ?List selected 5
expect ?List row 5 shows "919"
expect ?AreaCodeLocator shows "999"
key Home on ?List
type "0" into ?AreaCodeLocator
expect ?List selected 1
key Down on ?List
type "0" into ?AreaCodeLocator
expect ?List selected 2
type "917" into ?AreaCodeLocator
expect ?List selected 4
expect ?List focused
double-click ?List
key Insert on ?List
key Delete on ?List
right-click ?List
expect no window "Changing a AreaCode Record"
choose tab "City"
type "New" into ?CityLocator
expect ?List row 3 shows "New York"
expect ?List selected 3
expect ?List row 4 shows "New York"
press "Close"
)",
                 [] {
                   addAreaCodes(kCodes);
                   cards::VORNA104();
                   EXPECT_EQ(rt::ProcedureResponse, rt::ResponseCancelled);
                 }),
            0)
      << transcript;
  // Belongs to the right-click in the scenario, which must bring up no menu.
  EXPECT_FALSE(said("popup")) << transcript;
}

// Walks from the empty look-up through its button to the area code list, where two records are
// added with the same code 212, so the code need not be unique. The double-click then opens the
// record added last. The only Close pressed is the one in that list, after which the look-up must
// end without a press of its own.
TEST_F(AreaCodeLookup, AnEmptyFileStillLeadsToTheAreaCodeFileAndTheLookUpCloses) {
  ASSERT_EQ(play(R"(
expect ?List rows 0
expect ?AreaCodeLocator disabled
choose tab "State"
expect ?StateLocator disabled
press "Update Area Codes"
expect active "Browse the Area Code File"
expect "Change" disabled
expect "Delete" disabled
key Insert on ?List
expect active "Adding a AreaCode Record"
expect ?AreaCode focused
type "212" into "Area Code:"
type "NY" into "State:"
type "New York" into "City:"
choose "Eastern" in ?TimeZone
press "OK"
press "Insert"
type "212" into "Area Code:"
type "Hawaii" into ?TimeZone
press "OK"
expect ?List rows 2
double-click ?List
expect active "Changing a AreaCode Record"
expect ?TimeZone shows "Hawaii"
press "Cancel"
press "Close"
expect exit 0
)",
                 [] {
                   cards::VORNA104();
                   EXPECT_EQ(rt::ProcedureResponse, rt::ResponseCancelled);
                 }),
            0)
      << transcript;
  // Reads the file directly, so the check covers what was stored and not just what the windows
  // showed.
  rt::DataFile f(rec::AREACODE);
  ASSERT_TRUE(f.open());
  std::vector<std::string> zones;
  // Joining code and zone lets one comparison check the number of records, their order and both
  // fields.
  for (f.setFileOrder(); f.next();) zones.push_back(f.rec.getText(rec::ARE_AREACODE) + " " + f.rec.getText(rec::ARE_TIMEZONE));
  EXPECT_EQ(zones, (std::vector<std::string>{"212 Eastern", "212 Hawaii"}));
}

using AreaCodeFile = CardsTest;

// The form reports another station's change with warning 15, shows that version and stays
// open; the next save goes through.
TEST_F(AreaCodeFile, AnotherStationsChangeIsShownAndTheFormStaysOpen) {
  std::vector<int32_t> p;
  // The empty scenario serves only to run the insertion. p is filled through the reference
  // capture, and the ASSERT stops the test before p[0] is used if that run failed.
  ASSERT_EQ(play("", [&] { p = addAreaCodes({{212, "NY", "New York", "Eastern"}}); }), 0) << transcript;
  // The expected box is row 15 of the warning table in its variant: the row's own caption with the
  // message about another station. The refused save also drops the form's own edit, so the zone
  // shows "Eastern" again and "Central" has to be chosen a second time.
  const int response = runForm(R"(
expect window "Changing a AreaCode Record"
choose "Central" in ?TimeZone
press "OK"
expect message "Update Operation Error" "This record was changed by another station."
answer Ok
expect active "Changing a AreaCode Record"
expect "City:" shows "Manhattan"
expect ?TimeZone shows "Eastern"
choose "Central" in ?TimeZone
press "OK"
expect no window "Changing a AreaCode Record"
)",
                               rec::AREACODE, rt::RequestChange, p[0], cards::VORNA106, [&] {
                                 // The other station changes only the city. "Manhattan" on the
                                 // form therefore shows that its version was loaded, and "Eastern"
                                 // that the unsaved choice was discarded.
                                 EXPECT_EQ(testing_shell::OtherStation("change", rec::AREACODE, p[0], "ARE:CITY", "Manhattan").finish(), 0);
                               });
  EXPECT_EQ(response, rt::ResponseCompleted);
  auto f = stored(rec::AREACODE, p[0]);
  // Must hold before f is dereferenced below.
  ASSERT_TRUE(f);
  // City and zone together show that the second save kept the other station's change and added the
  // form's own.
  EXPECT_EQ(f->rec.getText(rec::ARE_CITY), "Manhattan");
  EXPECT_EQ(f->rec.getText(rec::ARE_TIMEZONE), "Central");
}

}  // namespace
