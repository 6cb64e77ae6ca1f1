// zandrel                                   the program, on the desktop
// zandrel --scenario FILE [--screenshots DIR]
//                                           a scenario: headless, or with the windows
//                                           drawn off screen and saved as pictures
// Data files are read and written in the current directory.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "runtime/headless/scenario.h"
#include "runtime/platform/platform.h"
#include "shell/program_start.h"

#ifdef ZANDREL_WITH_QT
#include "runtime/qt/run_with_qt.h"
#endif

namespace {

int usage() {
  std::cerr << "usage: zandrel [--scenario FILE [--screenshots DIR]]\n";
  return 2;
}

bool haveDisplay() {
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    if (const char* s = std::getenv(v); s && *s) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::string scenario, screenshots;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--scenario" && i + 1 < argc) scenario = argv[++i];
    else if (a == "--screenshots" && i + 1 < argc) screenshots = argv[++i];
    else return usage();
  }
  if (!screenshots.empty() && scenario.empty()) return usage();

  if (!scenario.empty()) {
    // Scenarios start nothing on the desktop: the requests show in the transcript.
    rt::platform::useRecording();
    if (screenshots.empty()) return rt::runScenario(scenario, shell::ProgramMain, std::cout);
#ifdef ZANDREL_WITH_QT
    return rt::qt::runScenarioWithQt(scenario, shell::ProgramMain, std::cout, screenshots);
#else
    std::cerr << "zandrel: the window system is not built yet; pictures of the windows cannot be made\n";
    return 2;
#endif
  }

#ifdef ZANDREL_WITH_QT
  if (!haveDisplay()) {
    std::cerr << "zandrel: there is no display to show the windows on (DISPLAY is not set)\n";
    return 2;
  }
  return rt::qt::runWithQt(argc, argv, shell::ProgramMain);
#else
  (void)haveDisplay;
  std::cerr << "zandrel: the window system is not built yet; run a scenario with --scenario FILE\n";
  return 2;
#endif
}
