// The browse's update buttons, keys and pop-up menu with the form they call, and the
// browse as a picker. First names: Ann, Bob (Baker), Bob (Brown), Cy, Dee | Eve, Fay, Gus,
// Hal, Ida | Jo, Kay; five rows show.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "browse_fixture.h"
#include "runtime/value/text.h"
#include "runtime/window/procedure_state.h"
#include "shell/file_use.h"
#include "shell/records/mail.h"
#include "shell/records/tagfile.h"
#include "shell/tagging.h"
#include "tests/shell/other_station.h"

namespace {

using namespace testing_browse;
using Strings = std::vector<std::string>;

constexpr int kCy = 3;  // Cy's record pointer: the third person added

class BrowseUpdate : public BrowseTest {
 protected:
  // Runs the names list over the usual people while another station does `act` (its exit
  // status) as the program rests before scenario line `line`.
  int withStation(const std::string& scenario, int line, std::function<int()> act) {
    return play(
        scenario,
        [] {
          addPeople(people());
          runNames();
        },
        [line, act](int at) {
          if (at == line) {
            EXPECT_EQ(act(), 0);
          }
        });
  }
};

TEST_F(BrowseUpdate, ACancelledFormLeavesThePageAsItWas) {
  ASSERT_EQ(browse(R"(
key PgDn on ?List
key Down on ?List
key Down on ?List
press "Open"
expect active "Update Name"
expect "First:" shows "Gus"
type "Xavier" into "First:"
press "Cancel"
expect active "Browse Names"
expect ?List row 1 shows "Eve"
expect ?List selected 3
expect ?List row 3 shows "Gus"
press "Add"
expect "First:" shows ""
press "Cancel"
expect ?List row 1 shows "Eve"
expect ?List selected 3
press "Close"
)"),
            0)
      << transcript;
  EXPECT_EQ(log().formCalls, (Strings{"change Gus", "insert"}));
}

TEST_F(BrowseUpdate, ASavedRecordIsShownWhereItNowStands) {
  ASSERT_EQ(browse(R"(
key End on ?List
press "Add"
type "Abe" into "First:"
type "Able" into "Last:"
press "OK"
expect ?List row 1 shows "Abe"
expect ?List selected 1
press "Add"
type "Zed" into "First:"
press "OK"
expect ?List row 5 shows "Zed"
expect ?List selected 5
key Home on ?List
choose row "Cy" in ?List
press "Open"
type "Kim" into "First:"
press "OK"
expect ?List selected 4
expect ?List row 4 shows "Kim"
expect ?List row 4 shows "Clark"
key h on ?List
press "Copy"
expect "First:" shows "Hal"
expect "Last:" shows "Hill"
type "Hank" into "First:"
press "OK"
expect ?List row 1 shows "Hank"
expect ?List row 1 shows "Hill"
expect ?List selected 1
key Up on ?List
expect ?List row 1 shows "Hal"
press "Close"
)"),
            0)
      << transcript;
  EXPECT_EQ(log().formCalls, (Strings{"insert", "insert", "change Cy", "insert Hal"}));
}

TEST_F(BrowseUpdate, ADeletedRowMakesRoomForTheNextRecord) {
  ASSERT_EQ(browse(R"(
choose row 2 in ?List
key Delete on ?List
expect message "Confirm Delete" "Delete Bob?"
answer No
expect ?List row 2 shows "Baker"
expect ?List selected 2
press "Delete"
answer Yes
expect ?List row 2 shows "Brown"
expect ?List row 5 shows "Eve"
expect ?List selected 2
key End on ?List
right-click ?List
choose popup "Delete"
answer Yes
expect ?List row 1 shows "Fay"
expect ?List row 5 shows "Jo"
expect ?List selected 5
press "Close"
)"),
            0)
      << transcript;
  EXPECT_EQ(log().formCalls, (Strings{"delete Bob", "delete Bob", "delete Kay"}));
}

TEST_F(BrowseUpdate, DeletingTheOnlyRecordLeavesAnEmptyList) {
  ASSERT_EQ(browse(R"(
press "Delete"
answer Yes
expect ?List rows 0
expect "Open" disabled
expect ?FirstLocator disabled
press "Close"
)",
                   {{"Solo", "One", 1, ""}}),
            0)
      << transcript;
}

TEST_F(BrowseUpdate, KeysAndThePopupMenuPressTheirButtons) {
  ASSERT_EQ(browse(R"(
choose row 3 in ?List
double-click ?List
expect active "Update Name"
press "Cancel"
key Ctrl+Enter on ?List
press "Cancel"
right-click ?List
choose popup "Open"
press "Cancel"
right-click ?List
choose popup "Copy"
press "Cancel"
key Insert on ?List
press "Cancel"
press "Close"
)"),
            0)
      << transcript;
  EXPECT_EQ(log().formCalls, (Strings{"change Bob", "change Bob", "change Bob", "insert Bob", "insert"}));
}

// Another station deletes the highlighted record; pressing Open then finds it gone and
// shows the list as it now is instead of calling the form.
TEST_F(BrowseUpdate, ARecordDeletedElsewhereIsNotHandedToTheForm) {
  ASSERT_EQ(withStation(R"(
choose row "Cy" in ?List
press "Open"
expect ?List row 4 shows "Dee"
expect ?List selected 4
press "Close"
)",
                        2, [] { return testing_shell::OtherStation("delete", rec::MAIL, kCy).finish(); }),
            0)
      << transcript;
  EXPECT_TRUE(log().formCalls.empty());
}

// The form gets the highlighted record read again under watch: when another station
// changes it while the form is open, the form's save fails and the other change stays.
TEST_F(BrowseUpdate, TheFormsRecordIsWatchedForOtherStationsChanges) {
  std::string last;
  ASSERT_EQ(play(R"(
choose row "Cy" in ?List
press "Open"
type "Kim" into "First:"
press "OK"
expect ?List row 4 shows "Cy"
expect ?List row 4 shows "Theirs"
press "Close"
)",
                 [&] {
                   addPeople(people());
                   runNames();
                   rt::DataFile& mail = shell::dataFile(rec::MAIL);
                   shell::useFile(rec::MAIL);
                   mail.rec.setString(rec::MAI_FIRSTNAME, "Cy");
                   if (mail.get(rec::MAI_KEYFIRSTNAME)) last = rt::clip(mail.rec.getString(rec::MAI_LASTNAME));
                   shell::releaseFile(rec::MAIL);
                 },
                 [](int line) {
                   if (line == 3) {
                     EXPECT_EQ(testing_shell::OtherStation("change", rec::MAIL, kCy, "MAI:LASTNAME", "Theirs").finish(), 0);
                   }
                 }),
            0)
      << transcript;
  EXPECT_EQ(last, "Theirs");
}

TEST_F(BrowseUpdate, WithoutItsFormTheUpdateButtonsStayDisabled) {
  shell::BrowseSetup s = namesSetup();
  s.updateForm = nullptr;
  ASSERT_EQ(browseWith(s, R"(
expect "Add" disabled
expect "Open" disabled
expect "Copy" disabled
expect "Delete" disabled
expect "Tag" enabled
key Insert on ?List
double-click ?List
press "Close"
)"),
            0)
      << transcript;
}

// Coming back to the list (the form closed, the window regained the focus) reads the rows
// again where they stand: among equal keys the highlighted record stays highlighted.
TEST_F(BrowseUpdate, ReturningToTheListKeepsTheRecordAmongEqualKeys) {
  ASSERT_EQ(browse(R"(
choose row 3 in ?List
press "Open"
press "Cancel"
expect ?List selected 3
expect ?List row 3 shows "Brown"
expect ?List row 1 shows "Ann"
press "Close"
)"),
            0)
      << transcript;
}

// Another station renames the first record of the page so that it now sorts last. The
// page the user left stays where it was when the list is read again: it goes on from
// where that record stood, and the highlighted record stays highlighted.
TEST_F(BrowseUpdate, APageReadAgainStaysWhereItStoodWhenItsFirstRecordMoved) {
  ASSERT_EQ(withStation(R"(
choose row "Brown" in ?List
press "Open"
press "Cancel"
expect ?List row 1 shows "Baker"
expect ?List selected 2
expect ?List row 2 shows "Brown"
press "Close"
)",
                        2,
                        [] {
                          return testing_shell::OtherStation("change", rec::MAIL, 1, "MAI:FIRSTNAME", "Zed").finish();
                        }),
            0)
      << transcript;
}

// A cancelled form reads the page again only when something it was read from changed
// while the form was open: the file, at this station or another, or the tags. Otherwise
// the rows stand as the list read them.
TEST_F(BrowseUpdate, ACancelledFormReadsThePageAgainOnlyWhenSomethingChanged) {
  struct Case {
    const char* meanwhile;
    std::function<void()> act;  // while the form is open
    bool readAgain;             // the page of five is read again as the form closes
    const char* shown;          // Cy's row afterwards
  };
  const Case cases[] = {
      {"nothing", [] {}, false, "Cy"},
      {"another station renames Cy",
       [] { EXPECT_EQ(testing_shell::OtherStation("change", rec::MAIL, kCy, "MAI:LASTNAME", "Theirs").finish(), 0); },
       true, "Theirs"},
      {"Cy is tagged",
       [] {
         shell::useFile(rec::TagFile_);
         EXPECT_TRUE(shell::SetTag_(rec::NamesTagTable, kCy, "Cy"));
         shell::releaseFile(rec::TagFile_);
       },
       true, "X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.meanwhile);
    log() = {};
    std::vector<int64_t> read;  // records read before each line
    ASSERT_EQ(play(std::string(R"(
choose row "Cy" in ?List
press "Open"
press "Cancel"
expect ?List selected 4
expect ?List row 4 shows ")") + c.shown + R"("
press "Close"
)",
                   [] {
                     addPeople(people());
                     runNames();
                   },
                   [&](int line) {
                     if (line == 3) c.act();
                     read.push_back(rt::rowsReadFrom(rec::MAIL.label));
                   }),
              0)
        << transcript;
    ASSERT_GE(read.size(), 4u);
    // Without a change, at most the highlighted record, read again as the list regains
    // the focus.
    if (c.readAgain) EXPECT_GE(read[3] - read[2], 5);
    else EXPECT_LE(read[3] - read[2], 1) << events();
    std::filesystem::remove("MAIL.KVD");
    std::filesystem::remove("TagFile_.KVD");
  }
}

class BrowsePicker : public BrowseTest {
 protected:
  // Runs the list as a picker, called with `first` in the buffer; `scenario` picks.
  int pick(const std::string& scenario, const std::vector<Person>& list = people(), const std::string& first = "Hal") {
    return play(scenario, [list, first] {
      addPeople(list);
      shell::dataFile(rec::MAIL).rec.clear();
      shell::dataFile(rec::MAIL).rec.setString(rec::MAI_FIRSTNAME, first);
      rt::ProcedureRequest = rt::RequestSelect;
      runNames();
    });
  }
};

TEST_F(BrowsePicker, StartsAtTheCallersKeyAndHandsBackTheChosenRecord) {
  ASSERT_EQ(pick(R"(
expect ?List row 2 shows "Hal"
expect ?List selected 2
expect "Select" enabled
right-click ?List
choose nothing
key Down on ?List
press "Select"
)"),
            0)
      << transcript;
  EXPECT_TRUE(said(R"(popup "&Add | &Open | &Delete | - | Cop&y | &Select")")) << transcript;
  EXPECT_EQ(log().response, 1);
  EXPECT_EQ(log().first, "Ida");
  EXPECT_TRUE(log().handedBack);
}

TEST_F(BrowsePicker, ADoubleClickPicks) {
  ASSERT_EQ(pick(R"(
key Up on ?List
double-click ?List
)"),
            0)
      << transcript;
  EXPECT_EQ(log().response, 1);
  EXPECT_EQ(log().first, "Gus");
  EXPECT_TRUE(log().formCalls.empty());
}

// Closed without a pick, a picker leaves response 2 and the highlighted record as it is in
// the file, never the typed locator; an empty list leaves a blank record.
TEST_F(BrowsePicker, ClosingHandsBackTheHighlightedRecordAsStored) {
  ASSERT_EQ(pick(R"(
key j on ?List
expect ?FirstLocator shows "j"
press "Close"
)"),
            0)
      << transcript;
  EXPECT_EQ(log().response, 2);
  EXPECT_EQ(log().first, "Jo");
  EXPECT_TRUE(log().handedBack);

  log() = Log{};
  std::filesystem::remove("MAIL.KVD");
  ASSERT_EQ(pick("press \"Close\"", {}), 0) << transcript;
  EXPECT_EQ(log().response, 2);
  EXPECT_EQ(log().first, "");
  EXPECT_FALSE(log().handedBack);
}

// A caller copies a client only when one was handed back: the answer alone does not tell
// a cleared buffer from a client. The runs follow one another in one program thread, so
// what an earlier run handed back must not linger into a later one; the last two run on
// an emptied file.
TEST_F(BrowsePicker, TellsTheCallerWhetherARecordWasHandedBack) {
  struct Case {
    const char* scenario;
    bool empty;
    int response;
    bool handedBack;
    const char* first;
  };
  const Case cases[] = {
      {"press \"Select\"", false, 1, true, "Hal"},
      {"close", false, 2, true, "Hal"},
      {"key Down on ?List\npress \"Close\"", false, 2, true, "Ida"},
      {"close", true, 2, false, ""},
      {"expect \"Select\" enabled\npress \"Select\"", true, 1, false, ""},
  };
  std::string scenario;
  for (const Case& c : cases) scenario += std::string(c.scenario) + "\n";
  std::vector<Log> logs;
  ASSERT_EQ(play(scenario,
                 [&] {
                   addPeople(people());
                   for (const Case& c : cases) {
                     if (c.empty) {
                       shell::useFile(rec::MAIL);
                       shell::dataFile(rec::MAIL).empty();
                       shell::releaseFile(rec::MAIL);
                     }
                     shell::dataFile(rec::MAIL).rec.clear();
                     shell::dataFile(rec::MAIL).rec.setString(rec::MAI_FIRSTNAME, "Hal");
                     rt::ProcedureRequest = rt::RequestSelect;
                     runNames();
                     logs.push_back(log());
                   }
                 }),
            0)
      << transcript;
  ASSERT_EQ(logs.size(), std::size(cases));
  for (size_t i = 0; i < logs.size(); ++i) {
    SCOPED_TRACE(cases[i].scenario);
    EXPECT_EQ(logs[i].response, cases[i].response);
    EXPECT_EQ(logs[i].handedBack, cases[i].handedBack);
    EXPECT_EQ(logs[i].first, cases[i].first);
  }
}

// A picker's select button works on an empty list too: it answers 1 with a cleared
// buffer. Its pop-up item, like every item that needs a row, is greyed there.
TEST_F(BrowsePicker, SelectOnAnEmptyListAnswersWithABlankRecord) {
  ASSERT_EQ(pick(R"(
expect ?List rows 0
expect "Select" enabled
right-click ?List
choose nothing
press "Select"
)",
                 {}),
            0)
      << transcript;
  EXPECT_TRUE(said(R"(popup "&Add | ~&Open | ~&Delete | - | ~Cop&y | ~&Select")")) << transcript;
  EXPECT_EQ(log().response, 1);
  EXPECT_EQ(log().first, "");
}

// A step locator walks by letters; a blank is no letter and leaves the list where it is.
TEST_F(BrowsePicker, ABlankMovesNoStepLocator) {
  ASSERT_EQ(pick(R"(
choose tab "Initial"
expect ?List row 2 shows "Hal"
key b on ?List
expect ?List row 1 shows "Bob"
key Space on ?List
expect ?List row 1 shows "Bob"
expect ?List selected 1
press "Close"
)"),
            0)
      << transcript;
}

// In the file's own order a picker starts at the file's current record, which a caller
// that holds the file open left there; without one it starts at the beginning.
TEST_F(BrowsePicker, InFileOrderAPickerStartsAtTheCurrentRecord) {
  shell::BrowseSetup s = namesSetup();
  s.sheet = "";
  s.orders = {{nullptr, {.locator = shell::Locator::None}}};
  for (const bool current : {true, false}) {
    log() = Log{};
    std::filesystem::remove("MAIL.KVD");
    // Ida is the ninth of twelve: the page is topped up from before her.
    const std::string scenario = current ? "expect ?List row 2 shows Ida\nexpect ?List selected 2\npress Select"
                                         : "expect ?List row 1 shows Ann\nexpect ?List selected 1\npress Select";
    ASSERT_EQ(play(scenario,
                   [s, current] {
                     const std::vector<int32_t> at = addPeople(people());
                     shell::useFile(rec::MAIL);
                     if (current) shell::dataFile(rec::MAIL).getByPointer(at[8]);
                     rt::ProcedureRequest = rt::RequestSelect;
                     runNames(s);
                     shell::releaseFile(rec::MAIL);
                   }),
              0)
        << transcript;
    EXPECT_EQ(log().first, current ? "Ida" : "Ann");
  }
}

// A picker may open at the top of its first order whatever its caller left, and show its
// select button only when picking, as the default button.
TEST_F(BrowsePicker, FromTheTopWithASelectButtonOnlyForPicking) {
  shell::BrowseSetup setup = namesSetup();
  setup.selectFromTop = true;
  setup.selectOnlyWhenPicking = true;
  const auto run = [&](int32_t request, const std::string& scenario, const std::vector<Person>& list) {
    log() = Log{};
    std::filesystem::remove("MAIL.KVD");
    return play(scenario, [setup, request, list] {
      addPeople(list);
      shell::dataFile(rec::MAIL).rec.setString(rec::MAI_FIRSTNAME, "Hal");
      rt::ProcedureRequest = request;
      runNames(setup);
    });
  };
  ASSERT_EQ(run(rt::RequestSelect, R"(
expect ?List row 1 shows "Ann"
expect ?List selected 1
expect "Select" visible
expect "Select" enabled
key Down on ?List
key Enter on ?List
)",
                people()),
            0)
      << transcript;
  EXPECT_EQ(log().response, 1);
  EXPECT_EQ(log().first, "Bob");

  ASSERT_EQ(run(rt::RequestNone, R"(
expect ?List row 1 shows "Ann"
expect ?Select hidden
expect ?Select disabled
right-click ?List
choose nothing
press "Close"
)",
                people()),
            0)
      << transcript;
  EXPECT_TRUE(said(R"(popup "&Add | &Open | &Delete | - | Cop&y | ~&Select")")) << transcript;
}

}  // namespace
