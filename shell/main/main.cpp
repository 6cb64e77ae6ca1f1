// zandrel                                   the program, on the desktop
// zandrel --scenario FILE [--screenshots DIR]
//                                           a scenario: headless, or with the windows
//                                           drawn off screen and saved as pictures
// zandrel --user-data [...]                 as started from the desktop's menu: in the
//                                           user's data folder (places.h), prepared on
//                                           the first start
// Data files are read and written in the current directory.
#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "runtime/headless/scenario.h"
#include "runtime/platform/platform.h"
#include "runtime/qt/run_with_qt.h"
#include "runtime/window/definition.h"
#include "shell/main/areas.h"
#include "shell/main/places.h"
#include "shell/program_start.h"

namespace {

int usage() {
  std::cerr << "usage: zandrel [--user-data] [--scenario FILE [--screenshots DIR]]\n";
  return 2;
}

// A scripted run shows no window, but reports still measure and draw their pages, which
// needs Qt's font machinery: an application on the off-screen platform.
int runHeadless(int argc, char** argv, const std::string& scenario) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication fonts(argc, argv);
  return rt::runScenario(scenario, shell::ProgramMain, std::cout);
}

}  // namespace

int main(int argc, char** argv) {
  std::string scenario, screenshots;
  bool userData = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Named before the data folder becomes the current one.
    if (a == "--scenario" && i + 1 < argc) scenario = std::filesystem::absolute(argv[++i]).string();
    else if (a == "--screenshots" && i + 1 < argc) screenshots = std::filesystem::absolute(argv[++i]).string();
    else if (a == "--user-data") userData = true;
    else return usage();
  }
  if (!screenshots.empty() && scenario.empty()) return usage();
  const std::string here = zandrel::programFolder();
  if (const auto windows = zandrel::installedDefinitions(here)) rt::setDefinitionFolder(*windows);
  if (userData) {
    const std::string why = zandrel::enterDataFolder(zandrel::userDataFolder(), here);
    if (!why.empty()) {
      std::cerr << "zandrel: " << why << "\n";
      return 2;
    }
  }
  zandrel::registerAreas();

  if (!scenario.empty()) {
    // Scenarios start nothing on the desktop: the requests show in the transcript.
    rt::platform::useRecording();
    if (screenshots.empty()) return runHeadless(argc, argv, scenario);
    return rt::qt::runScenarioWithQt(scenario, shell::ProgramMain, std::cout, screenshots);
  }
  // Says so clearly when there is no display.
  return rt::qt::runWithQt(argc, argv, shell::ProgramMain);
}
