// A program driven through the Qt presenter on the offscreen platform: the test pumps
// the GUI loop while the program runs in its own threads.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/qt/qt_presenter.h"
#include "runtime/qt/window_widget.h"
#include "runtime/window/definition.h"
#include "runtime/window/program.h"

namespace rt::qt::test {

// The window definitions the tests open.
std::shared_ptr<const WindowDef> fixtureWindow(const std::string& label);

// Control numbers of the FORM fixture (its list: 60 dialog units high with a header).
inline constexpr int kName = 2, kActive = 3, kKind = 4, kPerson = 5, kCompany = 6, kList = 7, kSheet = 8,
                     kOnFirst = 10, kOnSecond = 12, kOk = 13, kCancel = 14, kExt = 15, kButtonBox = 16;

// What a program thread saw, readable from the test thread.
class Journal {
 public:
  void add(std::string line) {
    std::lock_guard lock(m_);
    lines_.push_back(std::move(line));
  }
  std::vector<std::string> lines() const {
    std::lock_guard lock(m_);
    return lines_;
  }
  bool has(const std::string& line) const {
    for (const auto& l : lines())
      if (l == line) return true;
    return false;
  }

 private:
  mutable std::mutex m_;
  std::vector<std::string> lines_;
};

class QtProgramTest : public ::testing::Test {
 protected:
  void start(std::function<void()> programMain, QtOptions options = {}) {
    presenter_ = std::make_unique<QtPresenter>(std::move(options));
    program_ = std::make_unique<Program>(*presenter_);
    presenter_->attach(program_.get());
    program_->start(std::move(programMain));
  }
  void TearDown() override {
    if (program_) {
      program_->stop();
      program_->wait();
      program_.reset();
    }
    pump(std::chrono::milliseconds(20));
    presenter_.reset();
    QApplication::processEvents();
  }
  // Runs the GUI loop until `done` holds, however slowly the machine gets there; false
  // after the limit, which only a fault reaches.
  bool until(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::minutes(2)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    do {  // at least one turn, however late this thread runs
      QApplication::processEvents(QEventLoop::AllEvents, 5);
      if (done()) return true;
    } while (std::chrono::steady_clock::now() < end);
    return false;
  }
  // Runs the GUI loop until the program has ended (answers it is waiting for may still
  // be on their way through the loop); its exit code.
  int finish() {
    until([&] { return program_->ended(); });
    return program_->wait();
  }
  void pump(std::chrono::milliseconds d) {
    until([] { return false; }, d);
  }
  // Lets the program take in what was delivered, then the GUI show its answer. The
  // program needs nothing of the GUI thread to come to rest, however long it takes.
  void settle() {
    for (int i = 0; i < 3; ++i) {
      program_->waitIdle(std::chrono::hours(1));
      presenter_->drain();
      pump(std::chrono::milliseconds(10));
    }
  }
  WindowWidget* windowTitled(const QString& title) {
    for (WindowId id : presenter_->windows())
      if (WindowWidget* w = presenter_->window(id); w && w->windowTitle() == title && w->isVisible()) return w;
    return nullptr;
  }
  WindowWidget* waitWindow(const QString& title) {
    WindowWidget* found = nullptr;
    until([&] { return (found = windowTitled(title)) != nullptr; });
    return found;
  }

  std::unique_ptr<QtPresenter> presenter_;
  std::unique_ptr<Program> program_;
};

}  // namespace rt::qt::test
