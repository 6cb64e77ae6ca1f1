// The program's windows on a real X screen under a real window manager (started by
// owned_windows.sh, in a data folder it prepared): a window opened over another of its
// thread is transient for it, stays above it when the user clicks the window it blocks,
// and hands the focus back to the topmost window that takes input when it closes; a
// window of another thread stands on its own and blocks nothing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "runtime/platform/platform.h"
#include "runtime/qt/qt_presenter.h"
#include "runtime/qt/window_widget.h"
#include "runtime/window/program.h"
#include "shell/main/areas.h"
#include "shell/program_start.h"
#include "tests/desktop/x_desktop.h"

namespace desktop_test {
namespace {

using rt::qt::WindowWidget;

constexpr const char* kMainMenu = "Zandrel  Version 5.55b";

class OwnedWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!desktop_.missing().empty()) GTEST_SKIP() << desktop_.missing();
    presenter_ = std::make_unique<rt::qt::QtPresenter>();
    program_ = std::make_unique<rt::Program>(*presenter_);
    presenter_->attach(program_.get());
    program_->start(shell::ProgramMain);
    menu_ = await(kMainMenu);  // once the splash has closed by itself
  }
  void TearDown() override {
    if (program_) {
      program_->stop();
      program_->wait();
    }
    QApplication::processEvents();
    presenter_.reset();
    QApplication::processEvents();
  }

  // Runs the GUI loop until `done` holds. A correct run gets there as soon as the screen
  // does, however slowly; only a fault waits out the minute.
  static bool until(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
  }
  // The program rests, what it sent is on the screen, the window manager has dealt with
  // it and the program with the window manager's answers (a focus handed to a blocked
  // window comes back as a request for the one that blocks it: three rounds).
  void settle() {
    for (int round = 0; round < 3; ++round) {
      ASSERT_TRUE(until([&] { return program_->waitIdle(std::chrono::milliseconds(0)); }));
      presenter_->drain();
      QApplication::processEvents();
      XDesktop::sync(qApp->nativeInterface<QNativeInterface::QX11Application>()->connection());
      desktop_.roundTrip();
      XDesktop::sync(qApp->nativeInterface<QNativeInterface::QX11Application>()->connection());
      QApplication::processEvents();
    }
  }
  WindowWidget* shown(const QString& title) const {
    for (rt::WindowId id : presenter_->windows())
      if (WindowWidget* w = presenter_->window(id); w && w->isVisible() && w->windowTitle() == title) return w;
    return nullptr;
  }
  WindowWidget* await(const QString& title) {
    WindowWidget* w = nullptr;
    EXPECT_TRUE(until([&] { return (w = shown(title)) && w->windowHandle()->isExposed(); })) << title.toStdString();
    settle();
    return w;
  }
  // Clicks the control whose caption (without its "&"), tip or equate is `name`.
  void press(WindowWidget* w, const std::string& name) {
    ASSERT_TRUE(w);
    for (int n = 1; n <= w->def().count(); ++n) {
      const rt::ControlDef& c = w->def().control(n);
      QString caption = QString::fromStdString(c.text).remove('&');
      if (caption.toStdString() != name && c.tip != name && c.equate != name) continue;
      auto* button = qobject_cast<QAbstractButton*>(w->control(n));
      ASSERT_TRUE(button) << name;
      return click(button->mapToGlobal(button->rect().center()));
    }
    FAIL() << "no control " << name << " in " << w->windowTitle().toStdString();
  }
  // A click where the user sees `w` and none of `over`: on its title bar, as a user
  // raises a window, or else on the first spot of it left in view. `w` may take it or be
  // blocked.
  void clickOn(WindowWidget* w, std::initializer_list<const QWidget*> over = {}) {
    const QRect frame = w->frameGeometry();
    const auto inView = [&](QPoint p) {
      for (const QWidget* o : over)
        if (o->frameGeometry().contains(p)) return false;
      return true;
    };
    const int bar = (frame.top() + w->geometry().top()) / 2;
    for (int x = frame.center().x(); x > frame.left(); x -= 10)
      if (inView({x, bar})) return click({x, bar});
    for (int y = frame.top() + 4; y < frame.bottom(); y += 10)
      for (int x = frame.left() + 4; x < frame.right(); x += 10)
        if (inView({x, y})) return click({x, y});
    FAIL() << w->windowTitle().toStdString() << " is out of view";
  }
  void click(QPoint p) {
    desktop_.click(p.x(), p.y());
    settle();
  }
  static XWindow x(const QWidget* w) { return w ? static_cast<XWindow>(w->winId()) : 0; }
  int level(const QWidget* w) { return desktop_.level(x(w)); }
  std::string focused() {
    const XWindow f = desktop_.focus();
    for (rt::WindowId id : presenter_->windows())
      if (WindowWidget* w = presenter_->window(id); w && x(w) == f) return w->windowTitle().toStdString();
    return "X window " + std::to_string(f);
  }

  XDesktop desktop_;
  std::unique_ptr<rt::qt::QtPresenter> presenter_;
  std::unique_ptr<rt::Program> program_;
  WindowWidget* menu_ = nullptr;
};

// The names list over the main menu, its appointments over it: each is transient for the
// window it was opened over; a click on the blocked names list leaves the appointments on
// top with the focus; closing them gives the focus to the names list.
TEST_F(OwnedWindows, AWindowStaysAboveTheWindowItBlocks) {
  press(menu_, "Names & Information Files");
  WindowWidget* names = await("Names And Information");
  press(names, "Check Appointments");
  WindowWidget* appointments = await("Appointments");
  ASSERT_TRUE(names && appointments);
  EXPECT_EQ(desktop_.transientFor(x(names)), x(menu_));
  EXPECT_EQ(desktop_.transientFor(x(appointments)), x(names));
  EXPECT_EQ(desktop_.transientFor(x(menu_)), 0u);

  clickOn(names, {appointments});
  EXPECT_GT(level(appointments), level(names)) << "the blocked names list came over the appointments";
  EXPECT_GT(level(names), level(menu_));
  EXPECT_EQ(focused(), "Appointments");

  press(appointments, "Close");
  EXPECT_EQ(focused(), "Names And Information");
}

// "Export Client Records" over the import and export window over the main menu: its
// Cancel gives the focus to the import and export window, not to the main menu it blocks.
TEST_F(OwnedWindows, ClosingHandsTheFocusToTheTopmostWindowThatTakesInput) {
  press(menu_, "Import & Export Files");
  WindowWidget* files = await("Zandrel");
  press(files, "Export Client Records");
  WindowWidget* fields = await("Choose Fields for Export...");
  ASSERT_TRUE(files && fields);
  EXPECT_EQ(desktop_.transientFor(x(files)), x(menu_));
  EXPECT_EQ(desktop_.transientFor(x(fields)), x(files));
  press(fields, "Cancel");
  EXPECT_EQ(focused(), "Zandrel");
  press(files, "Close");
  EXPECT_EQ(focused(), kMainMenu);
}

// The downline panel runs in a thread of its own beside the names list: it belongs to no
// window of the list's thread, and each takes clicks and the focus while the other is up.
TEST_F(OwnedWindows, AnotherThreadsWindowStandsOnItsOwn) {
  press(menu_, "Names & Information Files");
  WindowWidget* names = await("Names And Information");
  press(names, "?PanelThreadButton");
  WindowWidget* panel = await("Close Panel->");
  ASSERT_TRUE(names && panel);
  EXPECT_EQ(desktop_.transientFor(x(panel)), 0u);
  EXPECT_EQ(panel->parentWidget(), nullptr);
  EXPECT_EQ(focused(), "Close Panel->");

  clickOn(names, {panel});
  EXPECT_EQ(focused(), "Names And Information");
  EXPECT_GT(level(names), level(panel));
  clickOn(panel, {names});
  EXPECT_EQ(focused(), "Close Panel->");
  EXPECT_GT(level(panel), level(names));
}

}  // namespace
}  // namespace desktop_test

int main(int argc, char** argv) {
  if (const desktop_test::XDesktop desktop; !desktop.missing().empty()) {
    std::printf("skipped: %s\n", desktop.missing().c_str());
    return 77;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zandrel"));
  QApplication::setQuitOnLastWindowClosed(false);
  zandrel::registerAreas();
  rt::platform::useRecording();  // nothing starts on the desktop
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
