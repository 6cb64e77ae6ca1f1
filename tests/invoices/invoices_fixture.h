// The invoices' procedures run as their callers run them: in a program thread against a
// scenario, in a fresh data folder seeded by the test, with the program's own window
// definitions; the contact book's client picker is there, as in the program.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "contacts/contacts.h"
#include "invoices/invoices.h"
#include "shell/return_address.h"
#include "runtime/file/data_file.h"
#include "runtime/headless/scenario.h"
#include "runtime/value/date.h"
#include "runtime/window/procedure_state.h"
#include "shell/procedures.h"
#include "tests/shell/program_fixture.h"

namespace testing_invoices {

using Values = std::initializer_list<std::pair<std::string_view, std::string_view>>;

class InvoicesTest : public testing_shell::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    contacts::registerProcedures();
    invoices::registerProcedures();
    shell::ClearReturnAddress();
    rt::setClockForTesting([] { return rt::makeDate(3, 15, 2024); });
  }
  void TearDown() override {
    rt::setClockForTesting(nullptr);
    shell::ClearReturnAddress();
    ProgramTest::TearDown();
  }

  // 0 when every expectation held and the program ended (docs/scenarios.md). With
  // `beforeLine`, it runs (as another station would) each time the program rests before
  // a line, with that line's number among the lines.
  int play(const std::string& scenario, std::function<void()> programMain,
           std::function<void(int)> beforeLine = nullptr) {
    std::ostringstream out;
    int rc = 2;
    try {
      rt::ScenarioOptions options;
      int line = 0;
      if (beforeLine) options.rested = [&] { beforeLine(++line); };
      rc = rt::runScenario(rt::parseScenario(scenario, "test"), std::move(programMain), out, options);
    } catch (const std::exception& e) {
      out << "scenario error: " << e.what() << '\n';
    }
    transcript = out.str();
    return rc;
  }
  // Runs the procedure of that name with `request` under the scenario; its response.
  int32_t runProcedure(const std::string& name, const std::string& scenario, int32_t request = rt::RequestNone,
                       std::function<void(int)> beforeLine = nullptr) {
    int32_t response = 0;
    const int rc = play(
        scenario,
        [&] {
          rt::ProcedureRequest = request;
          shell::findProcedure(name)();
          response = rt::ProcedureResponse;
        },
        std::move(beforeLine));
    EXPECT_EQ(rc, 0) << transcript;
    return response;
  }
  bool said(const std::string& text) const { return transcript.find(text) != std::string::npos; }

  // Adds a record, its fields and memos named by label; its pointer.
  static int32_t add(const rt::Layout& layout, Values values) {
    rt::DataFile f(layout);
    if (!f.create() || !f.open()) return 0;
    f.rec.clear();
    for (const auto& [name, value] : values) {
      if (const rt::Field* field = rt::findField(layout, name)) {
        if (!f.rec.setText(*field, value)) ADD_FAILURE() << name << " takes no " << value;
      } else if (const rt::Memo* memo = rt::findMemo(layout, name)) {
        f.rec.setMemo(*memo, value);
      } else {
        ADD_FAILURE() << "no field " << name;
      }
    }
    return f.add() ? f.pointer() : 0;
  }
  // The record as stored now, or nullptr when it is gone.
  static std::unique_ptr<rt::DataFile> stored(const rt::Layout& layout, int32_t pointer) {
    auto f = std::make_unique<rt::DataFile>(layout);
    if (!f->create() || !f->open() || !f->getByPointer(pointer)) return nullptr;
    return f;
  }
  static std::string storedText(const rt::Layout& layout, int32_t pointer, const rt::Field& field) {
    auto f = stored(layout, pointer);
    return f ? f->rec.getText(field) : "(gone)";
  }
  // One field of every record, in file order.
  static std::vector<std::string> column(const rt::Layout& layout, const rt::Field& field) {
    std::vector<std::string> all;
    rt::DataFile f(layout);
    if (!f.create() || !f.open()) return all;
    f.setFileOrder();
    while (f.next()) all.push_back(f.rec.getText(field));
    return all;
  }
};

}  // namespace testing_invoices
