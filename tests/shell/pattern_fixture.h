// Runs a procedure of the tests against a scenario, in a fresh data folder, with the
// window definitions kept beside the tests (tests/shell/windows).
#pragma once

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "runtime/headless/scenario.h"
#include "runtime/window/definition.h"
#include "runtime/window/procedure_state.h"
#include "shell/file_use.h"
#include "tests/shell/program_fixture.h"

namespace testing_shell {

// Calls `form` as a list does, in a program thread: the file held open, the record read
// under watch (or the buffer cleared for an insert), then `between` (another station at
// work), then the form with `request`. Returns the form's response.
inline int32_t callFormAsList(const rt::Layout& layout, int32_t request, int32_t pointer,
                              const std::function<void()>& form, const std::function<void()>& between = {}) {
  shell::ProcedureFiles files{&layout};
  files.open();
  rt::DataFile& f = shell::dataFile(layout);
  if (request == rt::RequestInsert) {
    f.rec.clear();
  } else {
    f.watch();
    EXPECT_TRUE(f.getByPointer(pointer));
  }
  if (between) between();
  rt::ProcedureRequest = request;
  form();
  return rt::ProcedureResponse;
}

class PatternTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    folderBefore_ = rt::definitionFolder();
    rt::setDefinitionFolder((std::filesystem::path(ZANDREL_TESTS_DIR) / "shell" / "windows").string());
  }
  void TearDown() override {
    rt::setDefinitionFolder(folderBefore_);
    ProgramTest::TearDown();
  }

  // 0 when every expectation held and the program ended (see docs/scenarios.md).
  int play(const std::string& scenario, std::function<void()> programMain) {
    std::ostringstream out;
    int rc;
    try {
      rc = rt::runScenario(rt::parseScenario(scenario, "test"), std::move(programMain), out);
    } catch (const std::exception& e) {
      out << "scenario error: " << e.what() << '\n';
      rc = 2;
    }
    transcript = out.str();
    return rc;
  }
  bool said(const std::string& text) const { return transcript.find(text) != std::string::npos; }

 private:
  std::string folderBefore_;
};

}  // namespace testing_shell
