// What every window gets from the procedure frame: its help button runs the help list,
// or stays disabled while the program has none; F1 does the same where the window has a
// help id, except while the help texts are open in the thread; and a procedure that asks
// for the resizer has its controls follow the window's size.
#include <gtest/gtest.h>

#include "runtime/window/program.h"
#include "shell/file_use.h"
#include "shell/procedure.h"
#include "shell/procedures.h"
#include "shell/records/help.h"
#include "tests/shell/pattern_fixture.h"

namespace {

std::vector<std::string>& calls() {
  static std::vector<std::string> c;
  return c;
}

// The window under test: logs what it hears of its own controls.
class Plain : public shell::PlainWindow {
 public:
  explicit Plain(bool resizes) : PlainWindow("TWINDOW", {}) {
    if (resizes) useResizer();
  }

 private:
  void takeEvent(const rt::Event& e) override {
    if (e.kind != rt::EventKind::Accepted) return;
    if (e.control == window().byEquate("?Close")) return closeWith(rt::ResponseCancelled);
    calls().push_back("window heard " + window().def().control(e.control).equate);
  }
};

// Stands in for the help list: says with which request it ran.
void helpList() {
  calls().push_back("help list, request " + std::to_string(rt::ProcedureRequest));
  rt::ProcedureRequest = 0;
  rt::ProcedureResponse = 2;
}

class FrameTest : public testing_shell::PatternTest {
 protected:
  void SetUp() override {
    PatternTest::SetUp();
    calls().clear();
  }
  void TearDown() override {
    shell::unregisterProcedure("VORNA125");
    PatternTest::TearDown();
  }
};

TEST_F(FrameTest, TheHelpButtonRunsTheHelpListWhenTheProgramHasOne) {
  ASSERT_EQ(play(R"(
expect "Help" disabled
press "Close"
)",
                 [] { Plain(false).run(); }),
            0)
      << transcript;

  shell::registerProcedure("VORNA125", helpList);
  ASSERT_EQ(play(R"(
expect "Help" enabled
press "Help"
key F1 on ?Entry
press "Close"
)",
                 [] {
                   rt::ProcedureRequest = rt::RequestChange;  // the window's own request is not handed on
                   Plain(false).run();
                 }),
            0)
      << transcript;
  EXPECT_EQ(calls(), (std::vector<std::string>{"help list, request 0", "help list, request 0"}));
}

// The help list opened from its own form would overwrite the text being edited.
TEST_F(FrameTest, FunctionKeyOneWaitsWhileTheHelpTextsAreOpen) {
  shell::registerProcedure("VORNA125", helpList);
  ASSERT_EQ(play(R"(
key F1 on ?Entry
press "Close"
)",
                 [] {
                   shell::useFile(rec::HELP);
                   Plain(false).run();
                   shell::releaseFile(rec::HELP);
                 }),
            0)
      << transcript;
  EXPECT_TRUE(calls().empty());
}

TEST_F(FrameTest, ControlsFollowTheWindowThroughTheResizer) {
  ASSERT_EQ(play(R"(
expect ?Close at 116 60 40 14
resize 200 120
expect ?Close at 156 100 40 14
expect ?Entry at 5 6 125 11
press "Close"
)",
                 [] { Plain(true).run(); }),
            0)
      << transcript;
  ASSERT_EQ(play(R"(
resize 200 120
expect ?Close at 116 60 40 14
press "Close"
)",
                 [] { Plain(false).run(); }),
            0)
      << transcript;
}

}  // namespace
