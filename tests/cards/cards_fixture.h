// The reference files' procedures run as a user runs them: a scenario (play) drives the
// program's own windows in a fresh data folder, with the desktop's services recorded, not
// started.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cards/procedures.h"
#include "runtime/image/image.h"
#include "runtime/platform/platform.h"
#include "runtime/window/procedure_state.h"
#include "runtime/window/definition.h"
#include "shell/file_use.h"
#include "tests/platform/stand_in_desktop.h"
#include "tests/report/pictures.h"
#include "tests/shell/pattern_fixture.h"

namespace testing_cards {

class CardsTest : public testing_shell::PatternTest {
 protected:
  void SetUp() override {
    const std::string programWindows = rt::definitionFolder();
    PatternTest::SetUp();
    rt::setDefinitionFolder(programWindows);  // the program's own windows, not the pattern tests'
    cards::registerProcedures();
    rt::platform::useRecording();
    desktop_.emplace();
  }
  void TearDown() override {
    desktop_.reset();
    rt::platform::useLinux();
    PatternTest::TearDown();
  }

  // Calls `form` as its list does (callFormAsList) under `scenario`; the form's response.
  int runForm(const std::string& scenario, const rt::Layout& layout, int32_t request, int32_t pointer,
              std::function<void()> form, std::function<void()> between = {}) {
    int32_t response = 0;
    const int rc = play(scenario, [&] { response = testing_shell::callFormAsList(layout, request, pointer, form, between); });
    EXPECT_EQ(rc, 0) << transcript;
    return response;
  }

 private:
  std::optional<testing_platform::StandInDesktop> desktop_;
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

// A PNG picture as the card form stores it.
inline std::string photo(int width, int height) {
  return *rt::image::toStored(pictures::written(pictures::halves(width, height), "png"));
}

}  // namespace testing_cards
