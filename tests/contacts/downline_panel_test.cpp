// The downline panel in the names list's thread: "Search Upline" on the highlighted
// member, the up-line list with its level locator, "Clear View Above" and its writes.
#include <gtest/gtest.h>

#include "contacts/highlighted_member.h"
#include "runtime/file/file_error.h"
#include "shell/procedures.h"
#include "shell/records/mail.h"
#include "tests/contacts/downline_fixture.h"

namespace testing_contacts {
namespace {

using Names = std::vector<std::string>;

class Panel : public DownlineTest {
 protected:
  // The panel as the names list calls it within its own thread, `highlighted` the member
  // its list highlights.
  int panel(const std::string& scenario, int32_t highlighted) {
    const int rc = play(scenario, [highlighted] {
      contacts::publishHighlightedMember(highlighted);
      shell::findProcedure("VORNA160")();
      EXPECT_EQ(rt::ProcedureResponse, rt::ResponseCancelled);
      contacts::publishHighlightedMember(0);
    });
    return rc;
  }
};

TEST_F(Panel, SearchesTheUplineAndListsItByLevel) {
  seedDownline();
  EXPECT_EQ(panel(R"(
expect window "Close Panel->"
expect ?DownlineButton focused
expect ?SponsorButton tip "Press this button to select sponsor before adding new distributor."
press "Search Upline"
press "View"
expect active "Browse the Sponsor File"
expect ?List rows 4
expect ?List row 1 shows "Tom"
expect ?List row 4 shows "Cy"
expect ?List row 4 shows "C1"
key 3 on ?List
expect ?List selected 3
expect ?List row 3 shows "Bob"
key Backspace on ?List
key 9 on ?List
expect ?List selected 4
key Insert on ?List
key Delete on ?List
double-click ?List
right-click ?List
expect no window "Update Records..."
press "Close"
expect active "Close Panel->"
press "Close"
)",
                  people.at("Dee")),
            0)
      << transcript;
  EXPECT_EQ(marked(), (Names{"Ann", "Bob", "Cy", "Tom"}));
  EXPECT_FALSE(said("popup")) << transcript;
}

// Clearing takes every mark off and leaves the records without one as they were: a form
// open on one of them (here: read under watch) still saves.
TEST_F(Panel, ClearViewAboveWritesOnlyTheMarkedRecords) {
  seedDownline();
  mark({people.at("Ann"), people.at("Tom"), people.at("Lou")});
  rt::DataFile unmarked(rec::MAIL), wasMarked(rec::MAIL);
  ASSERT_TRUE(unmarked.open() && wasMarked.open());
  unmarked.watch();
  ASSERT_TRUE(unmarked.getByPointer(people.at("Bob")));
  wasMarked.watch();
  ASSERT_TRUE(wasMarked.getByPointer(people.at("Ann")));
  EXPECT_EQ(panel(R"(
press "Clear View Above"
expect shown "Clearing Upline"
wait 1s
expect shown "Process Completed"
expect no window "Processing Records"
press "View"
expect ?List rows 0
press "Close"
press "Close"
)",
                  0),
            0)
      << transcript;
  EXPECT_EQ(marked(), Names{});
  unmarked.rec.setString(rec::MAI_CITY, "Springfield");
  EXPECT_TRUE(unmarked.put()) << rt::errorCode();
  wasMarked.rec.setString(rec::MAI_CITY, "Shelbyville");
  EXPECT_FALSE(wasMarked.put());
  EXPECT_EQ(rt::errorCode(), 89);
}

// On an empty names file the clearing window closes at once.
TEST_F(Panel, ClearingAnEmptyFileClosesAtOnce) {
  EXPECT_EQ(panel(R"(
press "Clear View Above"
expect no window "Processing Records"
press "View"
expect ?List rows 0
press "Close"
press "Close"
)",
                  0),
            0)
      << transcript;
  EXPECT_FALSE(said("Process Completed")) << transcript;
}

}  // namespace
}  // namespace testing_contacts
