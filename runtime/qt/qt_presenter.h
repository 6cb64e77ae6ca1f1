// The Qt presenter: a window server on the GUI thread. Program threads call it; it
// copies what they send into a queue and returns at once, and the GUI thread puts it on
// screen. User input goes back through Program::deliver, dialog answers through
// Program::answer. It never waits for a program thread.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "runtime/window/event.h"
#include "runtime/window/presenter.h"

class QWidget;

namespace rt {
class Program;
}

namespace rt::qt {

class CommandQueue;
class PaintLog;
class WindowWidget;

struct QtOptions {
  // When set, a PNG of every window is saved here the first time the program rests with
  // it on screen and the screen has caught up (photograph, catchUp), so that it shows
  // what the user sees then: "<picture number>-<title>-<structure label>.png".
  std::string screenshots;
  // When set, each window's first paint and its closing are timed into this file
  // (paint_log.h).
  std::string paintLog;
  // The GUI loop ends when the program ends; off for a presenter that only mirrors a run
  // which another presenter answers, whose owner ends the loop itself.
  bool endLoopWithProgram = true;
  // Which copy of the program this is on its data folder (copy_slot.h): the framed
  // windows at the bottom of the program's window chain open this many steps down and
  // to the right of where the first copy's open, so that the user sees both.
  int copy = 0;
  // Once the first window has painted, what later windows are likely to need is made
  // while it is up (resources.h, warmUp): on the desktop, where the splash shows first.
  bool warmUp = false;
};

// How far each further copy's windows stand from the first's.
inline constexpr int kCopyStep = 40;  // pixels, right and down

class QtPresenter : public Presenter {
 public:
  explicit QtPresenter(QtOptions options = {});  // on the GUI thread, after QApplication
  ~QtPresenter() override;

  // The program that receives input and answers; set before it starts.
  void attach(Program* program) { program_ = program; }

  // ---- Presenter (any program thread) ----
  void openWindow(const WindowOpening& w) override;
  void closeWindow(WindowId id) override;
  void setWindow(WindowId id, const WindowProps& props) override;
  void setControl(WindowId id, const ControlProps& props) override;
  void createControl(WindowId id, const ControlDef& def, const ControlProps& props) override;
  void destroyControl(WindowId id, int number) override;
  void setList(WindowId id, int control, const ListContents& contents) override;
  void focus(WindowId id, int control) override;
  void showMessage(const MessageRequest& m) override;
  void showFileDialog(const FileDialogRequest& f) override;
  void showPopup(const PopupRequest& p) override;
  void showPrintDialog(const PrintDialogRequest& p) override;
  void withdraw(RequestId id) override;
  void setBusy(bool busy) override;
  void beep() override;
  void setDefaultIcon(const std::string& icon) override;
  void setClipboard(const std::string& text) override;
  void platformRequest(const std::string& what) override;
  void programEnded(int exitCode) override;
  // Made once every window open has been painted, so that none shows later for it.
  void prepareWindow(const std::shared_ptr<const WindowDef>& def) override;

  // ---- Any thread but the GUI thread ----
  // Waits until the GUI thread has shown everything pushed so far, then photographs the
  // windows not pictured yet; how a mirror of a scripted run keeps up with it whenever
  // the program rests. However long the GUI thread takes: a slow moment is no failure.
  void catchUp();

  // ---- GUI thread ----
  // Runs what the program threads have queued (the event loop does this by itself).
  void drain();
  // Pictures of the windows shown and not pictured yet (with the screenshots option):
  // called once the program rests and what it sent has been shown.
  void photograph();
  WindowWidget* window(WindowId id) const;
  std::vector<WindowId> windows() const;  // opening order
  // Open dialogs, message boxes and pop-up menus by their request.
  QWidget* dialog(RequestId id) const;
  std::vector<RequestId> dialogs() const;
  bool ended() const { return ended_; }
  int exitCode() const { return exitCode_; }
  std::vector<QString> screenshotsTaken() const { return shots_; }

 private:
  void push(std::function<void()> command);
  void deliver(WindowId id, Event e);
  void answer(RequestId id, DialogAnswer a);
  void open(const WindowOpening& w);
  void close(WindowId id);
  void activateTopOf(ThreadNo thread);
  QWidget* inputWindowOf(ThreadNo thread) const;
  bool keepsActivation(WindowWidget* w);
  void screenshot(WindowWidget* w);
  void firstPaint(WindowWidget* w);
  void prepareExpected();
  QWidget* parentFor(WindowId over) const;
  void message(const MessageRequest& m);
  void fileDialog(const FileDialogRequest& f);
  void popup(const PopupRequest& p);
  void printDialog(const PrintDialogRequest& p);

  QtOptions options_;
  std::unique_ptr<CommandQueue> queue_;
  std::unique_ptr<PaintLog> paintLog_;
  std::atomic<Program*> program_{nullptr};
  std::map<WindowId, QPointer<WindowWidget>> windows_;
  std::map<ThreadNo, std::vector<WindowId>> stacks_;  // each thread's windows, last opened last
  std::map<RequestId, QPointer<QWidget>> dialogs_;
  int busy_ = 0;
  int shotNumber_ = 0;
  bool warmedUp_ = false;
  std::set<WindowId> unpainted_;  // open and not painted yet
  std::set<WindowId> pictured_;   // photographed already
  std::vector<std::shared_ptr<const WindowDef>> expected_;  // to prepare once none is
  std::vector<QString> shots_;
  bool ended_ = false;
  int exitCode_ = 0;
};

// Translates "Desc|*.CSV|All Files|*.*" into Qt's name filters, each pattern also in the
// other case since file names here are case-sensitive: "Desc (*.CSV *.csv)", "All Files (*)".
QStringList nameFilters(const std::string& filter);
// The button code of a message box's standard button, and back; 0 when there is none.
int buttonCode(int standardButton);
int standardButton(int code);

}  // namespace rt::qt
