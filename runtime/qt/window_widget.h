// One program window on screen: a top-level widget holding the controls of its
// definition at their dialog-unit places, turning user input into events for the
// program and the program's changes into widget state.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "runtime/qt/dialog_units.h"
#include "runtime/window/event.h"
#include "runtime/window/presenter.h"

class QAction;
class QButtonGroup;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTabWidget;
class QLabel;
class QFrame;

namespace rt::qt {

class ListControl;

class WindowWidget : public QWidget {
  Q_OBJECT
 public:
  using Sender = std::function<void(Event)>;
  // `owner`: the window of its thread it opens over (it is modal over that one and stays
  // with it on the desktop), or null. `offset`: how far a framed window without an owner
  // stands from where it would open.
  WindowWidget(const WindowOpening& opening, QWidget* owner, Sender send, QPoint offset = {});
  ~WindowWidget() override;

  WindowId id() const { return id_; }
  ThreadNo thread() const { return thread_; }
  const WindowDef& def() const { return *def_; }
  const DialogUnits& units() const { return units_; }

  void apply(const WindowProps& props);
  void applyControl(const ControlProps& props);
  void addControl(const ControlDef& def, const ControlProps& props);
  void removeControl(int number);
  void setList(int number, const ListContents& contents);
  void focusControl(int number);
  // The program closes the window: it goes without asking.
  void dismiss();
  // The window it was opened over went first: it belongs to `owner` now (the next one
  // down of its thread), or with none to nobody, and blocks what its owner blocks.
  void setOwner(QWidget* owner);

  // For tests and screenshots: the widget of a control (the action's menu or bar for
  // menu entries: null), the client area where controls sit, a menu entry's action.
  QWidget* control(int number) const;
  QAction* action(int number) const;
  QWidget* client() const;
  QStatusBar* statusBar() const { return status_; }
  const WindowProps& props() const { return props_; }
  // A window whose definition asks for no title bar (no title, no system menu, no boxes,
  // not resizable, as a splash) shows without the desktop's frame.
  static bool framed(const WindowDef& def);

  // Called once after the window was first painted.
  std::function<void()> onFirstPaint;
  // Asked when the window system activates the window (the user clicked it, or the
  // window manager chose it): false when it waits for another window, which is then
  // given the activation instead.
  std::function<bool()> keepsActivation;

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  struct Control {
    ControlDef def;
    ControlProps props;
    QPointer<QWidget> widget;
    QPointer<QAction> action;  // menus and items
    QPointer<QMenu> menu;
    QButtonGroup* group = nullptr;  // options: their radios
    bool dirty = false;             // typed into since the program last set it
    bool gone = false;
  };
  class Client;

  void build(const WindowOpening& opening);
  void makeControl(int number);
  QWidget* makeWidget(Control& c, int number, QWidget* parent);
  void makeMenuEntry(Control& c, int number);
  QWidget* parentFor(const Control& c) const;
  void placeFrame(Control& c, int number);
  void placeControl(int number);
  void fitIcon(Control& c);
  void showValue(int number);
  void refreshVisibility();
  bool effectivelyHidden(int number) const;
  bool effectivelyDisabled(int number) const;
  void applyStyle(Control& c);
  void layoutWindow();
  QSize allowedMinimum(QSize opened) const;
  void applyStatus();
  int currentTab(int sheet) const;

  // Input
  void send(Event e);
  void sendFor(int number, Event e);
  void edited(int number);
  void flush(int number);
  void flushAll();
  void pressed(int number);
  int numberOf(QObject* o) const;
  bool keyPress(int number, QKeyEvent* k);

  WindowId id_;
  ThreadNo thread_;
  std::shared_ptr<const WindowDef> def_;
  Sender send_;
  WindowProps props_;
  DialogUnits units_;
  std::vector<Control> controls_;  // control n at n - 1
  std::map<QObject*, int> owners_;
  Client* client_ = nullptr;
  QWidget* toolbarArea_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  QStatusBar* status_ = nullptr;
  std::vector<QLabel*> zones_;
  int applying_ = 0;  // > 0 while the program's changes are put on screen
  bool painted_ = false;
  bool dismissed_ = false;
  QSize lastSize_;
  std::optional<QPoint> reported_;  // the place last reported to the model (dialog units)
  QPoint offset_;
};

}  // namespace rt::qt
