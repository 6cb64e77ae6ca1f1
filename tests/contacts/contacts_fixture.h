// The contact book's procedures run as their callers will run them: in a program thread
// against a scenario, in a fresh data folder seeded by the test, with the program's own
// window definitions and the platform's recording stand-ins (dial and open requests show
// in the transcript).
#pragma once

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "contacts/contacts.h"
#include "runtime/file/data_file.h"
#include "runtime/headless/scenario.h"
#include "runtime/platform/platform.h"
#include "runtime/value/date.h"
#include "runtime/window/procedure_state.h"
#include "shell/file_use.h"
#include "shell/procedures.h"
#include "shell/records/mail.h"
#include "tests/platform/stand_in_desktop.h"
#include "tests/shell/program_fixture.h"

namespace testing_contacts {

// The day the tests' scenarios start on ("today" in a scenario's first line).
inline const rt::DayNumber kToday = rt::makeDate(3, 15, 2024);
inline const std::string kTodayLine = "today 2024-03-15\n";

using Values = std::initializer_list<std::pair<std::string_view, std::string_view>>;

class ContactsTest : public testing_shell::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    contacts::registerProcedures();
    rt::platform::useRecording();
    desktop_.emplace();
  }
  void TearDown() override {
    desktop_.reset();
    rt::platform::useLinux();
    rt::setClockForTesting(nullptr);
    ProgramTest::TearDown();
  }

  // 0 when every expectation held and the program ended (docs/scenarios.md).
  int play(const std::string& scenario, std::function<void()> programMain, rt::ScenarioOptions options = {}) {
    std::ostringstream out;
    int rc = 2;
    try {
      rc = rt::runScenario(rt::parseScenario(scenario, "test"), std::move(programMain), out, std::move(options));
    } catch (const std::exception& e) {
      out << "scenario error: " << e.what() << '\n';
    }
    transcript = out.str();
    return rc;
  }
  bool said(const std::string& text) const { return transcript.find(text) != std::string::npos; }

  // "YYYY-MM-DD" as its day number; any other value as it is.
  static std::string dateOr(std::string_view value) {
    int y = 0, m = 0, d = 0;
    if (value.size() == 10 && std::sscanf(std::string(value).c_str(), "%4d-%2d-%2d", &y, &m, &d) == 3)
      return std::to_string(rt::makeDate(m, d, y));
    return std::string(value);
  }
  // Adds a record to a data file, its fields and memos named by label (a date as
  // "YYYY-MM-DD"); its pointer.
  static int32_t add(const rt::Layout& layout, Values values) {
    rt::DataFile f(layout);
    if (!f.create() || !f.open()) return 0;
    f.rec.clear();
    for (const auto& [name, value] : values) {
      if (const rt::Field* field = rt::findField(layout, name)) f.rec.setText(*field, dateOr(value));
      else if (const rt::Memo* memo = rt::findMemo(layout, name)) f.rec.setMemo(*memo, value);
    }
    return f.add() ? f.pointer() : 0;
  }
  static int32_t addContact(Values values) { return add(rec::MAIL, values); }

  // What a procedure left its caller.
  struct Left {
    int32_t response = 0;
    std::unique_ptr<rt::Record> buffer;  // the MAIL buffer as the procedure left it
    std::string text(const rt::Field& f) const { return buffer->getText(f); }
  };
  // Calls a procedure as the names hub does: MAIL held open, the contact at `pointer`
  // read under watch (for an insert: the buffer cleared, or holding the contact to copy),
  // then `between` (another station at work), then the procedure under `request`.
  Left call(const std::string& scenario, const char* procedure, int32_t request, int32_t pointer = 0,
            std::function<void()> between = {}) {
    Left left;
    const int rc = play(scenario, [&] {
      shell::ProcedureFiles files{&rec::MAIL};
      files.open();
      rt::DataFile& mail = shell::dataFile(rec::MAIL);
      mail.rec.clear();
      if (pointer != 0) {
        mail.watch();
        EXPECT_TRUE(mail.getByPointer(pointer));
      }
      if (between) between();
      rt::ProcedureRequest = request;
      shell::findProcedure(procedure)();
      left.response = rt::ProcedureResponse;
      left.buffer = std::make_unique<rt::Record>(mail.rec);
    });
    EXPECT_EQ(rc, 0) << transcript;
    return left;
  }

  // The record as stored now, or nullptr when it is gone.
  static std::unique_ptr<rt::DataFile> stored(const rt::Layout& layout, int32_t pointer) {
    auto f = std::make_unique<rt::DataFile>(layout);
    if (!f->open() || !f->getByPointer(pointer)) return nullptr;
    return f;
  }
  static std::string storedText(int32_t pointer, const rt::Field& field) {
    auto f = stored(rec::MAIL, pointer);
    return f ? f->rec.getText(field) : "(gone)";
  }

 private:
  std::optional<testing_platform::StandInDesktop> desktop_;
};

}  // namespace testing_contacts
