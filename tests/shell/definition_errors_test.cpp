// A window whose stored definition is missing, empty, cut short or invalid is said in a
// message that names its file and the cause; what needed the window ends and the program
// goes on, except without a main menu, where the program ends once the message is read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "runtime/window/program.h"
#include "shell/browse.h"
#include "shell/form.h"
#include "shell/procedure.h"
#include "shell/process.h"
#include "shell/program_start.h"
#include "shell/records/records.h"
#include "shell/report_pattern.h"
#include "shell/search_form.h"
#include "tests/shell/browse_fixture.h"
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
// What "Call" runs when it is not the broken window.
std::function<void()> called;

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
    if (e.control == window().byEquate("?Call") && called) {
      called();
      EXPECT_EQ(rt::ProcedureResponse, rt::ResponseCancelled);
    } else if (e.control == window().byEquate("?Call")) {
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
  void TearDown() override {
    called = nullptr;
    PatternTest::TearDown();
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

// A test window's definition with every `from` replaced by `to`.
void damagedCopy(const fs::path& into, const std::string& proc, const std::string& from, const std::string& to) {
  std::ifstream in(fs::path(ZANDREL_TESTS_DIR) / "shell" / "windows" / (proc + "_RSC.json"));
  std::string text{std::istreambuf_iterator<char>(in), {}};
  size_t replaced = 0;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()), ++replaced)
    text.replace(at, from.size(), to);
  ASSERT_GT(replaced, 0u) << proc << " has no " << from;
  std::ofstream(into / (proc + "_RSC.json")) << text;
}

// The card form of the tests: its picture's controls besides OK and Cancel.
void cardForm() {
  rt::ProcedureRequest = rt::RequestInsert;
  shell::Form({.procedure = "test$TFORMS", .files = {&rec::CARDS}, .record = &rec::CARDS, .label = "P4$FORMWINDOW",
               .picture = &rec::CAR_PHOTOGRAPH})
      .run();
}

shell::SearchFormSetup citySearch() {
  shell::SearchFormSetup s;
  s.procedure = "test$TSEARCH";
  s.files = {&rec::ZIP};
  s.file = &rec::ZIP;
  s.criteria = {{"?City", &rec::ZIP_CITY, nullptr, shell::kKindString, shell::LOC_MATCHTYPE_BEGINSWITH}};
  return s;
}

// Every pattern finds the controls it works with before anything else: a definition
// without one, or with another kind of control in its place, is said with the file and
// the control, nothing is opened or written, and the caller goes on.
TEST_F(DefinitionErrors, EachPatternSaysTheControlItLacksAndTheCallerGoesOn) {
  struct Case {
    const char* pattern;
    const char* proc;
    std::string from, to;
    std::function<void()> run;
    std::string cause;
  };
  const Case cases[] = {
      {"browse without its list", "TBROWSE", "\"equate\": \"?List\"", "\"equate\": \"?Gone\"",
       [] { shell::Browse(testing_browse::namesSetup()).run(); },
       "TBROWSE_RSC.json: \"P1$BROWSEWINDOW\" has no list \"?List\""},
      {"browse with a button for its list", "TBROWSE", "\"kind\": \"list\", \"equate\": \"?List\"",
       "\"kind\": \"button\", \"equate\": \"?List\"", [] { shell::Browse(testing_browse::namesSetup()).run(); },
       "TBROWSE_RSC.json: \"P1$BROWSEWINDOW\" has \"?List\" as a button, not a list"},
      {"browse without a locator", "TBROWSE", "\"equate\": \"?LastLocator\"", "\"equate\": \"?Gone\"",
       [] { shell::Browse(testing_browse::namesSetup()).run(); },
       "TBROWSE_RSC.json: \"P1$BROWSEWINDOW\" has no entry \"?LastLocator\""},
      {"form without OK", "TFORMS", "\"equate\": \"?OK\"", "\"equate\": \"?Gone\"",
cardForm,
       "TFORMS_RSC.json: \"P4$FORMWINDOW\" has no button \"?OK\""},
      {"form whose picture is no image", "TFORMS", "\"kind\": \"image\"", "\"kind\": \"string\"",
cardForm,
       "TFORMS_RSC.json: \"P4$FORMWINDOW\" has \"?Image1\" as a string, not an image"},
      {"search form without its criterion", "TSEARCH", "\"equate\": \"?City\"", "\"equate\": \"?Gone\"",
       [] { shell::RunSearchForm(citySearch()); }, "TSEARCH_RSC.json: \"P1$FORMWINDOW\" has no control \"?City\""},
      {"search form as an update form without its search button", "TSEARCH", "\"equate\": \"?BeginSearch\"",
       "\"equate\": \"?Gone\"",
       [] {
         rt::ProcedureRequest = rt::RequestChange;
         shell::RunSearchForm(citySearch());
       },
       "TSEARCH_RSC.json: \"P1$FORMWINDOW\" has no button \"?BeginSearch\""},
      {"process without Cancel", "TPROCESS", "\"equate\": \"?ProgressCancel\"", "\"equate\": \"?Gone\"",
       [] { shell::Process({.files = {&rec::ZIP}, .file = &rec::ZIP, .procedure = "test$TPROCESS"}).run(); },
       "TPROCESS_RSC.json: \"P1$PROGRESSWINDOW\" has no button \"?ProgressCancel\""},
      {"report without its detail band", "", "", "",
       [] {
         auto def = std::make_shared<rt::report::ReportDef>();
         def->label = "P1$REPORT";
         shell::ReportPattern({.procedure = "test$TREPORT", .definition = def, .files = {&rec::ZIP}, .main = &rec::ZIP})
             .run();
       },
       "TREPORT_RSC.json: \"P1$REPORT\" has no detail band \"detail\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    for (const char* proc : {"TBROWSE", "TFORMS", "TSEARCH", "TPROCESS"}) fs::remove(windows_ / (std::string(proc) + "_RSC.json"));
    if (*c.proc) damagedCopy(windows_, c.proc, c.from, c.to);
    rt::setDefinitionFolder(windows_.string());  // read again, not the copy read before
    called = c.run;
    ASSERT_EQ(play(R"(
press "Call"
expect message "Window Definition Error" "This window cannot be opened: its stored definition cannot be used.\n)" +
                       quoted(c.cause) + R"(" buttons Ok icon hand
answer Ok
expect active "Caller"
press "Close"
expect exit 0
)",
                   [] { Caller().run(); }),
              0)
        << transcript;
    EXPECT_FALSE(fs::exists("CARDS.KVD") || fs::exists("ZIP.KVD") || fs::exists("MAIL.KVD")) << "a file was opened";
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
