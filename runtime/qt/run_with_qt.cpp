#include "runtime/qt/run_with_qt.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "runtime/headless/scenario.h"
#include "runtime/qt/copy_slot.h"
#include "runtime/qt/resources.h"
#include "runtime/window/program.h"

namespace rt::qt {
namespace {

bool setInEnvironment(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// Qt ends the process when the display named in the environment does not answer, with
// advice to reinstall. While the application starts, its messages are held back; a fatal
// one becomes a plain message and exit code 2, as when no display is set at all.
std::vector<std::string>& heldMessages() {
  static std::vector<std::string> held;
  return held;
}

void holdStartMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type != QtFatalMsg) {
    heldMessages().push_back(text.toStdString());
    return;
  }
  std::string display;
  for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"})
    if (setInEnvironment(name)) display = std::string(name) + "=" + std::getenv(name);
  const std::string why = heldMessages().empty() ? text.toStdString() : heldMessages().front();
  std::fprintf(stderr,
               "zandrel: cannot open windows on the display (%s): %s\n"
               "Run it on a desktop, or set QT_QPA_PLATFORM=offscreen to run without one.\n",
               display.c_str(), why.c_str());
  std::_Exit(2);
}

// The application, with the start-up messages handled as above.
std::unique_ptr<QApplication> startApplication(int& argc, char** argv) {
  heldMessages().clear();
  const QtMessageHandler before = qInstallMessageHandler(holdStartMessages);
  auto app = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(before);
  for (const auto& m : heldMessages()) std::fprintf(stderr, "%s\n", m.c_str());
  return app;
}

// The program on the desktop: its name, which windows without a title of their own show;
// the desktop entry its windows belong to, by which the window manager groups them; and
// its icon. Set before the first window: the window manager reads them as it appears.
void presentAsProgram() {
  QApplication::setApplicationName(QStringLiteral("Zandrel"));
  QGuiApplication::setDesktopFileName(QStringLiteral("zandrel"));
  QApplication::setQuitOnLastWindowClosed(false);  // the program decides when it ends
  QApplication::setWindowIcon(defaultWindowIcon());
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
  // Neither needs the display: the fonts are read while the application connects to it,
  // the icon drawn while it lists the fonts.
  std::jthread fontConfiguration(readFontConfiguration);
  const auto app = startApplication(argc, argv);
  std::jthread programIcon(drawProgramIcon);
  presentAsProgram();
  // A second copy on the same data folder opens its windows beside the first's.
  std::error_code ec;
  const auto here = std::filesystem::current_path(ec);
  const CopySlot slot(ec ? std::string(".") : here.string());
  options.copy = slot.number();
  if (const char* log = std::getenv("ZANDREL_PAINT_LOG"); log && *log) options.paintLog = log;
  options.warmUp = true;
  QtPresenter presenter(std::move(options));
  int code = 0;
  {
    Program program(presenter);
    presenter.attach(&program);
    program.start(std::move(programMain));
    // The GUI thread has nothing to do until the program's first window comes.
    QTimer::singleShot(0, qApp, [&fontConfiguration, &programIcon] {
      fontConfiguration.join();
      warmUpFirstWindow();
      programIcon.join();  // the first window hands the desktop its images
    });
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
  presentAsProgram();
  QtOptions options;
  options.screenshots = screenshots;
  options.endLoopWithProgram = false;
  QtPresenter mirror(std::move(options));  // attached to no program: it only shows
  int result = 2;
  std::thread run([&] {
    ScenarioOptions so;
    so.mirror = &mirror;
    so.atEveryRest = [&] { mirror.catchUp(); };
    result = runScenario(scenario, std::move(programMain), transcript, so);
    mirror.catchUp();  // all it was sent is done before the loop ends
    QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
  });
  QApplication::exec();
  run.join();
  return result;
}

}  // namespace rt::qt
