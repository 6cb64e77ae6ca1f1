// A window whose stored definition is missing, empty, cut short or invalid is said in a
// message that names its file and the cause; what needed the window ends and the program
// goes on, except without a main menu, where the program ends once the message is read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/window/program.h"
#include "shell/procedure.h"
#include "shell/program_start.h"
#include "tests/shell/pattern_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kCaller = R"({
  "procedure": "TCALLER",
  "structures": {
    "P1$WINDOW": {
      "title": "Caller",
      "at": [0, 0, 160, 80],
      "controls": [
        {"kind": "button", "equate": "?Call", "text": "Call", "at": [4, 4, 40, 14]},
        {"kind": "button", "equate": "?Open", "text": "Open", "at": [4, 24, 40, 14]},
        {"kind": "button", "equate": "?Close", "text": "Close", "at": [116, 60, 40, 14]}
      ]
    }
  }
})";

// The broken window as a procedure of its own.
class Broken : public shell::PlainWindow {
 public:
  Broken() : PlainWindow("test$TBROKEN", {}) {}
};

bool brokenBuilt = true;

// A text as a scenario quotes it.
std::string quoted(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '"' ? std::string("\\\"") : std::string(1, c);
  return out;
}

// Calls the broken procedure, or opens its window as a small window of its own would.
class Caller : public shell::PlainWindow {
 public:
  Caller() : PlainWindow("test$TCALLER", {}) {}

 private:
  void takeEvent(const rt::Event& e) override {
    if (e.kind != rt::EventKind::Accepted) return;
    if (e.control == window().byEquate("?Close")) return closeWith(rt::ResponseCancelled);
    if (e.control == window().byEquate("?Call")) {
      rt::ProcedureRequest = rt::RequestChange;
      brokenBuilt = Broken().run();
      EXPECT_EQ(rt::ProcedureResponse, rt::ResponseCancelled);
      EXPECT_EQ(rt::ProcedureRequest, 0);
    }
    if (e.control == window().byEquate("?Open")) {
      rt::Window w("test$TBROKEN", "P1$WINDOW");
      ADD_FAILURE() << "the broken window was built";
    }
  }
};

class DefinitionErrors : public testing_shell::PatternTest {
 protected:
  void SetUp() override {
    PatternTest::SetUp();
    windows_ = folder_ / "windows";
    fs::create_directories(windows_);
    std::ofstream(windows_ / "TCALLER_RSC.json") << kCaller;
    rt::setDefinitionFolder(windows_.string());
  }
  fs::path windows_;
};

TEST_F(DefinitionErrors, EachCauseIsSaidWithTheFileAndTheCallerGoesOn) {
  struct Case {
    const char* name;
    const char* content;  // nullptr: no file at all
    std::string cause;
  };
  const std::string cut(kCaller, 120);
  const Case cases[] = {
      {"missing", nullptr, "the file is missing"},
      {"empty", "", "the file is empty"},
      {"cut short", cut.c_str(), "the file is cut short (it ends in the middle of the definition)"},
      {"not JSON", "{\"structures\": {,}}",
       "not valid JSON: at line 1, column 17: syntax error while parsing object key - unexpected ','; expected "
       "string literal"},
      {"no such structure", R"({"structures": {"P2$WINDOW": {"title": "Other"}}})",
       "has no structure \"P1$WINDOW\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(windows_ / "TBROKEN_RSC.json");
    if (c.content) std::ofstream(windows_ / "TBROKEN_RSC.json") << c.content;
    // A file that is read names its path; a missing structure names the file it is not in.
    const std::string file = std::string(c.name) == "no such structure" ? "TBROKEN_RSC.json"
                                                                          : (windows_ / "TBROKEN_RSC.json").string();
    const std::string said =
        "This window cannot be opened: its stored definition cannot be used.\\n" + quoted(file + ": " + c.cause);
    brokenBuilt = true;
    ASSERT_EQ(play(R"(
press "Call"
expect message "Window Definition Error" ")" + said + R"(" buttons Ok icon hand
answer Ok
expect active "Caller"
press "Open"
expect message "Window Definition Error" ")" + said + R"("
answer Ok
expect active "Caller"
press "Close"
expect exit 0
)",
                   [] { Caller().run(); }),
              0)
        << transcript;
    EXPECT_FALSE(brokenBuilt);
  }
}

// The program cannot go on without its main menu: the message is read, then it ends.
TEST_F(DefinitionErrors, WithoutItsMainMenuTheProgramEndsAfterTheMessage) {
  std::ofstream(windows_ / "VORNA036_RSC.json") << "";
  ASSERT_EQ(play(R"(
expect message "Window Definition Error" "This window cannot be opened: its stored definition cannot be used.\n)" +
                     (windows_ / "VORNA036_RSC.json").string() + R"(: the file is empty"
answer Ok
expect exit 3
)",
                 [] { shell::VORNA036(); }),
            0)
      << transcript;
}

}  // namespace
