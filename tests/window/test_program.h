// A small program for the window tests: a menu that calls a form, starts a panel in a
// second program thread, asks questions and offers a pop-up menu; and a splash with a
// timer. Everything it does is written to a log the tests read.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/headless/scenario.h"
#include "runtime/value/decimal.h"

namespace zt {

struct TestData {
  std::string name = "Smith";
  rt::Decimal amount;
  std::string paid = " ";
  std::string kind = "H";
  std::string product = "Welcome";
  std::vector<std::string> log;  // shared by both program threads: the baton guards it
  bool redisplayRejected = true;   // the frame's usual Rejected handling
  bool haltInPanel = false;
  int haltCode = 0;
  bool throwInForm = false;
};

// Sets the definition folder to the tests' own windows.
void useTestDefinitions();

void menuProc(TestData& d);
void formProc(TestData& d);
void panelProc(TestData& d);
void splashProc(TestData& d);

// Runs `scenario` text against `main`; the transcript goes to `transcript`.
int runText(const std::string& scenario, std::function<void()> main, std::string& transcript);

}  // namespace zt
