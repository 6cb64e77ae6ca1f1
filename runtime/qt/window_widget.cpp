#include "runtime/qt/window_widget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "runtime/qt/fonts.h"
#include "runtime/qt/resources.h"

namespace rt::qt {

// The area under the menu and tool bars where the controls sit; it draws the
// wallpaper and takes the clicks that land on no control.
class WindowWidget::Client : public QWidget {
 public:
  explicit Client(WindowWidget* owner) : QWidget(owner), owner_(owner) {}
  void setWallpaper(const QPixmap& pm, bool tiled) {
    wallpaper_ = pm;
    tiled_ = tiled;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (wallpaper_.isNull()) return;
    QPainter p(this);
    if (tiled_) p.drawTiledPixmap(rect(), wallpaper_);
    else p.drawPixmap(rect(), wallpaper_);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    const int k = e->button() == Qt::LeftButton ? key::MouseLeft : e->button() == Qt::RightButton ? key::MouseRight : 0;
    if (!k) return;
    Event ev{EventKind::Key, 0, k};
    ev.x = owner_->units_.unitsX(e->position().toPoint().x());
    ev.y = owner_->units_.unitsY(e->position().toPoint().y());
    owner_->send(ev);
  }

 private:
  WindowWidget* owner_;
  QPixmap wallpaper_;
  bool tiled_ = false;
};

namespace {

// Framed windows are the desktop's usual ones, with the title-bar buttons their definition
// gives: a window without a minimize or maximize box shows only its close button, which
// leaves a narrow window's title room to be read. A window opened over another of its
// thread belongs to that one, its owner: the window manager is told so (a dialog,
// transient for its owner), keeps it above its owner and brings it up whenever the owner
// is clicked. One without a frame has no task-bar entry of its own: at the bottom of the
// chain it is a splash, over another window it stays with it.
Qt::WindowFlags flagsFor(const WindowDef& def, QWidget* owner) {
  if (!WindowWidget::framed(def)) return Qt::FramelessWindowHint | (owner ? Qt::Tool : Qt::SplashScreen);
  Qt::WindowFlags f = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                      Qt::WindowCloseButtonHint;
  if (def.minimizeBox || def.maximizeBox) f |= Qt::WindowMinMaxButtonsHint;
  return f | (owner ? Qt::Dialog : Qt::Window);
}

}  // namespace

bool WindowWidget::framed(const WindowDef& def) {
  return !def.title.empty() || def.systemMenu || def.minimizeBox || def.maximizeBox || def.resizable;
}

WindowWidget::WindowWidget(const WindowOpening& w, QWidget* owner, Sender send, QPoint offset)
    : QWidget(owner, flagsFor(*w.def, owner)),
      id_(w.id),
      thread_(w.thread),
      def_(w.def),
      send_(std::move(send)),
      offset_(offset) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  if (owner) setWindowModality(Qt::WindowModal);  // blocks only its own thread's windows
  build(w);
}

void WindowWidget::setOwner(QWidget* owner) {
  const bool visible = isVisible();
  setParent(owner, flagsFor(*def_, owner));  // hides it
  setWindowModality(owner ? Qt::WindowModal : Qt::NonModal);
  if (visible) show();
}

WindowWidget::~WindowWidget() = default;

void WindowWidget::build(const WindowOpening& w) {
  ++applying_;
  props_ = w.props;
  setFont(toQFont(resolveFont(props_.font, {})));
  units_ = DialogUnits::of(font());

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  toolbarArea_ = new QWidget(this);
  toolbarArea_->hide();
  client_ = new Client(this);
  layout->addWidget(toolbarArea_);
  layout->addWidget(client_, 1);
  if (!def_->statusZones.empty() || !props_.status.empty()) {
    status_ = new QStatusBar(this);
    status_->setSizeGripEnabled(def_->resizable);
    layout->addWidget(status_);
  }

  controls_.resize(static_cast<size_t>(def_->count()));
  for (int n = 1; n <= def_->count(); ++n) controls_[n - 1].def = def_->control(n);
  for (const ControlProps& p : w.controls)
    if (p.number >= 1 && p.number <= def_->count()) controls_[p.number - 1].props = p;
  for (int n = 1; n <= def_->count(); ++n) makeControl(n);
  refreshVisibility();
  --applying_;
  apply(props_);
  layoutWindow();
}

void WindowWidget::layoutWindow() {
  Rect at = props_.at;
  QSize size(units_.x(at.w), units_.y(at.h));
  if (at.w <= 0 || at.h <= 0) {
    // No size given: wide and tall enough for every control, with a margin.
    QRect all;
    for (const Control& c : controls_)
      if (c.widget && c.widget->parentWidget() == client_) all |= c.widget->geometry();
    if (at.w <= 0) size.setWidth(all.right() + units_.x(7));
    if (at.h <= 0) size.setHeight(all.bottom() + units_.y(7));
  }
  if (def_->resizable) client_->setMinimumSize(allowedMinimum(size));
  else client_->setFixedSize(size);
  adjustSize();
  resize(sizeHint().expandedTo(minimumSizeHint()));
  if (!def_->resizable) setFixedSize(sizeHint());
  lastSize_ = client_->size();

  const QScreen* screen = QApplication::primaryScreen();
  const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  const bool centre = def_->centred || (at.x == 0 && at.y == 0);
  QPoint pos;
  if (centre) {
    const QRect over = parentWidget() ? parentWidget()->frameGeometry() : avail;
    pos = over.center() - QPoint(width() / 2, height() / 2);
  } else {
    pos = avail.topLeft() + QPoint(units_.x(at.x), units_.y(at.y));
  }
  if (!parentWidget() && framed(*def_)) pos += offset_;
  pos.setX(std::clamp(pos.x(), avail.left(), std::max(avail.left(), avail.right() - width())));
  pos.setY(std::clamp(pos.y(), avail.top(), std::max(avail.top(), avail.bottom() - height())));
  move(pos);
  if (props_.maximized) setWindowState(windowState() | Qt::WindowMaximized);
}

void WindowWidget::apply(const WindowProps& p) {
  ++applying_;
  // The place this window reported comes back with the model's next change: the window
  // stands there already.
  const bool reportedPlace = reported_ && p.at.w == props_.at.w && p.at.h == props_.at.h &&
                             QPoint(p.at.x, p.at.y) == *reported_;
  const bool moved = p.at != props_.at && !reportedPlace;
  const bool refont = p.font != props_.font;
  const bool wall = p.wallpaper != props_.wallpaper || p.tiled != props_.tiled;
  const bool newIcon = p.icon != props_.icon || !testAttribute(Qt::WA_SetWindowIcon) ||
                       (p.icon.empty() && windowIcon().cacheKey() != defaultWindowIcon().cacheKey());
  const bool newCursor = p.cursor != props_.cursor || !client_->testAttribute(Qt::WA_SetCursor);
  props_ = p;
  // A window whose definition gives no title is called by the program's name.
  setWindowTitle(p.title.empty() ? QGuiApplication::applicationDisplayName() : displayText(p.title));
  // The desktop is handed a window's icon in every size up to 256 pixels, and a cursor is
  // looked for among the folder's files: only when they change, not at every new title
  // or status text.
  if (newIcon) {
    const QIcon i = icon(p.icon);
    setWindowIcon(i.isNull() ? defaultWindowIcon() : i);
  }
  if (newCursor) {
    if (auto c = qt::cursor(p.cursor)) client_->setCursor(*c);
    else client_->unsetCursor();
  }
  if (refont) {
    setFont(toQFont(resolveFont(p.font, {})));
    units_ = DialogUnits::of(font());
    for (int n = 1; n <= static_cast<int>(controls_.size()); ++n) placeControl(n);
  }
  if (wall || !painted_) client_->setWallpaper(picture(p.wallpaper), p.tiled);
  applyStatus();
  if (moved && isVisible()) layoutWindow();
  else if (def_->resizable && p.minimum.w > 0 && isVisible()) client_->setMinimumSize(allowedMinimum(QSize()));
  if (p.maximized != isMaximized() && isVisible()) {
    if (p.maximized) showMaximized();
    else showNormal();
  }
  --applying_;
}

// A resizable window gets no smaller than the program allows, or else than it opened.
QSize WindowWidget::allowedMinimum(QSize opened) const {
  const Rect& m = props_.minimum;
  if (m.w <= 0 || m.h <= 0) return opened;
  return QSize(units_.x(m.w), units_.y(m.h));
}

void WindowWidget::applyStatus() {
  if (!status_) return;
  const size_t n = std::max(props_.status.size(), def_->statusZones.size());
  while (zones_.size() < n) {
    const size_t z = zones_.size();
    auto* label = new QLabel(status_);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    const int width = z < def_->statusZones.size() ? def_->statusZones[z] : 0;
    if (width > 0) {
      label->setFixedWidth(units_.x(width));
      status_->addWidget(label);
    } else {
      status_->addWidget(label, 1);  // zero or negative: takes the rest of the bar
    }
    zones_.push_back(label);
  }
  for (size_t z = 0; z < zones_.size(); ++z)
    zones_[z]->setText(z < props_.status.size() ? displayText(props_.status[z]) : QString());
}

void WindowWidget::dismiss() {
  dismissed_ = true;
  hide();
}

bool WindowWidget::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::WindowActivate:
      if (!dismissed_ && (!keepsActivation || keepsActivation())) send(Event{EventKind::GainFocus});
      break;
    case QEvent::Paint:
      if (!painted_) {
        painted_ = true;
        if (onFirstPaint) QTimer::singleShot(0, this, [this] { onFirstPaint(); });
      }
      break;
    default:
      break;
  }
  return QWidget::event(e);
}

void WindowWidget::closeEvent(QCloseEvent* e) {
  // The user asked: the program decides whether the window goes.
  if (!dismissed_) {
    flushAll();
    send(Event{EventKind::CloseWindow});
  }
  e->ignore();
}

void WindowWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (applying_ || !isVisible() || !def_->resizable) return;
  const QSize now = client_->size();
  if (now == lastSize_) return;
  lastSize_ = now;
  Event ev{EventKind::Sized};
  ev.x = units_.unitsX(now.width());
  ev.y = units_.unitsY(now.height());
  send(ev);
}

// Where the window system or the user put the window, in the terms layoutWindow places it
// by, so that a window opened at the reported place opens where this one stands.
void WindowWidget::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  if (applying_ || !isVisible()) return;
  const QScreen* screen = QApplication::primaryScreen();
  const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  QPoint at = pos() - avail.topLeft();
  if (!parentWidget() && framed(*def_)) at -= offset_;
  Event ev{EventKind::Moved};
  ev.x = units_.unitsX(at.x());
  ev.y = units_.unitsY(at.y());
  if (reported_ == QPoint(ev.x, ev.y)) return;
  reported_ = QPoint(ev.x, ev.y);
  send(ev);
}

void WindowWidget::send(Event e) {
  if (!dismissed_ && send_) send_(std::move(e));
}

void WindowWidget::sendFor(int number, Event e) {
  e.control = number;
  send(std::move(e));
}

}  // namespace rt::qt

namespace rt::qt {
QWidget* WindowWidget::client() const { return client_; }
}  // namespace rt::qt
