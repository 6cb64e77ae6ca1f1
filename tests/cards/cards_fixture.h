// The reference files' procedures run as a user runs them: a scenario drives the program's
// own windows in a fresh data folder, with the desktop's services recorded, not started.
#pragma once

#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cards/procedures.h"
#include "runtime/headless/scenario.h"
#include "runtime/platform/platform.h"
#include "runtime/window/definition.h"
#include "shell/file_use.h"
#include "tests/shell/program_fixture.h"

namespace testing_cards {

class CardsTest : public testing_shell::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    cards::registerProcedures();
    rt::platform::useRecording();
  }
  void TearDown() override {
    rt::platform::useLinux();
    ProgramTest::TearDown();
  }

  // 0 when every expectation held and the program ended (docs/scenarios.md).
  int play(const std::string& scenario, std::function<void()> programMain) {
    std::ostringstream out;
    int rc = 2;
    try {
      rc = rt::runScenario(rt::parseScenario(scenario, "test"), std::move(programMain), out);
    } catch (const std::exception& e) {
      out << "scenario error: " << e.what() << '\n';
    }
    transcript = out.str();
    return rc;
  }
  bool said(const std::string& text) const { return transcript.find(text) != std::string::npos; }
};

// Adds one record per entry to this thread's instance of `file`: each function fills a
// cleared buffer. Returns the record pointers.
inline std::vector<int32_t> addRecords(const rt::Layout& file, const std::vector<std::function<void(rt::Record&)>>& fills) {
  shell::useFile(file);
  rt::DataFile& f = shell::dataFile(file);
  std::vector<int32_t> pointers;
  for (const auto& fill : fills) {
    f.rec.clear();
    fill(f.rec);
    if (f.add()) pointers.push_back(f.pointer());
  }
  shell::releaseFile(file);
  return pointers;
}

}  // namespace testing_cards
