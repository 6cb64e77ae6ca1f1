// The check area's procedures run as their callers run them: in a program thread against
// a scenario, in a fresh data folder seeded by the test, with the program's own window
// definitions and procedure table (the client picker of the contact book included).
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "checks/checks.h"
#include "contacts/contacts.h"
#include "runtime/file/data_file.h"
#include "runtime/headless/scenario.h"
#include "runtime/report/definition.h"
#include "runtime/value/date.h"
#include "runtime/window/procedure_state.h"
#include "shell/file_use.h"
#include "shell/records/checks.h"
#include "shell/records/mail.h"
#include "shell/records/plf.h"
#include "tests/reports/keeping_sink.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/record_fixture.h"

namespace testing_checks {

using testing_shell::Values;

// The day the tests run on: 15 March 2024.
inline rt::DayNumber testDay() { return rt::makeDate(3, 15, 2024); }

// The kinds of a print's controls, short, for the tables of a page's controls.
inline constexpr rt::report::ControlKind Line = rt::report::ControlKind::Line, Field = rt::report::ControlKind::Field,
                                         String = rt::report::ControlKind::String,
                                         Image = rt::report::ControlKind::Image;

class ChecksTest : public testing_shell::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    contacts::registerProcedures();
    checks::registerProcedures();
    rt::setClockForTesting([] { return testDay(); });
    rt::DataFile plf(rec::PLF);  // the branding file, which the program never creates
    ASSERT_TRUE(plf.create());
  }
  void TearDown() override {
    rt::setClockForTesting({});
    ProgramTest::TearDown();
  }

  // 0 when every expectation held and the program ended (docs/scenarios.md). `rested`
  // runs outside the program (as another station) each time it rests before a line, with
  // that line's number.
  int play(const std::string& scenario, std::function<void()> programMain, std::function<void(int)> rested = {}) {
    std::ostringstream out;
    int rc = 2;
    try {
      rt::ScenarioOptions options;
      int line = 0;
      if (rested) options.rested = [&] { rested(++line); };
      rc = rt::runScenario(rt::parseScenario(scenario, "test"), std::move(programMain), out, options);
    } catch (const std::exception& e) {
      out << "scenario error: " << e.what() << '\n';
    }
    transcript = out.str();
    return rc;
  }
  bool said(const std::string& text) const { return transcript.find(text) != std::string::npos; }

  // Runs a procedure of the area as a caller does: its request left, its answer read.
  int32_t runProcedure(const std::string& scenario, void (*procedure)(), int32_t request = rt::RequestNone) {
    int32_t answer = 0;
    const int rc = play(scenario, [&] {
      rt::ProcedureRequest = request;
      procedure();
      answer = rt::ProcedureResponse;
    });
    EXPECT_EQ(rc, 0) << transcript;
    return answer;
  }

  static int32_t add(const rt::Layout& layout, Values values) { return testing_shell::addRecord(layout, values); }
  static int32_t addCheck(Values values) { return add(rec::CHECKS, values); }
  static int32_t addClient(Values values) { return add(rec::MAIL, values); }
  static int32_t addPayee(Values values) { return add(rec::PAYEE, values); }

  static std::unique_ptr<rt::DataFile> stored(const rt::Layout& layout, int32_t pointer) {
    return testing_shell::storedRecord(layout, pointer);
  }
  // A field of every record of a file, in the order of a key.
  static std::vector<std::string> column(const rt::Layout& layout, const rt::Key& key, const rt::Field& field) {
    std::vector<std::string> all;
    rt::DataFile f(layout);
    if (!f.open()) return all;
    f.setKey(key);
    while (f.next()) all.push_back(f.rec.getText(field));
    return all;
  }
};

// For the prints: the pages sent to the printer are kept, those since the last freshSink().
class ChecksPrintTest : public ChecksTest {
 protected:
  void SetUp() override {
    ChecksTest::SetUp();
    freshSink();
  }
  void TearDown() override {
    rt::report::setPageSink(nullptr);
    ChecksTest::TearDown();
  }
  void freshSink() {
    sink_ = std::make_shared<reports_test::KeepingSink>();
    rt::report::setPageSink(sink_);
  }

  std::shared_ptr<reports_test::KeepingSink> sink_;
};

}  // namespace testing_checks
