// The business card file: the list "Printing Menu" with its tabs and buttons, the card form
// with its picture, and the clearing of the whole file behind its question.
#include <gtest/gtest.h>

#include <fstream>

#include "runtime/image/image.h"
#include "shell/records/cards.h"
#include "tests/cards/cards_fixture.h"
#include "tests/report/pictures.h"
#include "tests/shell/other_station.h"

namespace {

using testing_cards::addRecords;
using testing_cards::photo;
using testing_cards::countOf;
using testing_cards::stored;

// Cards with these business names and names; the first has a picture.
std::vector<int32_t> addCards(const std::vector<std::pair<std::string, std::string>>& cards,
                              const std::string& picture = "") {
  std::vector<std::function<void(rt::Record&)>> fills;
  for (size_t i = 0; i < cards.size(); ++i)
    fills.push_back([&, i](rt::Record& r) {
      r.setString(rec::CAR_BUSINESSNAME, cards[i].first);
      r.setString(rec::CAR_NAME, cards[i].second);
      r.setString(rec::CAR_TITLE, "Owner");
      r.setString(rec::CAR_ADDRESS, "1 Main St");
      r.setString(rec::CAR_CITYSTATEZIP, "Albany NY 12207");
      r.setString(rec::CAR_PHONE, "555-0100");
      r.setString(rec::CAR_FAX, "555-0101");
      r.setString(rec::CAR_EMAIL, "jo@acme.example");
      r.setString(rec::CAR_WEBSITE, "acme.example");
      if (i == 0) r.setBlob(rec::CAR_PHOTOGRAPH, picture);
    });
  return addRecords(rec::CARDS, fills);
}

// Every card as stored, in business-name order (equal names in the order they were added).
std::vector<rt::Record> cards() {
  rt::DataFile f(rec::CARDS);
  std::vector<rt::Record> all;
  if (!f.open()) return all;
  f.setKey(rec::CAR_KEYBUSINESSNAME);
  while (f.next()) all.push_back(f.rec);
  return all;
}

class CardFile : public testing_cards::CardsTest {
 protected:
  // Runs the card list from the main menu's button, as it is called; 0 when the scenario held.
  int list(const std::string& scenario) {
    return play(scenario, [] {
      rt::ProcedureRequest = 0;
      cards::VORNA107();
      EXPECT_EQ(rt::ProcedureResponse, rt::ResponseCancelled);
    });
  }
};

// "Cop&y" adds a card with the ten fields of the highlighted one and no picture.
TEST_F(CardFile, CopyKeepsTheFieldsAndDropsThePicture) {
  addCards({{"Acme", "Jo Bloggs"}}, photo(60, 40));
  ASSERT_EQ(list(R"(
expect window "Printing Menu"
expect ?List row 1 shows "Acme"
press "Copy"
expect window "Adding a Cards Record"
expect "Business Name:" shows "Acme"
expect ?Image1 picture none
press "OK"
expect ?List rows 2
press "Close"
)"),
            0)
      << transcript;
  const auto all = cards();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_TRUE(all[0].sameAs(all[1]));
  EXPECT_EQ(all[0].blob(rec::CAR_PHOTOGRAPH), photo(60, 40));  // the original, added first
  EXPECT_EQ(all[1].blob(rec::CAR_PHOTOGRAPH), "");
}

// A picture chosen through "..." is stored with the card; a change of the phone alone
// keeps it byte for byte.
TEST_F(CardFile, PictureChosenThenKeptThroughAChange) {
  std::ofstream("logo.jpg", std::ios::binary) << pictures::written(pictures::halves(300, 150), "jpeg");
  ASSERT_EQ(list(R"(
press "Add"
expect window "Adding a Cards Record"
expect ?CAR:BUSINESSNAME focused
type "Acme" into "Business Name:"
press "..."
answer file "logo.jpg"
expect ?Image1 picture 300 150
press "OK"
press "Change"
expect window "Changing a Cards Record"
expect ?Image1 picture 300 150
expect "Image File Name:" shows ""
type "555-0199" into "Phone:"
press "OK"
press "Close"
)"),
            0)
      << transcript;
  const auto all = cards();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].getText(rec::CAR_PHONE), "555-0199");
  EXPECT_EQ(rt::image::sizeOf(all[0].blob(rec::CAR_PHOTOGRAPH)), (rt::image::Size{300, 150}));
}

// Another station changed the card while the form was open: its version is shown, with
// its picture, and the form stays open.
TEST_F(CardFile, AnotherStationsChangeIsShown) {
  const auto p = addCards({{"Acme", "Jo Bloggs"}}, photo(60, 40));
  const int response = runForm(R"(
type "555-0199" into "Phone:"
press "OK"
answer Ok
expect window "Changing a Cards Record"
expect "Phone:" shows "Theirs"
expect ?Image1 picture 60 40
press "Cancel"
)",
                               rec::CARDS, rt::RequestChange, p[0], cards::VORNA108, [&] {
                                 EXPECT_EQ(testing_shell::OtherStation("change", rec::CARDS, p[0], "CAR:PHONE",
                                                                       "Theirs")
                                               .finish(),
                                           0);
                               });
  EXPECT_EQ(response, rt::ResponseCancelled);
  EXPECT_TRUE(said("This record was changed by another station.")) << transcript;
  EXPECT_EQ(stored(rec::CARDS, p[0])->rec.blob(rec::CAR_PHOTOGRAPH), photo(60, 40));
}

// The print buttons stand on the "Business Name" tab only; on "Name" typed letters locate
// by name in either case.
TEST_F(CardFile, NameTabHidesThePrintsAndLocatesByName) {
  addCards({{"Zeta", "Ann Lee"}, {"Acme", "Sam Moss"}, {"Beta", "Smith Jones"}, {"Core", "Sid Ray"}});
  ASSERT_EQ(list(R"(
expect ?List row 1 shows "Acme"
expect "Print Business Card Style 3" visible
choose tab "Name"
expect "Print Business Card Style 3" hidden
expect "Print Return Address Labels" hidden
expect ?List row 1 shows "Ann Lee"
key s on ?List
expect ?List selected 2
key m on ?List
expect ?List selected 4
expect ?List row 4 shows "Smith Jones"
choose tab "Business Name"
expect "Print Business Card Style 3" visible
press "Close"
)"),
            0)
      << transcript;
}

// "Clear All Above" asks first: Cancel deletes nothing and the list stays; OK deletes
// every card behind the progress window and the list closes.
TEST_F(CardFile, ClearingAsksThenDeletesEveryCard) {
  addCards({{"Acme", "Jo"}, {"Beta", "Al"}, {"Core", "Cy"}});
  ASSERT_EQ(list(R"(
press "Clear All Above"
answer Cancel
expect window "Printing Menu"
expect ?List rows 3
press "Clear All Above"
answer Ok
wait 1
expect no window "Printing Menu"
)"),
            0)
      << transcript;
  EXPECT_TRUE(said("Every business card in the file will be deleted.")) << transcript;
  EXPECT_TRUE(said("\"Clearing All Cards\"")) << transcript;
  EXPECT_TRUE(said("\"Process Completed\"")) << transcript;
  EXPECT_EQ(countOf(rec::CARDS), 0);
}

// Cancel in the progress window after the first batch: the first 25 cards in business-name
// order are gone, the rest stay, and the list closes all the same.
TEST_F(CardFile, ClearingCancelledAfterTheFirstBatchKeepsTheRest) {
  std::vector<std::pair<std::string, std::string>> cards;
  for (int i = 40; i >= 1; --i) cards.push_back({"Business " + std::to_string(100 + i), "Name"});
  addCards(cards);
  ASSERT_EQ(list(R"(
press "Clear All Above"
answer Ok
wait 1
press "Cancel"
expect no window "Printing Menu"
)"),
            0)
      << transcript;
  EXPECT_EQ(countOf(rec::CARDS), 15);
  rt::DataFile f(rec::CARDS);
  ASSERT_TRUE(f.open());
  f.setKey(rec::CAR_KEYBUSINESSNAME);
  ASSERT_TRUE(f.next());
  EXPECT_EQ(f.rec.getText(rec::CAR_BUSINESSNAME), "Business 126");
}

TEST_F(CardFile, ClearingAnEmptyFileClosesTheList) {
  ASSERT_EQ(list(R"(
expect ?List rows 0
expect "Change" disabled
expect "Copy" disabled
press "Clear All Above"
answer Ok
expect no window "Printing Menu"
)"),
            0)
      << transcript;
}

}  // namespace
