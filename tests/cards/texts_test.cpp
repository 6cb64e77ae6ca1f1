// The information and help texts: their lists, their forms (titles unique and never blank,
// the ditto title) and the branding text, in the main program thread and in a second one.
#include <gtest/gtest.h>

#include <fstream>

#include "cards_fixture.h"
#include "runtime/window/program.h"
#include "shell/branding.h"
#include "shell/records/help.h"
#include "shell/records/informat.h"
#include "shell/records/plf.h"
#include "tests/shell/other_station.h"

namespace {

using testing_cards::CardsTest;
using testing_cards::countOf;
using testing_cards::stored;

// Texts added outside the program, before it starts; their pointers.
std::vector<int32_t> addTexts(const rt::Layout& file, const std::vector<std::pair<std::string, std::string>>& texts) {
  rt::DataFile f(file);
  EXPECT_TRUE(f.create() && f.open());
  const rt::Field& title = *file.fields[0];
  const rt::Memo& memo = *file.memos[0];
  std::vector<int32_t> pointers;
  for (const auto& [t, text] : texts) {
    f.rec.clear();
    f.rec.setString(title, t);
    f.rec.setMemo(memo, text);
    EXPECT_TRUE(f.add());
    pointers.push_back(f.pointer());
  }
  return pointers;
}

void writeBranding(const std::string& name, const std::string& need) {
  rt::DataFile f(rec::PLF);
  ASSERT_TRUE(f.create() && f.open());
  f.rec.setString(rec::PLF_PRODUCTNAME, name);
  f.rec.setMemo(rec::PLF_NEED, need);
  ASSERT_TRUE(f.add());
}

using InformationTexts = CardsTest;

// A title differing only in case is refused with warning 24; the title is never blank;
// Ctrl+' brings back the last completed title in the title, and only redisplays in the text.
TEST_F(InformationTexts, TitlesAreUniqueAndNeverBlank) {
  addTexts(rec::INFORMAT, {{"Hours", "Nine to five"}});
  ASSERT_EQ(play(R"(
expect ?Insert focused
expect ?List rows 1
key h on ?List
key Space on ?List
key Backspace on ?List
expect ?List selected 1
right-click ?List
key Insert on ?List
expect window " "
expect ?Title focused
type "HOURS" into ?Title
type "Open late on Fridays" into ?Text
press ?OK
expect message "Duplicate Key Error" "Adding this record creates a duplicate entry for the key:INF:KeyInformationFile"
answer Ok
expect ?Title focused
type "" into ?Title
press ?OK
expect message "Title Needed" "Please enter a title for this text."
answer Ok
expect ?Title focused
expect window " "
type "Late hours" into ?Title
press ?OK
expect no window " "
expect ?List rows 2
press ?Insert
type "Typed text" into ?Text
key "Ctrl+'" on ?Text
expect ?Text shows "Typed text"
expect ?Title shows ""
key "Ctrl+'" on ?Title
expect ?Title shows "Late hours"
press "Cancel"
press "View"
expect window "   "
expect ?Title shows "Late hours"
type "" into ?Title
press ?OK
answer Ok
expect window "   "
press "Cancel"
press ?Close
)",
                 [] {
                   cards::VORNA120();
                   EXPECT_EQ(rt::ProcedureResponse, rt::ResponseCancelled);
                 }),
            0)
      << transcript;
  EXPECT_FALSE(said("popup")) << transcript;
  EXPECT_EQ(countOf(rec::INFORMAT), 2);
  EXPECT_EQ(stored(rec::INFORMAT, 1)->rec.getText(rec::INF_INFORMATIONFILE), "Hours");
  EXPECT_EQ(stored(rec::INFORMAT, 2)->rec.memo(rec::INF_INFO), "Open late on Fridays");
}

// Completing a change without changing anything writes nothing and still completes.
TEST_F(InformationTexts, AChangeWithoutChangeWritesNothing) {
  const auto p = addTexts(rec::INFORMAT, {{"Hours", "Nine to five"}});
  const int response = runForm(R"(
expect ?Text shows "Nine to five"
press ?OK
expect no window "   "
)",
                               rec::INFORMAT, rt::RequestChange, p[0], cards::VORNA121, [&] {
                                 EXPECT_EQ(testing_shell::OtherStation("change", rec::INFORMAT, p[0], "INF:INFORMATIONFILE", "Theirs").finish(), 0);
                               });
  EXPECT_EQ(response, rt::ResponseCompleted);
  EXPECT_FALSE(said("message")) << transcript;
  EXPECT_EQ(stored(rec::INFORMAT, p[0])->rec.getText(rec::INF_INFORMATIONFILE), "Theirs");
}

// Typing into a text stops at its 6,000 characters: what the text shows is what is saved,
// nothing is cut unseen.
TEST_F(InformationTexts, TypingStopsAtTheTextsSize) {
  std::string typed;
  for (int n = 0; typed.size() < 6100; ++n) typed += "Line " + std::to_string(n) + " of the opening hours. ";
  const std::string kept = typed.substr(0, 6000);
  const int response = runForm("type \"Hours\" into ?Title\ntype \"" + typed + "\" into ?Text\nexpect ?Text shows \"" +
                                   kept + "\"\npress ?OK\n",
                               rec::INFORMAT, rt::RequestInsert, 0, cards::VORNA121);
  EXPECT_EQ(response, rt::ResponseCompleted);
  EXPECT_EQ(stored(rec::INFORMAT, 1)->rec.memo(rec::INF_INFO), kept);
}

// The manual opens in the word processor and the list stays; the branding text shows, the
// same each time, and nothing is written to the branding file.
TEST_F(InformationTexts, TheManualAndWhatElseDoINeed) {
  writeBranding("Acme Builder", "A printer and labels.");
  std::ofstream("QEPLOX.WRI") << "manual";
  ASSERT_EQ(play(R"(
press "Print The Manual"
expect platform "start Write qeplox.wri"
expect active "Browse the Information File"
press "Do I Need Anything Else?"
expect active ""
expect ?Need shows "A printer and labels."
press "Close"
press "Do I Need Anything Else?"
expect ?Need shows "A printer and labels."
close
expect active "Browse the Information File"
press ?Close
)",
                 [] {
                   shell::useFile(rec::PLF);
                   shell::readBranding();  // as the main menu does at start
                   cards::VORNA120();
                   shell::releaseFile(rec::PLF);
                 }),
            0)
      << transcript;
  EXPECT_EQ(countOf(rec::PLF), 1);
}

using HelpTexts = CardsTest;

// The help list starts at the first title whatever its caller left; its locator, entry
// and scrolling; and the ways out.
TEST_F(HelpTexts, StartsAtTheFirstTitleAndLocates) {
  addTexts(rec::HELP, {{"Printing labels", ""}, {"About", ""}, {"Zip codes", ""}, {"Printing cards", ""},
                       {"Payees", ""}, {"Names", ""}});
  std::ofstream("qeplox.wri") << "manual";
  ASSERT_EQ(play(R"(
expect ?List row 1 shows "About"
expect ?List selected 1
expect ?View focused
key p on ?List
key r on ?List
expect ?List row 4 shows "Printing cards"
expect ?List selected 4
expect ?HelpLocator shows "pr"
key Backspace on ?List
expect ?List selected 3
expect ?HelpLocator shows "p"
key Down on ?List
expect ?HelpLocator shows ""
type "printing labels and envelopes for all" into ?HelpLocator
expect ?List selected 6
expect ?HelpLocator shows "printing labels and envelopes "
expect ?List focused
right-click ?List
press "Print The Manual"
expect platform "start Write qeplox.wri"
expect exit 0
)",
                 [] {
                   shell::dataFile(rec::HELP).rec.setString(rec::HEL_HELP, "Zip codes");
                   rt::ProcedureRequest = rt::RequestSelect;
                   cards::VORNA125();
                   EXPECT_EQ(rt::ProcedureResponse, rt::ResponseCancelled);
                 }),
            0)
      << transcript;
  EXPECT_FALSE(said("popup")) << transcript;
}

// Without the manual in the data folder both lists say so; the help list then stays open
// rather than closing as though the manual had opened.
TEST_F(HelpTexts, AMissingManualIsSaidAndTheListsStay) {
  addTexts(rec::HELP, {{"About", ""}});
  ASSERT_EQ(play(R"(
press "Print The Manual"
expect platform "start Write qeplox.wri"
expect message "File Not Found" "The file qeplox.wri is not in the data folder." icon exclamation
answer Ok
expect active "Browse the Information File"
press ?Close
press "Print The Manual"
expect message "File Not Found" "The file qeplox.wri is not in the data folder."
answer Ok
expect active "Help"
expect ?List row 1 shows "About"
close
expect exit 0
)",
                 [] {
                   cards::VORNA120();
                   cards::VORNA125();
                 }),
            0)
      << transcript;
}

TEST_F(HelpTexts, AnEmptyListAddsTextsAndTheInformationButtonEndsTheList) {
  ASSERT_EQ(play(R"(
expect ?List rows 0
expect "View" disabled
expect ?Delete disabled
expect ?HelpLocator disabled
key a on ?List
key Insert on ?List
expect window " "
type "Printing" into ?Title
press ?OK
expect ?List rows 1
double-click ?List
expect window "   "
type "Load the labels face down." into ?Text
press ?OK
press "Information"
expect active "Browse the Information File"
press ?Close
expect exit 0
)",
                 [] { cards::VORNA125(); }),
            0)
      << transcript;
  ASSERT_TRUE(stored(rec::HELP, 1));
  EXPECT_EQ(stored(rec::HELP, 1)->rec.memo(rec::HEL_HELPINFO), "Load the labels face down.");
}

// Run from a second program thread (the downline panel's), the help list and the windows
// it opens work on that thread's own files, and the branding text is there too.
TEST_F(HelpTexts, ASecondThreadUsesItsOwnBuffersAndShowsTheBrandingText) {
  addTexts(rec::HELP, {{"Downline", "Levels and sponsors"}});
  writeBranding("Acme Builder", "A printer and labels.");
  std::string mainTitle;
  ASSERT_EQ(play(R"(
expect window "Help"
activate "Help"
expect ?List row 1 shows "Downline"
press "Information"
press "Do I Need Anything Else?"
expect ?Need shows "A printer and labels."
press "Close"
press ?Close
expect no window "Help"
activate "Browse the Zip File"
press "Close"
expect exit 0
)",
                 [&] {
                   shell::useFile(rec::PLF);
                   shell::readBranding();
                   shell::dataFile(rec::HELP).rec.setString(rec::HEL_HELP, "Main's own");
                   rt::startThread([] { cards::VORNA125(); });
                   cards::VORNA101();
                   mainTitle = shell::dataFile(rec::HELP).rec.getText(rec::HEL_HELP);
                   shell::releaseFile(rec::PLF);
                 }),
            0)
      << transcript;
  EXPECT_EQ(mainTitle, "Main's own");
}

}  // namespace
