// Scenarios run against the small test program: modality, threads, timers, the
// accept-all pass, message boxes, missing input and the end of the program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "runtime/value/date.h"
#include "runtime/window/definition.h"
#include "runtime/window/procedure_state.h"
#include "runtime/window/program.h"
#include "tests/window/test_program.h"

namespace zt {
namespace {

using Log = std::vector<std::string>;

class ScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override { useTestDefinitions(); }
  int run(const std::string& scenario, std::function<void(TestData&)> main) {
    data = TestData{};
    return runText(scenario, [this, main] { main(data); }, transcript);
  }
  int runMenu(const std::string& scenario) { return run(scenario, menuProc); }
  bool said(const std::string& text) const { return transcript.find(text) != std::string::npos; }
  TestData data;
  std::string transcript;
};

TEST_F(ScenarioTest, MenuCallsFormWhichBlocksItUntilItCloses) {
  const int rc = runMenu(R"(
expect window "Test Menu"
expect ?Product shows "Welcome"
press "Names"
expect active "Update Member"
expect "Name:" shows "Smith"
type "Jones" into "Name:"
type "12.5" into "Amount:"
press "Paid"
press "Work"
press "OK"
expect no window "Update Member"
expect active "Test Menu"
expect ?Product shows "Jones"
press "Close"
expect exit 0
)");
  ASSERT_EQ(rc, 0) << transcript;
  EXPECT_EQ(data.name, "Jones");
  EXPECT_EQ(data.amount, rt::Decimal::read("12.5"));
  EXPECT_EQ(data.paid, "X");
  EXPECT_EQ(data.kind, "W");
  EXPECT_TRUE(said("block #1")) << transcript;
  EXPECT_TRUE(said("unblock #1")) << transcript;
  EXPECT_EQ(data.log.front(), "form open request 2");
  EXPECT_NE(std::find(data.log.begin(), data.log.end(), "menu got response 1"), data.log.end());
}

// Tab walks the controls that take the focus in definition order (the hidden note and the
// prompts are passed over), round to the first; Shift+Tab walks back.
TEST_F(ScenarioTest, TabMovesTheFocusAsTheDesktopDoes) {
  const int rc = runMenu(R"(
press "Names"
type "Jones" into "Name:"
key Tab
expect ?Amount focused
key Tab
key Tab
expect ?Kind focused
key Tab
expect ?OK focused
key Tab
key Tab
expect ?Name focused
key Shift+Tab
expect ?Cancel focused
press "Cancel"
press "Close"
expect exit 0
)");
  ASSERT_EQ(rc, 0) << transcript;
}

TEST_F(ScenarioTest, UserCannotReachTheBlockedCaller) {
  const int rc = runMenu(R"(
press "Names"
press "Close" in window "Test Menu"
)");
  EXPECT_EQ(rc, 1);
  EXPECT_TRUE(said("FAIL line 3: window \"Test Menu\" is blocked by a window over it")) << transcript;
  // The failed run still unwinds every procedure.
  EXPECT_EQ(data.log.back(), "menu closed");
}

TEST_F(ScenarioTest, CancelledFormLeavesResponseCancelled) {
  const int rc = runMenu(R"(
press "Names"
type "Nobody" into ?Name
press "Cancel"
expect ?Product shows "Welcome"
press "Close"
)");
  ASSERT_EQ(rc, 0) << transcript;
  EXPECT_NE(std::find(data.log.begin(), data.log.end(), "menu got response 2"), data.log.end());
}

// The accept-all pass takes every input control in order and stops at the first one
// that refuses its input; Completed comes only when all took theirs.
TEST_F(ScenarioTest, AcceptAllPassStopsAtRejectingControl) {
  const int rc = run(R"(
press "Names"
type "abc" into "Amount:"
press "OK"
expect window "Update Member"
expect beeps 2
type "7" into "Amount:"
press "OK"
expect no window "Update Member"
press "Close"
)", [](TestData& d) {
    d.redisplayRejected = false;  // keep the bad text on screen so the pass meets it
    menuProc(d);
  });
  ASSERT_EQ(rc, 0) << transcript;
  const Log want = {"form open request 2", "selected 4", "rejected 4", "selected 4", "selected 10",
                    "accepted 10",
                    // first pass: the name is taken, the amount refuses, no Completed
                    "accepted 2", "rejected 4", "selected 4",
                    "accepted 4",
                    "selected 10", "accepted 10",
                    // second pass runs through
                    "accepted 2", "accepted 4", "accepted 5", "accepted 6", "completed",
                    "form closed response 1", "menu got response 1", "menu closed"};
  EXPECT_EQ(data.log, want) << transcript;
}

TEST_F(ScenarioTest, RejectedInputIsRedisplayedAndRefocused) {
  const int rc = runMenu(R"(
press "Names"
type "   " into "Name:"
expect "Name:" shows "Smith"
expect beeps 1
press "Cancel"
press "Close"
)");
  ASSERT_EQ(rc, 0) << transcript;
  EXPECT_EQ(data.name, "Smith");
}

struct MessageCase {
  const char* answer;
  const char* status;
};

TEST_F(ScenarioTest, MessageBoxReturnsTheButtonChosen) {
  const MessageCase cases[] = {{"Yes", "answer 2"}, {"No", "answer 4"}, {"Cancel", "answer 64"}};
  for (const auto& c : cases) {
    const int rc = runMenu(std::string(R"(
press "Ask"
expect message "Question" "Save the changes?"
answer )") + c.answer + R"(
expect no message
press "Close"
)");
    ASSERT_EQ(rc, 0) << transcript;
    EXPECT_TRUE(said(std::string("status #1.1 \"") + c.status + "\"")) << transcript;
    EXPECT_TRUE(said("message \"Question\" \"Save the changes?\" buttons Yes|No|Cancel default No icon question"))
        << transcript;
  }
}

TEST_F(ScenarioTest, ScenarioFailuresNameWhatIsWrong) {
  const struct {
    const char* scenario;
    const char* message;
  } cases[] = {
      {"press \"Names\"\n", "FAIL the program waits for input that the scenario does not give; "
                            "the active window is #2 \"Update Member\""},
      {"press \"Ask\"\n", "message box \"Question\" \"Save the changes?\" is open"},
      {"press \"Ask\"\nanswer Ok\n", "FAIL line 2: the message box \"Question\" \"Save the changes?\" has no button \"Ok\""},
      {"press \"Ask\"\npress \"Close\"\n", "FAIL line 2: a message box \"Question\" \"Save the changes?\" waits for an answer"},
      {"press \"Nothing\"\n", "FAIL line 1: window \"Test Menu\" has no control Nothing"},
      {"expect window \"Elsewhere\"\n", "FAIL line 1: no window \"Elsewhere\" is open"},
      {"expect ?Product shows \"Other\"\n", "FAIL line 1: control ?Product shows \"Welcome\", not \"Other\""},
      {"press \"Close\"\nexpect exit 3\n", "FAIL the program ended with exit code 0, not 3"},
      {"press \"Close\"\npress \"Close\"\n", "FAIL line 2: the program has ended"},
      {"jump\n", "FAIL line 1: unknown action \"jump\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runMenu(c.scenario), 1) << c.scenario;
    EXPECT_TRUE(said(c.message)) << transcript;
    EXPECT_EQ(data.log.back(), "menu closed") << c.scenario;
  }
}

TEST_F(ScenarioTest, ProgramFailureFailsTheScenario) {
  const int rc = run("press \"Names\"\n", [](TestData& d) {
    d.throwInForm = true;
    menuProc(d);
  });
  EXPECT_EQ(rc, 1);
  EXPECT_TRUE(said("end 3\nFAIL the program failed: thread 1 failed: the form broke")) << transcript;
}

TEST_F(ScenarioTest, PopupMenuAnswersTheItemNumber) {
  const struct {
    const char* choice;
    const char* status;
  } cases[] = {{"\"Select\"", "chose 1"}, {"\"Last\"", "chose 4"}, {"2", "chose 2"},
               {"\"Disabled\"", "chose 0"}, {"nothing", "chose 0"}};
  for (const auto& c : cases) {
    const int rc = runMenu(std::string("press \"About\"\nchoose ") +
                           (std::string(c.choice) == "nothing" ? "nothing" : std::string("popup ") + c.choice) +
                           "\npress \"Close\"\n");
    ASSERT_EQ(rc, 0) << transcript;
    EXPECT_TRUE(said(std::string("status #1.2 \"") + c.status + "\"")) << transcript;
  }
  EXPECT_TRUE(said("popup \"&Select | - | +Checked | ~Disabled | &Last\"")) << transcript;
}

TEST_F(ScenarioTest, SplashTimerClosesAfterThreeVirtualSeconds) {
  const int rc = run(R"(
expect window ""
wait 2s
expect window ""
wait 99
expect window ""
wait 1
expect no window ""
expect exit 0
)", splashProc);
  ASSERT_EQ(rc, 0) << transcript;
  EXPECT_EQ(data.log, (Log{"splash Timer", "splash closed"}));
}

// An hour waited is no hour spent: a real clock would hold the run far beyond the bound
// (and the test's own time limit), however slow or busy the machine.
TEST_F(ScenarioTest, WaitsPassOnAVirtualClock) {
  const auto start = std::chrono::steady_clock::now();
  const int rc = runMenu("expect window \"Test Menu\"\nwait 3600s\npress \"Close\"\nexpect exit 0\n");
  ASSERT_EQ(rc, 0) << transcript;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::minutes(10)) << "the clock must be virtual";
}

TEST_F(ScenarioTest, SplashClosesOnAClickBeforeItsTimer) {
  const int rc = run("click\nexpect exit 0\n", splashProc);
  ASSERT_EQ(rc, 0) << transcript;
  EXPECT_EQ(data.log, (Log{"splash AlertKey", "splash closed"}));
}

TEST_F(ScenarioTest, AlertKeyAndMenuItem) {
  const int rc = runMenu("right-click\nkey \"Ctrl+PgDn\"\npress \"Exit\"\nexpect exit 0\n");
  ASSERT_EQ(rc, 0) << transcript;
  EXPECT_EQ(data.log, (Log{"alert MouseRight", "menu closed"}));
}

// A second program thread runs its panel beside the menu; turns pass first in, first
// out, so the same scenario gives the same transcript and log every time.
TEST_F(ScenarioTest, SecondThreadRunsBesideTheFirstDeterministically) {
  const std::string scenario = R"(
press "Panel"
expect active "Panel"
expect ?List rows 5
activate "Test Menu"
press "Names"
choose row "Member 3" in ?List in window "Panel"
choose tab "By City" in window "Panel"
activate "Update Member"
type "Brown" into "Name:"
press "OK"
expect ?Product shows "Brown"
press "Close" in window "Panel"
press "Close"
expect exit 0
)";
  std::string first;
  Log firstLog;
  for (int i = 0; i < 25; ++i) {
    ASSERT_EQ(runMenu(scenario), 0) << transcript;
    if (i == 0) {
      first = transcript;
      firstLog = data.log;
      continue;
    }
    ASSERT_EQ(transcript, first) << "run " << i;
    ASSERT_EQ(data.log, firstLog) << "run " << i;
  }
  EXPECT_TRUE(said("open #2 \"Panel\" thread 2")) << transcript;
  for (const char* entry : {"panel row chosen 3", "panel tab 2", "panel closed", "started thread 2"})
    EXPECT_NE(std::find(firstLog.begin(), firstLog.end(), entry), firstLog.end()) << entry;
}

TEST_F(ScenarioTest, ClosingTheMenuEndsThePanelThreadToo) {
  const int rc = runMenu("press \"Panel\"\nactivate \"Test Menu\"\npress \"Close\"\nexpect exit 0\n");
  ASSERT_EQ(rc, 0) << transcript;
  EXPECT_EQ(data.log.back(), "panel closed");
  EXPECT_TRUE(said("close #2 \"Panel\"\nend 0")) << transcript;
}

TEST_F(ScenarioTest, HaltInTheSecondThreadEndsTheWholeProgram) {
  for (int code : {0, 1}) {
    const int rc = run(R"(
press "Panel"
choose row 2 in ?List
expect message "Halt" "File Creation Error!"
answer Ok
expect exit )" + std::to_string(code) + "\n",
                       [code](TestData& d) {
                         d.haltInPanel = true;
                         d.haltCode = code;
                         menuProc(d);
                       });
    ASSERT_EQ(rc, 0) << transcript;
    EXPECT_TRUE(said("close #1 \"Test Menu\"")) << transcript;
    EXPECT_EQ(data.log.back(), "menu closed");
  }
}

// A date line fixes the program's today from its start; texts beyond ASCII compare as
// characters whether the program shows them in its code page or a definition in UTF-8.
TEST_F(ScenarioTest, TodayLineAndTextsBeyondAscii) {
  const int rc = run(R"(
today 2024-03-15
expect ?Product shows "Müller"
press "Close"
expect exit 0
)",
                     [](TestData& d) {
                       d.log.push_back(std::to_string(rt::today()));
                       d.product = "M\xfcller";  // code-page bytes, as the program keeps them
                       menuProc(d);
                     });
  ASSERT_EQ(rc, 0) << transcript;
  EXPECT_EQ(data.log.front(), std::to_string(rt::makeDate(3, 15, 2024)));
  rt::setClockForTesting(nullptr);

  EXPECT_EQ(run("today 2024-02-30\npress \"Close\"\n", menuProc), 2) << transcript;
  const int wrong = run("expect ?Product shows \"Muller\"\n", [](TestData& d) {
    d.product = "M\xfcller";
    menuProc(d);
  });
  EXPECT_EQ(wrong, 1) << transcript;
}

// What a user sees beyond a control's text: a message box's buttons, default and icon, a
// text shown by a window that has closed since, and a file written in the data folder.
// Each expectation holds where it should and fails, naming what it found, where it should not.
TEST_F(ScenarioTest, MessageButtonsShownTextsAndFiles) {
  namespace fs = std::filesystem;
  const fs::path before = fs::current_path();
  rt::setDefinitionFolder(fs::absolute(rt::definitionFolder()).string());  // the data folder is elsewhere
  const fs::path folder = fs::temp_directory_path() / ("zandrel-scenario-files-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  fs::current_path(folder);
  std::ofstream("export.csv", std::ios::binary) << "\"First\",\"Last\"\r\n\"Hans\",\"M\xfcller\"\r\n";
  std::ofstream("notes.txt", std::ios::binary) << "one\ntwo\nthree";
  std::ofstream("empty.txt", std::ios::binary) << "";

  const std::string opening = R"(
press "Names"
type "Jones" into "Name:"
press "OK"
expect no window "Update Member"
)";
  const std::string passing = opening + R"(
expect shown "Update Member"
expect shown "Jones"
press "Ask"
expect message "Question" "Save the changes?" buttons Yes|No|Cancel default No icon question
expect message "Question" buttons Cancel|Yes|No
expect message "Question" icon question default No
answer Yes
expect shown "answer 2"
expect file "export.csv" contains "\"Hans\",\"Müller\"\n"
expect file "export.csv" lines 2
expect file "notes.txt" lines 3
expect file "notes.txt" contains "two\nthree"
expect file "empty.txt" lines 0
press "Close"
expect exit 0
)";
  const int rc = runMenu(passing);
  EXPECT_EQ(rc, 0) << transcript;

  const struct {
    std::string scenario;
    const char* failure;
  } cases[] = {
      {"press \"Ask\"\nexpect message \"Question\" buttons Yes|No\n",
       "FAIL line 2: the open box is message box \"Question\" \"Save the changes?\" with the buttons "
       "Yes|No|Cancel, default No, icon question"},
      {"press \"Ask\"\nexpect message \"Question\" default Yes\n", "FAIL line 2: the open box is message box"},
      {"press \"Ask\"\nexpect message \"Question\" \"Save the changes?\" icon exclamation\n",
       "FAIL line 2: the open box is message box"},
      {"press \"Ask\"\nexpect message \"Question\" buttons Yes|Maybe\n", "FAIL line 2: no button is called \"Maybe\""},
      {"press \"Ask\"\nexpect message \"Question\" colour red\n", "FAIL line 2: write: expect message"},
      // Shown before the last action only: the form's texts are gone with the next line.
      {opening + "press \"Ask\"\nanswer No\nexpect shown \"Update Member\"\n",
       "FAIL line 8: no window showed \"Update Member\" since the last action"},
      {opening + "expect shown \"Jones \"\nexpect shown \"Nowhere\"\n",
       "FAIL line 7: no window showed \"Nowhere\" since the last action"},
      {"expect file \"export.csv\" contains \"Muller\"\n",
       "FAIL line 1: file \"export.csv\" does not contain \"Muller\""},
      {"expect file \"notes.txt\" lines 2\n", "FAIL line 1: file \"notes.txt\" has 3 lines"},
      {"expect file \"missing.txt\" lines 0\n", "FAIL line 1: the data folder has no file \"missing.txt\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runMenu(c.scenario), 1) << c.scenario;
    EXPECT_TRUE(said(c.failure)) << c.scenario << "\n" << transcript;
  }
  fs::current_path(before);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace zt
