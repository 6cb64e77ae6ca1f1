// Runs a program with windows on the desktop: the GUI loop on this thread, the program
// in its own threads.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "runtime/qt/qt_presenter.h"

namespace rt::qt {

// True when Qt has somewhere to show windows: a display, or a platform named explicitly
// in QT_QPA_PLATFORM (offscreen, for instance).
bool displayAvailable();

// Creates the application, the presenter and the program, starts `programMain` in the
// main program thread and runs the GUI loop until the program ends; the exit code.
// Without a display it says so on stderr and returns 2.
int runWithQt(int argc, char** argv, std::function<void()> programMain, QtOptions options = {});

// Runs a scenario (runtime/headless/scenario.h) as the scripted presenter answers it, while
// the Qt presenter draws the same windows off screen and saves a PNG of each into
// `screenshots`, the first time the program rests with it open. The scenario's result
// (0, 1 or 2).
int runScenarioWithQt(const std::string& scenarioPath, std::function<void()> programMain,
                      std::ostream& transcript, const std::string& screenshots);

}  // namespace rt::qt
