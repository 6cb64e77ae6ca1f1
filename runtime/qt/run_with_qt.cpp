#include "runtime/qt/run_with_qt.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "runtime/headless/scenario.h"
#include "runtime/qt/resources.h"
#include "runtime/window/program.h"

namespace rt::qt {
namespace {

bool setInEnvironment(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

}  // namespace

bool displayAvailable() {
  return setInEnvironment("QT_QPA_PLATFORM") || setInEnvironment("DISPLAY") || setInEnvironment("WAYLAND_DISPLAY");
}

int runWithQt(int argc, char** argv, std::function<void()> programMain, QtOptions options) {
  if (!displayAvailable()) {
    std::fprintf(stderr,
                 "No display is available to show the program's windows (neither DISPLAY nor WAYLAND_DISPLAY is "
                 "set).\nRun it on a desktop, or set QT_QPA_PLATFORM=offscreen to run without one.\n");
    return 2;
  }
  QApplication app(argc, argv);
  // The program decides when it ends, not the last window closing.
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(defaultWindowIcon());
  QtPresenter presenter(std::move(options));
  int code = 0;
  {
    Program program(presenter);
    presenter.attach(&program);
    program.start(std::move(programMain));
    QApplication::exec();
    // The loop may end before the program (the session ends): every accept returns so
    // the procedures unwind.
    if (!program.ended()) program.stop();
    code = program.wait();
    const std::string failure = program.failure();
    if (!failure.empty()) std::fprintf(stderr, "%s\n", failure.c_str());
    presenter.attach(nullptr);
  }
  return code;
}

int runScenarioWithQt(const std::string& scenarioPath, std::function<void()> programMain,
                      std::ostream& transcript, const std::string& screenshots) {
  Scenario scenario;
  try {
    scenario = loadScenario(scenarioPath);
  } catch (const std::exception& e) {
    transcript << "FAIL " << e.what() << "\n";
    return 2;
  }
  // Pictures need no screen.
  if (!setInEnvironment("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int argc = 1;
  char name[] = "zandrel";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(defaultWindowIcon());
  QtOptions options;
  options.screenshots = screenshots;
  options.endLoopWithProgram = false;
  QtPresenter mirror(std::move(options));  // attached to no program: it only shows
  int result = 2;
  std::thread run([&] {
    ScenarioOptions so;
    so.mirror = &mirror;
    so.rested = [&] { mirror.catchUp(); };
    result = runScenario(scenario, std::move(programMain), transcript, so);
    mirror.catchUp();
    QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
  });
  QApplication::exec();
  run.join();
  return result;
}

}  // namespace rt::qt
