#include "runtime/qt/qt_presenter.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QTimer>
#include <future>
#include <memory>
#include <utility>

#include "runtime/qt/command_queue.h"
#include "runtime/qt/fonts.h"
#include "runtime/qt/paint_log.h"
#include "runtime/qt/resources.h"
#include "runtime/qt/window_widget.h"
#include "runtime/window/program.h"
#include "runtime/window/window.h"

namespace rt::qt {

QtPresenter::QtPresenter(QtOptions options)
    : options_(std::move(options)),
      queue_(std::make_unique<CommandQueue>()),
      paintLog_(std::make_unique<PaintLog>(options_.paintLog)) {
  if (!options_.screenshots.empty()) QDir().mkpath(QString::fromStdString(options_.screenshots));
}

QtPresenter::~QtPresenter() {
  for (auto& [id, w] : windows_)
    if (w) delete w.data();
  while (busy_ > 0) {
    QApplication::restoreOverrideCursor();
    --busy_;
  }
}

void QtPresenter::push(std::function<void()> command) { queue_->push(std::move(command)); }

void QtPresenter::drain() { queue_->drain(); }

void QtPresenter::catchUp() {
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> shown = done->get_future();
  // Two turns of the loop after the queued work: the layouts and paints it posted run
  // before them.
  push([this, done] {
    QTimer::singleShot(0, qApp, [this, done] {
      QTimer::singleShot(0, qApp, [this, done] {
        photograph();
        done->set_value();
      });
    });
  });
  shown.wait();
}

void QtPresenter::deliver(WindowId id, Event e) {
  if (Program* p = program_.load()) p->deliver(id, std::move(e));
}

void QtPresenter::answer(RequestId id, DialogAnswer a) {
  dialogs_.erase(id);
  if (Program* p = program_.load()) p->answer(id, std::move(a));
}

// ---------------------------------------------------------------- calls from program threads

void QtPresenter::openWindow(const WindowOpening& w) {
  push([this, w] { open(w); });
}

void QtPresenter::closeWindow(WindowId id) {
  paintLog_->write("close", id);  // when the program closed it, not when the screen caught up
  push([this, id] { close(id); });
}

void QtPresenter::setWindow(WindowId id, const WindowProps& props) {
  push([this, id, props] {
    if (WindowWidget* w = window(id)) w->apply(props);
  });
}

void QtPresenter::setControl(WindowId id, const ControlProps& props) {
  push([this, id, props] {
    if (WindowWidget* w = window(id)) w->applyControl(props);
  });
}

void QtPresenter::createControl(WindowId id, const ControlDef& def, const ControlProps& props) {
  push([this, id, def, props] {
    if (WindowWidget* w = window(id)) w->addControl(def, props);
  });
}

void QtPresenter::destroyControl(WindowId id, int number) {
  push([this, id, number] {
    if (WindowWidget* w = window(id)) w->removeControl(number);
  });
}

void QtPresenter::setList(WindowId id, int control, const ListContents& contents) {
  push([this, id, control, contents] {
    if (WindowWidget* w = window(id)) w->setList(control, contents);
  });
}

void QtPresenter::focus(WindowId id, int control) {
  push([this, id, control] {
    if (WindowWidget* w = window(id)) w->focusControl(control);
  });
}

void QtPresenter::showMessage(const MessageRequest& m) {
  push([this, m] { message(m); });
}

void QtPresenter::showFileDialog(const FileDialogRequest& f) {
  push([this, f] { fileDialog(f); });
}

void QtPresenter::showPopup(const PopupRequest& p) {
  push([this, p] { popup(p); });
}

void QtPresenter::showPrintDialog(const PrintDialogRequest& p) {
  push([this, p] { printDialog(p); });
}

void QtPresenter::withdraw(RequestId id) {
  push([this, id] {
    auto it = dialogs_.find(id);
    if (it == dialogs_.end()) return;
    QPointer<QWidget> d = it->second;
    dialogs_.erase(it);  // taken away unanswered: the program has its own answer
    if (d) {
      d->hide();
      d->deleteLater();
    }
  });
}

void QtPresenter::setBusy(bool on) {
  push([this, on] {
    if (on) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      ++busy_;
    } else if (busy_ > 0) {
      QApplication::restoreOverrideCursor();
      --busy_;
    }
  });
}

void QtPresenter::beep() {
  push([] { QApplication::beep(); });
}

void QtPresenter::setDefaultIcon(const std::string& name) {
  push([name] {
    setDefaultWindowIcon(name);
    QApplication::setWindowIcon(defaultWindowIcon());
  });
}

void QtPresenter::setClipboard(const std::string& text) {
  push([text] {
    if (QClipboard* c = QGuiApplication::clipboard()) c->setText(displayText(text));
  });
}

void QtPresenter::platformRequest(const std::string&) {
  // Carried out by the platform services themselves; a screen has nothing to show.
}

void QtPresenter::programEnded(int exitCode) {
  push([this, exitCode] {
    ended_ = true;
    exitCode_ = exitCode;
    // exit(), not quit(): quit() first asks every window to close, and program windows refuse.
    if (options_.endLoopWithProgram) QCoreApplication::exit(exitCode);
  });
}

// ---------------------------------------------------------------- GUI thread

WindowWidget* QtPresenter::window(WindowId id) const {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : it->second.data();
}

std::vector<WindowId> QtPresenter::windows() const {
  std::vector<WindowId> out;
  for (const auto& [id, w] : windows_)
    if (w) out.push_back(id);
  return out;
}

QWidget* QtPresenter::dialog(RequestId id) const {
  auto it = dialogs_.find(id);
  return it == dialogs_.end() ? nullptr : it->second.data();
}

std::vector<RequestId> QtPresenter::dialogs() const {
  std::vector<RequestId> out;
  for (const auto& [id, d] : dialogs_)
    if (d) out.push_back(id);
  return out;
}

void QtPresenter::open(const WindowOpening& w) {
  // Modal over the same thread's window below it; never parented across threads.
  QWidget* below = nullptr;
  if (w.below) below = window(w.below);
  const int step = options_.copy * kCopyStep;
  auto* widget =
      new WindowWidget(w, below, [this, id = w.id](Event e) { deliver(id, std::move(e)); }, QPoint(step, step));
  windows_[w.id] = widget;
  stacks_[w.thread].push_back(w.id);
  unpainted_.insert(w.id);
  widget->onFirstPaint = [this, widget] { firstPaint(widget); };
  widget->keepsActivation = [this, widget] { return keepsActivation(widget); };
  widget->show();
  widget->raise();
  widget->activateWindow();
}

void QtPresenter::close(WindowId id) {
  auto it = windows_.find(id);
  if (it == windows_.end()) return;
  QPointer<WindowWidget> w = it->second;
  windows_.erase(it);
  unpainted_.erase(id);
  pictured_.erase(id);
  ThreadNo thread = 0;
  for (auto& [t, stack] : stacks_)
    if (std::erase(stack, id)) thread = t;
  if (!w) return;
  // Windows opened over this one outlive it: hand them to the window below it.
  for (auto& [other, ow] : windows_)
    if (ow && ow->parentWidget() == w) ow->setOwner(w->parentWidget());
  w->dismiss();
  w->deleteLater();
  activateTopOf(thread);
}

// The window of a thread that takes input: its last window opened, or a message box or
// file dialog over that one.
QWidget* QtPresenter::inputWindowOf(ThreadNo thread) const {
  auto it = stacks_.find(thread);
  WindowWidget* top = it == stacks_.end() || it->second.empty() ? nullptr : window(it->second.back());
  if (!top) return nullptr;
  for (QObject* child : top->children())
    if (auto* d = qobject_cast<QWidget*>(child); d && d->isWindow() && d->isVisible() && d->isModal()) return d;
  return top;
}

// Offscreen and bare X servers give the activation to nobody when a window closes, and a
// window manager may give it to whichever window the pointer is over: the topmost window
// of the closed one's thread that takes input gets it (with none left there, the last
// window opened).
void QtPresenter::activateTopOf(ThreadNo thread) {
  QWidget* next = inputWindowOf(thread);
  for (auto it = windows_.rbegin(); !next && it != windows_.rend(); ++it)
    if (it->second) next = inputWindowOf(it->second->thread());
  if (!next) return;
  next->raise();
  next->activateWindow();
}

// A window that waits for another of its thread was activated (clicked, or chosen by the
// window manager): the window it waits on comes up and takes the keyboard, as it would
// have the user's input anyway. Windows of other threads wait for nothing here.
bool QtPresenter::keepsActivation(WindowWidget* w) {
  QWidget* input = inputWindowOf(w->thread());
  if (!input || input == w) return true;
  QTimer::singleShot(0, input, [input] {
    input->raise();
    input->activateWindow();
  });
  return false;
}

void QtPresenter::firstPaint(WindowWidget* w) {
  if (w) {
    unpainted_.erase(w->id());
    paintLog_->write("paint", w->id(), displayText(w->props().title).toStdString());
  }
  if (options_.warmUp && !warmedUp_) {
    warmedUp_ = true;
    warmUp();
  }
  prepareExpected();
}

void QtPresenter::prepareWindow(const std::shared_ptr<const WindowDef>& def) {
  push([this, def] {
    expected_.push_back(def);
    prepareExpected();
  });
}

namespace {

// Builds a window of this definition as it opens, draws it once off screen and throws it
// away: what its opening makes only the first time (its fonts, its controls' icons at the
// sizes they show them, their cursors, the style's pieces) is made by then.
void rehearse(const std::shared_ptr<const WindowDef>& def) {
  WindowWidget widget(Window(def).opening(), nullptr, [](Event) {}, QPoint());
  QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
  widget.render(&image);
}

}  // namespace

void QtPresenter::prepareExpected() {
  if (!unpainted_.empty()) return;
  for (const auto& def : std::exchange(expected_, {})) {
    warmUpWindow(*def);
    if (options_.warmUp) rehearse(def);
  }
}

void QtPresenter::photograph() {
  if (options_.screenshots.empty()) return;
  for (const auto& [id, w] : windows_)  // in opening order
    if (w && w->isVisible() && pictured_.insert(id).second) screenshot(w);
}

void QtPresenter::screenshot(WindowWidget* w) {
  auto safe = [](const std::string& s) {
    QString t = displayText(s);
    t.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    t.remove(QRegularExpression(QStringLiteral("^_+|_+$")));
    return t.isEmpty() ? QStringLiteral("window") : t;
  };
  const QString name = QStringLiteral("%1-%2-%3.png")
                           .arg(++shotNumber_, 3, 10, QLatin1Char('0'))
                           .arg(safe(w->props().title), safe(w->def().label));
  const QString path = QDir(QString::fromStdString(options_.screenshots)).filePath(name);
  if (w->grab().save(path, "PNG")) shots_.push_back(path);
}

}  // namespace rt::qt
