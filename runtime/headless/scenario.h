// Scenarios: scripted user actions and expectations run against a program with the
// headless presenter and a virtual clock. The language is described in docs/scenarios.md.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/window/presenter.h"

namespace rt {

struct ScenarioLine {
  int number = 0;                   // line number in the file
  std::vector<std::string> words;   // quoted texts keep their blanks, quotes removed
  std::vector<bool> quotedWord;     // which words were quoted
  std::string source;               // the line as written
};

struct Scenario {
  std::string name;
  std::vector<ScenarioLine> lines;
};

// Throws std::runtime_error naming the line for text that is no scenario.
Scenario parseScenario(const std::string& text, const std::string& name);
Scenario loadScenario(const std::string& path);

struct ScenarioOptions {
  // Real seconds the program may stay busy before the run says on stderr that it still
  // waits; it waits on all the same, however long (a hang is ended by whoever started it).
  int restSeconds = 30;
  // A second presenter shown everything the scripted one is (windows drawn off screen for
  // pictures, say); its input and answers are not wanted.
  Presenter* mirror = nullptr;
  // Called when the program rests before each line and after the last one.
  std::function<void()> rested;
  // Called whenever the program comes to rest, between the timers of a wait too: lets
  // the mirror catch up with everything shown.
  std::function<void()> atEveryRest;
};

// Runs `programMain` as the program's main thread against the scenario and writes the
// transcript. 0 when every expectation held and the program ended; 1 when an expectation
// failed, the program failed, or it waited for input the scenario does not give; 2 when
// the scenario cannot be read.
int runScenario(const Scenario& scenario, std::function<void()> programMain, std::ostream& transcript,
                ScenarioOptions options = {});
int runScenario(const std::string& path, std::function<void()> programMain, std::ostream& transcript);

}  // namespace rt
