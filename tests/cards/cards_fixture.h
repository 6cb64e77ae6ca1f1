// The reference files' procedures run as a user runs them: a scenario drives the program's
// own windows in a fresh data folder, with the desktop's services recorded, not started.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cards/procedures.h"
#include "runtime/headless/scenario.h"
#include "runtime/platform/platform.h"
#include "runtime/window/procedure_state.h"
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

  // Calls `form` as its list does: the file held open and the record read under watch (or
  // the buffer cleared for an insert), then `between` (another station at work), then the
  // form with `request`. Returns the form's response.
  int runForm(const std::string& scenario, const rt::Layout& layout, int32_t request, int32_t pointer,
              std::function<void()> form, std::function<void()> between = {}) {
    int32_t response = 0;
    const int rc = play(scenario, [&] {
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
      response = rt::ProcedureResponse;
    });
    EXPECT_EQ(rc, 0) << transcript;
    return response;
  }
};

// The record as stored, read outside the program; its file closed again.
inline std::unique_ptr<rt::DataFile> stored(const rt::Layout& layout, int32_t pointer) {
  auto f = std::make_unique<rt::DataFile>(layout);
  if (!f->open() || !f->getByPointer(pointer)) return nullptr;
  return f;
}
inline int64_t countOf(const rt::Layout& layout) {
  rt::DataFile f(layout);
  return f.open() ? f.records() : -1;
}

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
