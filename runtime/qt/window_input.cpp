// User input on a window's controls, turned into events for the program.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSpinBox>

#include "runtime/qt/fonts.h"
#include "runtime/qt/key_codes.h"
#include "runtime/qt/list_control.h"
#include "runtime/qt/window_widget.h"

namespace rt::qt {
namespace {

// Focus moves the user made inside the window; re-activation of the window is not one.
bool isUserMove(Qt::FocusReason r) {
  switch (r) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
      return true;
    default:
      return false;
  }
}

// The value is taken from the widget itself and still has to go through programText. A ticked box
// reads as "1" and a cleared one as empty, and a widget of no listed type also reads as empty. A
// spin box resting at its minimum with a special text set counts as empty: with minimum 0, value 0
// gives "" and 5 gives "5".
QString currentText(QWidget* w) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return t->toPlainText();
  if (auto* s = qobject_cast<QSpinBox*>(w))
    return s->value() == s->minimum() && !s->specialValueText().isEmpty() ? QString() : QString::number(s->value());
  if (auto* c = qobject_cast<QCheckBox*>(w)) return c->isChecked() ? QStringLiteral("1") : QString();
  if (auto* b = qobject_cast<QComboBox*>(w)) return b->currentText();
  return {};
}

}  // namespace

// Controls count from 1, so 0 can stand for an object that belongs to none.
int WindowWidget::numberOf(QObject* o) const {
  auto it = owners_.find(o);
  return it == owners_.end() ? 0 : it->second;
}

void WindowWidget::edited(int number) {
  // While applying_ is above zero the change comes from the program, and marking it dirty would
  // send the program's own value back as an edit.
  if (applying_ || number < 1) return;
  controls_[number - 1].dirty = true;
}

// Hands a control's typed text to the program, based on the text it last set.
void WindowWidget::flush(int number) {
  if (number < 1 || number > static_cast<int>(controls_.size())) return;
  Control& c = controls_[number - 1];
  if (!c.dirty || !c.widget) return;
  // Cleared before the comparison and the send, so unchanged text also ends up clean, and a flush
  // reached again from within send finds nothing to do.
  c.dirty = false;
  const std::string text = programText(currentText(c.widget));
  if (text == c.props.text) return;  // typed back to what it was
  c.props.text = text;
  Event e{EventKind::Edit, number};
  e.text = text;
  e.seq = c.props.seq;
  send(e);
}

void WindowWidget::flushAll() {
  for (int n = 1; n <= static_cast<int>(controls_.size()); ++n) flush(n);
}

void WindowWidget::pressed(int number) {
  flushAll();  // what was typed counts before the button acts on it
  sendFor(number, Event{EventKind::Accepted});
}

// True means the key is used up: eventFilter then keeps it from the widget. Alert keys are tried
// first, so one that is also F1 or Enter is reported as an alert key and skips the handling below.
bool WindowWidget::keyPress(int number, QKeyEvent* k) {
  const int code = keyCode(*k);
  auto alerted = [this](int c) {
    // 0 stands for no key, which is what shifted holds when Shift and a letter were not pressed
    // together.
    return c != 0 && std::find(props_.alertKeys.begin(), props_.alertKeys.end(), c) != props_.alertKeys.end();
  };
  // With Shift a letter is also the key "Shift+A", the way alert keys are named.
  int shifted = 0;
  if ((k->modifiers() & Qt::ShiftModifier) && k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z)
    shifted = (key::Base + k->key()) | key::Shift;
  for (int c : {code, shifted})
    if (alerted(c)) {
      flush(number);
      sendFor(number, Event{EventKind::Key, 0, c});
      return true;
    }
  // F1 asks for the window's help, when it has a help id.
  if (code == key::F1 && !def_->help.empty()) {
    flush(number);
    sendFor(number, Event{EventKind::Key, 0, code});
    return true;
  }
  if (code == key::Enter) {
    QWidget* w = number ? controls_[number - 1].widget.data() : nullptr;
    // Enter stays with the multi-line edit, where it starts a new line.
    if (qobject_cast<QPlainTextEdit*>(w)) return false;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      // The click goes through the button's own signal, so no Key event is sent for this Enter.
      b->click();
      return true;
    }
    flushAll();
    sendFor(number, Event{EventKind::Key, 0, key::Enter});
    return true;
  }
  return false;
}

bool WindowWidget::eventFilter(QObject* watched, QEvent* e) {
  const int n = numberOf(watched);
  // Objects without a control number, and everything after dismiss(), get only the base class's
  // handling.
  if (n == 0 || dismissed_) return QWidget::eventFilter(watched, e);
  switch (e->type()) {
    case QEvent::FocusIn: {
      const auto reason = static_cast<QFocusEvent*>(e)->reason();
      // A plain setFocus() arrives as OtherFocusReason, which isUserMove accepts; the applying_
      // test is what keeps focus set during a program change from being reported.
      if (!applying_ && isUserMove(reason) && isActiveWindow()) sendFor(n, Event{EventKind::Focus});
      break;
    }
    case QEvent::FocusOut: {
      const auto reason = static_cast<QFocusEvent*>(e)->reason();
      // Switching to another window or opening a popup is no user move, so the typed text stays
      // pending until a later flush.
      if (isUserMove(reason)) flush(n);
      break;
    }
    case QEvent::KeyPress:
      if (keyPress(n, static_cast<QKeyEvent*>(e))) return true;
      break;
    case QEvent::MouseButtonRelease: {
      auto* m = static_cast<QMouseEvent*>(e);
      const ControlKind kind = controls_[n - 1].def.kind;
      if (m->button() == Qt::RightButton) {
        flushAll();
        sendFor(n, Event{EventKind::Key, 0, key::MouseRight});
      } else if (m->button() == Qt::LeftButton && (kind == ControlKind::Region || kind == ControlKind::Image)) {
        // Pending text goes out first, as in pressed(). Qt delivers a double click as release,
        // double click, release, so an Image sends Accepted, then MouseLeft2, then Accepted again.
        flushAll();
        sendFor(n, Event{EventKind::Accepted});
      }
      break;
    }
    case QEvent::MouseButtonDblClick: {
      const ControlKind kind = controls_[n - 1].def.kind;
      if (kind == ControlKind::Entry || kind == ControlKind::String || kind == ControlKind::Image)
        sendFor(n, Event{EventKind::Key, 0, key::MouseLeft2});
      break;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace rt::qt
