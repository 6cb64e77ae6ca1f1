// The browse and tag tests: their procedures driven under a scenario in a fresh data
// folder, the way a user drives them, with the program's clock advanced by the scenario.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/headless/scenario.h"
#include "runtime/window/definition.h"
#include "shell/browse.h"
#include "tests/shell/pattern_fixture.h"

namespace testing_shell {

// The pattern tests' fixture, with the program's own windows within reach too (the
// progress window), and a run that lets another station act between the lines.
class ScenarioTest : public PatternTest {
 protected:
  void SetUp() override {
    const std::string programWindows = rt::definitionFolder();
    PatternTest::SetUp();
    rt::addDefinitionFolder(programWindows);
  }

  using PatternTest::play;
  // `beforeLine` runs outside the program (as another station would) each time the
  // program rests before a line, with that line's number among the lines.
  int play(const std::string& scenario, std::function<void()> main, std::function<void(int)> beforeLine) {
    std::ostringstream out;
    int rc = 2;
    try {
      rt::ScenarioOptions options;
      int line = 0;
      options.rested = [&] { beforeLine(++line); };
      rc = rt::runScenario(rt::parseScenario(scenario, "test"), std::move(main), out, options);
    } catch (const std::exception& e) {
      out << "scenario error: " << e.what() << '\n';
    }
    transcript = out.str();
    return rc;
  }
};

}  // namespace testing_shell

// ---- A names list for the browse tests (tests/shell/browse_names.cpp) ----

namespace testing_browse {

struct Person {
  std::string first, last;
  int level = 0;
  std::string marked;  // MAI:FROMWHAT: "X" lists the person on the "Level" tab
};
// The people of most tests: twelve names, two of them with the first name "Bob".
std::vector<Person> people();
// Adds the people to MAIL (in this order: file order) and returns their pointers.
std::vector<int32_t> addPeople(const std::vector<Person>& list);

// What the names list did, for the tests to look at afterwards.
struct Log {
  std::vector<std::string> events;  // "PageDown 6": an event and the records it read
  int64_t opened = 0;               // records read by the first display
  int32_t response = 0;             // ProcedureResponse the list left
  std::string first;                // MAI:FIRSTNAME in the buffer when the list returned
  bool handedBack = false;          // a picker handed a record back
  std::vector<std::string> formCalls;  // "insert", "change Hal", "delete Hal" ...
  int closeAfter = 0;                  // the list's file closes after so many records
};
Log& log();

// The list's particulars: tabs "First Name" (text stops), "Last Name", "Level" (a number
// locator over marked people only), "Initial" (a step locator on the first name), "File
// Order"; tag table 1 with the first name as value; the update form below.
shell::BrowseSetup namesSetup();
// Runs the names list with `setup` (after the caller left its request).
void runNames(const shell::BrowseSetup& setup);
void runNames();
// The update form: OK adds or changes the record, Cancel leaves it; a delete asks first.
void updateForm();

// Runs the names list over the usual people (or `list`) against a scenario.
class BrowseTest : public testing_shell::ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    log() = Log{};
  }
  int browse(const std::string& scenario, const std::vector<Person>& list = people()) {
    return browseWith(namesSetup(), scenario, list);
  }
  // The same with particulars of the test's own.
  int browseWith(const shell::BrowseSetup& setup, const std::string& scenario,
                 const std::vector<Person>& list = people()) {
    return play(scenario, [setup, list] {
      addPeople(list);
      runNames(setup);
    });
  }
  static bool logged(const std::string& event) {
    return std::find(log().events.begin(), log().events.end(), event) != log().events.end();
  }
  static std::string events() {
    std::string all;
    for (const std::string& e : log().events) all += e + "\n";
    return all;
  }
};

}  // namespace testing_browse
