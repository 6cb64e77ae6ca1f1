// The controls of a window: made from their definitions, placed in dialog units, and
// kept showing what the program last sent.
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <qdrawutil.h>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTextCursor>
#include <QToolButton>
#include <algorithm>

#include "runtime/qt/fonts.h"
#include "runtime/qt/image_label.h"
#include "runtime/qt/list_control.h"
#include "runtime/qt/page_view.h"
#include "runtime/qt/resources.h"
#include "runtime/qt/window_widget.h"
#include "runtime/report/micr.h"
#include "runtime/value/fonts.h"

namespace rt::qt {
namespace {

bool hasFlag(const ControlDef& d, const char* flag) {
  return std::find(d.flags.begin(), d.flags.end(), flag) != d.flags.end();
}

// "&&" stays one "&"; a lone "&" marks a mnemonic that a bare label cannot show.
QString withoutMnemonics(const QString& s) {
  // A scan from left to right that drops each single "&" and keeps one of a pair: "Save && E&xit"
  // becomes "Save & Exit". An "&" at the very end has nothing to mark and stays.
  QString out;
  for (int i = 0; i < s.size(); ++i) {
    if (s[i] == '&' && i + 1 < s.size()) {
      if (s[i + 1] == '&') out += s[++i];
      continue;
    }
    out += s[i];
  }
  return out;
}

// `caption` on as few lines as fit `room` pixels across, when it does not fit on one and
// `height` holds the lines; else as it is.
QString wrappedCaption(const QString& caption, const QFont& font, int room, int height) {
  // Widths are measured without the mnemonic marks, since these take no room on a button, while
  // the text returned still carries them.
  const QFontMetrics fm(font);
  const auto width = [&](const QString& s) { return fm.horizontalAdvance(withoutMnemonics(s)); };
  if (width(caption) <= room) return caption;
  QStringList lines;
  // Greedy filling: a word joins the last line if the result still fits, else it starts a new one.
  // A single word wider than the room gets a line to itself and is not broken.
  for (const QString& word : caption.split(' ', Qt::SkipEmptyParts)) {
    if (!lines.isEmpty() && width(lines.back() + ' ' + word) <= room) lines.back() += ' ' + word;
    else lines.push_back(word);
  }
  // With a line spacing of 16 and a height of 36, two lines (32) are accepted and three (48) are
  // not; then the caption comes back unbroken. A one-word caption also comes back as it was.
  return lines.size() > 1 && lines.size() * fm.lineSpacing() <= height ? lines.join('\n') : caption;
}

// True for pictures such as "@n8.2" or "@N5"; "@s20" and a bare "@" give false. The size test
// keeps picture[1] within the string.
bool isNumericPicture(const std::string& picture) {
  return picture.size() > 1 && picture[0] == '@' && (picture[1] == 'n' || picture[1] == 'N');
}

// Red sits in the third byte and blue in the lowest: 0xFF8000 gives red 255, green 128, blue 0.
QColor rgb(Colour c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

// No desktop has the MICR faces: a control set in one draws the program's own E-13B
// outlines at its size. applyStyle() leaves the size in points on the widget.
double micrPoints(const QWidget* w) { return w->property("micrPoints").toDouble(); }

// The characters centred in `box`, in the widget's text colour.
void paintMicr(QWidget* w, QPainter& p, const QRect& box, const QString& text, QPalette::ColorRole ink) {
  namespace rr = rt::report;
  const double points = micrPoints(w), dpi = w->logicalDpiY();
  // Pixels per thousandth of an inch, scaled by the size asked for against the standard one. At 96
  // dpi and the standard size k is 0.096.
  const double k = dpi / 1000.0 * points / rr::kMicrStandardPoints;
  const double glyph = rr::kMicrHeight * k, baseline = rr::kMicrBaseline * k;
  // The glyphs are centred, not the whole band above the baseline, so the band starts higher by
  // the space over the glyphs. In a box 40 high with glyph 12 and baseline 20, the glyphs begin 14
  // down, the band 6 down, and the baseline lands at 26.
  const double top = box.top() + (box.height() - glyph) / 2.0 - (baseline - glyph);
  const QColor colour = w->palette().color(w->isEnabled() ? QPalette::Active : QPalette::Disabled, ink);
  p.save();
  p.setClipRect(box);
  // QRect::bottom() is the last row inside the box, one less than top plus height; the 1 added
  // gives the true lower edge.
  rr::drawMicr(p, QRectF(box.left(), top, box.width(), box.bottom() + 1 - top), text.toStdString(), dpi, points, colour);
  p.restore();
}

// An entry in a MICR face shows the MICR characters; while it has the focus it shows its
// plain text, so that the user sees where the cursor stands.
class Entry : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void paintEvent(QPaintEvent* e) override {
    // A widget on which applyStyle() has set no size reads as 0 points here and is painted by Qt
    // in the usual way.
    if (micrPoints(this) <= 0 || hasFocus()) {
      QLineEdit::paintEvent(e);
      return;
    }
    QPainter p(this);
    QStyleOptionFrame frame;
    initStyleOption(&frame);
    // QLineEdit's own painting is skipped on this path, so the frame and background have to be
    // drawn here, before the characters go on top.
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &p, this);
    const QRect box = style()->subElementRect(QStyle::SE_LineEditContents, &frame, this).marginsRemoved(textMargins());
    paintMicr(this, p, box.adjusted(2, 0, -2, 0), text(), QPalette::Text);
  }
};

// A prompt or string. It wraps only when its box holds two lines of its own font, and a
// line too long for its box shows its beginning whatever its alignment, so a name is
// never cut to its last words or to its first line.
class TextLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QLabel::resizeEvent(e);
    fitWrap();
  }
  void changeEvent(QEvent* e) override {
    QLabel::changeEvent(e);
    // The wrap decision depends on the font height as well as the box, so a new font needs the
    // same check as a new size.
    if (e->type() == QEvent::FontChange) fitWrap();
  }
  void paintEvent(QPaintEvent* e) override {
    const QRect box = contentsRect();
    if (micrPoints(this) > 0) {
      QPainter p(this);
      paintMicr(this, p, box, text(), foregroundRole());
      return;
    }
    // Qt's own painting serves wrapped text, left-aligned text and text that fits. What remains is
    // a single line, centred or right-aligned, that is too wide and would lose its beginning.
    if (wordWrap() || (alignment() & Qt::AlignLeft) || fontMetrics().horizontalAdvance(text()) <= box.width()) {
      QLabel::paintEvent(e);
      return;
    }
    QPainter p(this);
    // Only the horizontal part of the alignment is replaced; the vertical part stays, so the text
    // keeps its height in the box.
    const Qt::Alignment a = (alignment() & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
    style()->drawItemText(&p, box, static_cast<int>(a), palette(), isEnabled(), text(), foregroundRole());
  }

 private:
  void fitWrap() {
    // With a font 15 pixels high, a box of 30 wraps and one of 29 stays on a single line.
    const bool wrap = contentsRect().height() >= 2 * fontMetrics().height();
    if (wrap != wordWrap()) setWordWrap(wrap);
  }
};

// A group frame. Without a caption it is an etched line around its box, which shows on
// any background; the style's own frame is a faint shade that vanishes on dark wallpaper.
class GroupFrame : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent* e) override {
    if (!title().isEmpty()) {
      QGroupBox::paintEvent(e);
      return;
    }
    QPainter p(this);
    qDrawShadeRect(&p, rect(), palette(), true, 1);
  }
};

bool isFrame(ControlKind k) {
  return k == ControlKind::Panel || k == ControlKind::Box || k == ControlKind::Line || k == ControlKind::Group;
}

}  // namespace

// Frames take no input: clicks go through them to what lies beneath. A window may define
// a frame after the controls it surrounds; it is then stacked under the first of them, so
// that a filled frame does not hide them (a frame on a tab stays above the sheet's page).
void WindowWidget::placeFrame(Control& c, int number) {
  // Called from makeControl() once the widget exists. It compares the defined rectangles in dialog
  // units, because placeControl() has not yet given the new frame its geometry.
  c.widget->setAttribute(Qt::WA_TransparentForMouseEvents);
  const Rect& f = c.def.at;
  for (int k = 1; k < number; ++k) {
    const Control& o = controls_[k - 1];
    // Stacking order exists only between widgets of the same parent, so others are passed over, as
    // are controls without a widget. Sheets are passed over so that a frame on a tab is not pushed
    // beneath the page.
    if (!o.widget || o.widget->parentWidget() != c.widget->parentWidget() || o.def.kind == ControlKind::Sheet)
      continue;
    const Rect& r = o.def.at;
    // Touching edges do not count as overlap: a frame at x 10 with width 50 does not reach a
    // control at x 60, because 60 < 60 is false.
    if (r.x < f.x + f.w && f.x < r.x + r.w && r.y < f.y + f.h && f.y < r.y + r.h) {
      c.widget->stackUnder(o.widget);
      return;
    }
  }
}

// Apart from toolbars and what stands on them, widgets are children of the client area, even when
// their definition names an option, a group or a tab as parent. Qt therefore does not hide or
// disable them along with that parent; refreshVisibility() works it out from the definitions.
QWidget* WindowWidget::parentFor(const Control& c) const {
  if (c.def.kind == ControlKind::Toolbar) return toolbarArea_;
  const int p = c.def.parent;
  if (p >= 1 && p <= static_cast<int>(controls_.size()) && controls_[p - 1].def.kind == ControlKind::Toolbar &&
      controls_[p - 1].widget)
    return controls_[p - 1].widget;
  return client();
}

// Builds the control in the slot that addControl() has filled. The value and the style come before
// the placing, because a control without a width or height takes it from its size hint, which
// depends on its text and font.
void WindowWidget::makeControl(int number) {
  Control& c = controls_[number - 1];
  switch (c.def.kind) {
    case ControlKind::Menubar:
    case ControlKind::Menu:
    case ControlKind::Item:
      makeMenuEntry(c, number);
      break;
    default:
      c.widget = makeWidget(c, number, parentFor(c));
      break;
  }
  if (c.widget) {
    // Maps the widget back to its control number. Composite controls register an inner widget as
    // well (list view, combo or spin line edit, page viewport), because focus, key and mouse
    // events go to that inner widget and would otherwise not be traced to the control.
    owners_[c.widget] = number;
    c.widget->installEventFilter(this);
    if (auto* list = qobject_cast<ListControl*>(c.widget.data())) {
      owners_[list->view()] = number;
      list->view()->installEventFilter(this);
    }
    if (auto* combo = qobject_cast<QComboBox*>(c.widget.data()); combo && combo->lineEdit()) {
      owners_[combo->lineEdit()] = number;
      combo->lineEdit()->installEventFilter(this);
    }
    if (auto* page = dynamic_cast<PageView*>(c.widget.data())) {
      owners_[page->viewport()] = number;
      page->viewport()->installEventFilter(this);
    }
    if (auto* spin = qobject_cast<QSpinBox*>(c.widget.data())) {
      spin->findChild<QLineEdit*>()->installEventFilter(this);
      owners_[spin->findChild<QLineEdit*>()] = number;
    }
    if (isFrame(c.def.kind)) placeFrame(c, number);
    // A child added to a window that is already visible stays hidden until it is shown.
    // addControl() calls refreshVisibility() afterwards, which hides it again if it should not be
    // seen.
    c.widget->show();
  }
  showValue(number);
  applyStyle(c);
  placeControl(number);
}

void WindowWidget::makeMenuEntry(Control& c, int number) {
  const ControlDef& d = c.def;
  Control* parent = d.parent >= 1 ? &controls_[d.parent - 1] : nullptr;
  if (d.kind == ControlKind::Menubar) {
    // The window has one menu bar, made by whichever comes first: a Menubar control or an entry
    // with no menu to go into. Later ones share it.
    if (!menuBar_) {
      menuBar_ = new QMenuBar(this);
      layout()->setMenuBar(menuBar_);
    }
    c.widget = menuBar_;
    return;
  }
  auto addTo = [&](QAction* a) {
    // An entry goes into its parent only if that parent is a menu; with no parent, or with the
    // menu bar as parent, it goes on the bar itself.
    if (parent && parent->menu) parent->menu->addAction(a);
    else {
      if (!menuBar_) {
        menuBar_ = new QMenuBar(this);
        layout()->setMenuBar(menuBar_);
      }
      menuBar_->addAction(a);
    }
  };
  if (d.kind == ControlKind::Menu) {
    c.menu = new QMenu(this);
    // The menu's own action is stored as the control's action, so that refreshVisibility() and
    // showValue() treat menus and items alike.
    c.action = c.menu->menuAction();
    addTo(c.action);
    return;
  }
  auto* a = new QAction(this);
  a->setSeparator(d.separator);
  a->setCheckable(hasFlag(d, "check"));
  a->setChecked(d.checked);
  if (!d.key.empty()) a->setShortcut(QKeySequence(QString::fromStdString(d.key)));
  connect(a, &QAction::triggered, this, [this, number, a] {
    // A check item shows what the program says, not what the click toggled.
    if (a->isCheckable()) a->setChecked(controls_[number - 1].props.checked);
    if (!applying_) pressed(number);
  });
  c.action = a;
  addTo(a);
}

// Creates the bare widget and connects its signals; text and state follow from showValue().
// Signals that Qt also emits for changes made in code test applying_, so that showing the
// program's value is not reported back as the user's input. Signals such as textEdited, clicked
// and activated come from the user's actions and need no test.
QWidget* WindowWidget::makeWidget(Control& c, int number, QWidget* parent) {
  const ControlDef& d = c.def;
  switch (d.kind) {
    case ControlKind::Prompt:
    case ControlKind::String: {
      auto* l = new TextLabel(parent);
      // Plain text keeps Qt from reading a value such as "<b>" as markup.
      l->setTextFormat(Qt::PlainText);
      l->setAlignment((hasFlag(d, "right") ? Qt::AlignRight : hasFlag(d, "centre") ? Qt::AlignHCenter : Qt::AlignLeft) |
                      Qt::AlignTop);
      return l;
    }
    case ControlKind::Entry: {
      auto* e = new Entry(parent);
      if (isNumericPicture(d.picture) || hasFlag(d, "right")) e->setAlignment(Qt::AlignRight);
      if (hasFlag(d, "password")) e->setEchoMode(QLineEdit::Password);
      connect(e, &QLineEdit::textEdited, this, [this, number] { edited(number); });
      connect(e, &QLineEdit::returnPressed, this, [this, number] { flush(number); });
      return e;
    }
    case ControlKind::Text: {
      auto* t = new QPlainTextEdit(parent);
      t->setTabChangesFocus(true);
      connect(t, &QPlainTextEdit::textChanged, this, [this, number, t] {
        if (applying_) return;
        // Typing stops at the control's limit, as an entry's does: what went past it is
        // taken out again where it was typed or pasted, with a beep.
        const qsizetype limit = static_cast<qsizetype>(controls_[number - 1].props.maxLength);
        const QString text = t->toPlainText();
        if (limit > 0 && text.size() > limit) {
          const qsizetype excess = text.size() - limit;
          // The excess is taken from just before the cursor, where the new text ended. With a
          // limit of 10, 12 characters and the cursor at 5, the two characters from position 3 are
          // removed. The lower bound of 0 covers a cursor that stands closer to the start than the
          // excess is long.
          const qsizetype from = std::max<qsizetype>(0, t->textCursor().position() - excess);
          QTextCursor cut(t->document());
          cut.setPosition(from);
          cut.setPosition(from + excess, QTextCursor::KeepAnchor);
          cut.removeSelectedText();  // textChanged again, within the limit
          QApplication::beep();
          // Nothing more to do here: removing the text has already run this handler again, and
          // that inner call reached edited().
          return;
        }
        edited(number);
      });
      return t;
    }
    case ControlKind::Spin: {
      auto* s = new QSpinBox(parent);
      // A high bound that is not above the low one counts as absent: low 5 with high 3 gives 5 to
      // 999999.
      s->setRange(d.low, d.high > d.low ? d.high : std::max(d.low, 999999));
      // A digit pattern ("@P###P") over a text shows a blank text as blank, and the
      // spin's lowest value gives the blank back.
      if (d.picture.size() > 1 && (d.picture[1] == 'P' || d.picture[1] == 'p')) s->setSpecialValueText(QStringLiteral(" "));
      s->setSingleStep(std::max(1, d.step));
      // Without this, typing 125 would report 1, 12 and 125, each flushed at once by the handler
      // below. Now the value is reported when the typing is finished.
      s->setKeyboardTracking(false);
      connect(s, &QSpinBox::valueChanged, this, [this, number] {
        if (!applying_) {
          edited(number);
          flush(number);
        }
      });
      return s;
    }
    case ControlKind::Check: {
      auto* b = new QCheckBox(parent);
      connect(b, &QCheckBox::clicked, this, [this, number] {
        edited(number);
        flush(number);
      });
      return b;
    }
    case ControlKind::Option: {
      QWidget* w;
      if (!d.text.empty() && !hasFlag(d, "noframe")) {
        auto* g = new QGroupBox(displayText(d.text), parent);
        w = g;
      } else {
        w = new QWidget(parent);
      }
      // The group belongs to the option's widget and goes with it. It is needed because the radios
      // are children of the client area: Qt's automatic exclusion works per parent widget, so
      // choosing in one option would clear the choice in another.
      c.group = new QButtonGroup(w);
      return w;
    }
    case ControlKind::Radio: {
      auto* r = new QRadioButton(parent);
      // The option has to be made before its radios, since its group must exist by now.
      if (d.parent >= 1 && controls_[d.parent - 1].group) controls_[d.parent - 1].group->addButton(r);
      connect(r, &QRadioButton::clicked, this, [this, number] {
        const Control& radio = controls_[number - 1];
        const int option = radio.def.parent;
        if (option < 1 || controls_[option - 1].def.kind != ControlKind::Option) return;
        Control& o = controls_[option - 1];
        // A radio stands for its defined value, or for its caption if it has none. showValue()
        // applies the same rule when it decides which radio is checked.
        const std::string value = radio.def.value.empty() ? radio.props.text : radio.def.value;
        // Clicking the radio that is already chosen changes nothing and sends nothing.
        if (o.props.text == value) return;
        o.props.text = value;
        Event e{EventKind::Edit, option};
        e.text = value;
        e.seq = o.props.seq;
        // The pending edits of other controls go out first, so that they precede this choice. The
        // event carries the option's number, not the radio's.
        flushAll();
        send(e);
      });
      return r;
    }
    case ControlKind::Button: {
      QAbstractButton* b;
      const bool onToolbar = d.parent >= 1 && controls_[d.parent - 1].def.kind == ControlKind::Toolbar;
      if (onToolbar) {
        auto* t = new QToolButton(parent);
        t->setAutoRaise(true);
        // A click gives it the focus, as on any button: programs act on its Selected event.
        t->setFocusPolicy(Qt::ClickFocus);
        b = t;
      } else {
        b = new QPushButton(parent);
      }
      connect(b, &QAbstractButton::clicked, this, [this, number] { pressed(number); });
      return b;
    }
    case ControlKind::Toolbar: {
      auto* f = new QFrame(parent);
      f->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
      // The first toolbar gives the shared area its layout; further ones line up beside it in the
      // same row.
      if (!parent->layout()) {
        auto* l = new QHBoxLayout(parent);
        l->setContentsMargins(0, 0, 0, 0);
      }
      parent->layout()->addWidget(f);
      parent->show();
      return f;
    }
    case ControlKind::List:
      // The list gets two functions instead of the window: one turns horizontal dialog units into
      // pixels, the other sends its events under this control's number.
      return new ListControl(
          d, [this](int u) { return units_.x(u); }, [this, number](Event e) { sendFor(number, e); }, parent);
    case ControlKind::Combo:
    case ControlKind::DropList: {
      auto* b = new QComboBox(parent);
      b->setEditable(d.kind == ControlKind::Combo);
      for (const auto& choice : d.choices) b->addItem(displayText(choice));
      if (b->lineEdit()) connect(b->lineEdit(), &QLineEdit::textEdited, this, [this, number] { edited(number); });
      connect(b, &QComboBox::activated, this, [this, number] {
        edited(number);
        flush(number);
      });
      return b;
    }
    case ControlKind::Sheet: {
      auto* t = new QTabWidget(parent);
      connect(t, &QTabWidget::currentChanged, this, [this, number](int index) {
        // Qt also emits this signal when code changes the tab, and with index -1 when no tab is
        // left.
        if (applying_ || index < 0) return;
        Control& s = controls_[number - 1];
        s.props.text = std::to_string(index + 1);
        // The controls on a tab are not children of its page, so turning the tab does not swap
        // them by itself; they are shown and hidden here, after the new choice is stored in
        // props.text.
        refreshVisibility();
        flushAll();
        Event e{EventKind::NewSelection, number};
        e.row = index + 1;
        send(e);
      });
      return t;
    }
    case ControlKind::Tab: {
      auto* page = new QWidget();
      const int sheet = d.parent;
      if (sheet >= 1 && controls_[sheet - 1].widget)
        if (auto* t = qobject_cast<QTabWidget*>(controls_[sheet - 1].widget.data())) {
          // Adding the first page makes it current and emits currentChanged, which would otherwise
          // be sent as a selection by the user.
          ++applying_;
          t->addTab(page, QString());
          --applying_;
        }
      return page;
    }
    case ControlKind::Group:
      return new GroupFrame(parent);
    case ControlKind::Panel: {
      auto* f = new QFrame(parent);
      f->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      return f;
    }
    case ControlKind::Box: {
      auto* f = new QFrame(parent);
      f->setFrameStyle(QFrame::Box | QFrame::Plain);
      return f;
    }
    case ControlKind::Line: {
      auto* f = new QFrame(parent);
      // A line runs along its longer side; with equal sides it is horizontal.
      f->setFrameStyle((d.at.h > d.at.w ? QFrame::VLine : QFrame::HLine) | QFrame::Sunken);
      return f;
    }
    case ControlKind::Image: {
      if (hasFlag(d, "page")) {
        auto* v = new PageView(parent);
        v->setHorizontalScrollBarPolicy(d.hscroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        v->setVerticalScrollBarPolicy(d.vscroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        v->onScrolled = [this, number](QPoint at) {
          // Scrolling caused while the program's position is being shown is not reported; only the
          // user's own goes out, converted from pixels back to dialog units.
          if (applying_) return;
          Event e{EventKind::ScrollDrag, number};
          e.x = units_.unitsX(at.x());
          e.y = units_.unitsY(at.y());
          send(e);
        };
        return v;
      }
      return new ImageLabel(parent);
    }
    case ControlKind::Region:
      return new QWidget(parent);
    case ControlKind::Progress: {
      auto* p = new QProgressBar(parent);
      p->setRange(0, 100);
      return p;
    }
    case ControlKind::Menubar:
    case ControlKind::Menu:
    case ControlKind::Item:
      break;
  }
  return nullptr;
}

void WindowWidget::placeControl(int number) {
  Control& c = controls_[number - 1];
  // The layout positions the menu bar and the tab widget its pages, so setting a geometry here
  // would work against them.
  if (!c.widget || c.def.kind == ControlKind::Menubar || c.def.kind == ControlKind::Tab) return;
  const Rect& at = c.props.at;
  if (c.def.kind == ControlKind::Toolbar) {
    // A toolbar uses only its height, which is given to the whole toolbar area. Without a height
    // it takes its size hint, but at least 16 dialog units.
    const int h = at.h > 0 ? units_.y(at.h) : std::max(c.widget->sizeHint().height(), units_.y(16));
    toolbarArea_->setFixedHeight(h);
    return;
  }
  QRect r = units_.rect(at);
  const QSize hint = c.widget->sizeHint();
  // A missing size comes from the widget's hint, and is at least 1 pixel. Lines get a fixed
  // thickness instead.
  if (at.w <= 0) r.setWidth(c.def.kind == ControlKind::Line ? 1 : std::max(hint.width(), 1));
  if (at.h <= 0) r.setHeight(c.def.kind == ControlKind::Line ? 2 : std::max(hint.height(), 1));
  c.widget->setGeometry(r);
  if (c.def.kind == ControlKind::Button) fitIcon(c);
}

// A button with a picture and no caption shows the picture as large as the button allows;
// a caption too wide for its room beside the picture is broken between words onto the
// lines the button's height holds, rather than cut off.
void WindowWidget::fitIcon(Control& c) {
  // Runs after a change of caption or icon and after a change of place, since each affects the
  // fit. A button without a set size is left alone, as there is no box to fit into.
  auto* b = qobject_cast<QAbstractButton*>(c.widget.data());
  if (!b || c.props.at.w <= 0 || c.props.at.h <= 0) return;
  const QRect r = units_.rect(c.props.at);
  if (b->text().isEmpty()) {
    // A button of 40 by 30 pixels gets an icon of 24. If 8 pixels or fewer remain, the icon size
    // is left as it is.
    const int side = std::min(r.width(), r.height()) - 6;
    if (side > 8) b->setIconSize(QSize(side, side));
    return;
  }
  if (!qobject_cast<QPushButton*>(b)) return;
  // Undoes the breaks of an earlier call, so that the caption is wrapped afresh for the present
  // width.
  const QString caption = b->text().replace('\n', ' ');
  // The room beside the picture: 100 pixels with an icon 16 wide leave 100 - 10 - 20 = 70.
  const int room = r.width() - 10 - (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
  b->setText(wrappedCaption(caption, b->font(), room, r.height() - 4));
}

// Gives the control number of the sheet's chosen tab, or 0 if there is none. The sheet's text
// holds the ordinal, counted from 1 over tabs not removed: with tabs 5, 9 and 12, "2" means 9, and
// 12 once 9 has been removed. Hidden tabs count too.
int WindowWidget::currentTab(int sheet) const {
  const Control& s = controls_[sheet - 1];
  int chosen = 1;
  try {
    // An empty, non-numeric or overflowing text makes stoi throw, and the first tab stands.
    chosen = std::stoi(s.props.text);
  } catch (...) {
  }
  int ordinal = 0;
  for (int n = sheet + 1; n <= static_cast<int>(controls_.size()); ++n)
    if (controls_[n - 1].def.parent == sheet && controls_[n - 1].def.kind == ControlKind::Tab && !controls_[n - 1].gone)
      if (++ordinal == chosen) return n;
  return 0;
}

bool WindowWidget::effectivelyHidden(int number) const {
  for (int n = number; n >= 1; n = controls_[n - 1].def.parent) {
    const Control& c = controls_[n - 1];
    if (c.props.hidden) return true;
    const int p = c.def.parent;
    // What lies on a tab is hidden while another tab is chosen. The tab asked about itself is
    // exempt (n != number), since its label stays visible when it is not the current one.
    if (c.def.kind == ControlKind::Tab && p >= 1 && n != number && currentTab(p) != n) return true;
    if (p >= n) break;  // parents come first; anything else is a malformed link
  }
  return false;
}

// Disabled if the control or one of its ancestors is. Unlike hiding, the choice of tab plays no
// part.
bool WindowWidget::effectivelyDisabled(int number) const {
  for (int n = number; n >= 1; n = controls_[n - 1].def.parent) {
    if (controls_[n - 1].props.disabled) return true;
    if (controls_[n - 1].def.parent >= n) break;
  }
  return false;
}

void WindowWidget::refreshVisibility() {
  // Hiding or disabling a tab can make Qt choose another one; the raised counter keeps that from
  // being sent as a selection.
  ++applying_;
  for (int n = 1; n <= static_cast<int>(controls_.size()); ++n) {
    Control& c = controls_[n - 1];
    if (c.gone) continue;
    const bool hidden = effectivelyHidden(n);
    const bool disabled = effectivelyDisabled(n);
    if (c.action) {
      c.action->setVisible(!hidden);
      c.action->setEnabled(!disabled);
    }
    if (c.def.kind == ControlKind::Tab) {
      const int sheet = c.def.parent;
      if (sheet >= 1 && controls_[sheet - 1].widget)
        if (auto* t = qobject_cast<QTabWidget*>(controls_[sheet - 1].widget.data())) {
          const int index = t->indexOf(c.widget);
          // The label follows the tab's own properties alone. The page widget is left to the tab
          // widget, which shows the current one.
          t->setTabVisible(index, !c.props.hidden);
          t->setTabEnabled(index, !c.props.disabled);
        }
      continue;
    }
    if (!c.widget || c.def.kind == ControlKind::Menubar) continue;
    c.widget->setVisible(!hidden);
    c.widget->setEnabled(!disabled);
    // Otherwise a hidden toolbar would leave an empty strip of its fixed height.
    if (c.def.kind == ControlKind::Toolbar) toolbarArea_->setVisible(!hidden);
  }
  --applying_;
}

void WindowWidget::showValue(int number) {
  Control& c = controls_[number - 1];
  const ControlProps& p = c.props;
  const bool symbol = isSymbolFont(resolveFont(p.font, props_.font).name);
  const QString text = symbol ? symbolText(p.text) : displayText(p.text);
  // A counter rather than a flag, because applyControl() and addControl() have already raised it
  // when they get here; it falls to zero only when the outermost caller is done.
  ++applying_;
  if (c.action) {
    if (c.action->isCheckable()) c.action->setChecked(p.checked);
    c.action->setText(text);
    if (!p.tip.empty()) c.action->setToolTip(displayText(p.tip));
    if (const QIcon i = icon(p.icon); !i.isNull()) c.action->setIcon(i);
  }
  QWidget* w = c.widget;
  switch (c.def.kind) {
    case ControlKind::Prompt:
    case ControlKind::String:
      static_cast<QLabel*>(w)->setText(withoutMnemonics(text));
      break;
    case ControlKind::Entry: {
      auto* e = static_cast<QLineEdit*>(w);
      // The limit is set before the text, because setText() cuts to the limit in force and an old,
      // shorter one would truncate the new value.
      e->setMaxLength(p.maxLength > 0 ? static_cast<int>(p.maxLength) : 32767);
      // Setting an equal text would still move the cursor to the end and lose the undo history.
      if (e->text() != text) e->setText(text);
      e->setReadOnly(p.readOnly);
      break;
    }
    case ControlKind::Text: {
      auto* t = static_cast<QPlainTextEdit*>(w);
      if (t->toPlainText() != text) t->setPlainText(text);
      t->setReadOnly(p.readOnly);
      break;
    }
    case ControlKind::Spin: {
      auto* s = static_cast<QSpinBox*>(w);
      bool ok = false;
      const int v = text.trimmed().toInt(&ok);
      // Blank or non-numeric text selects the lowest value, the one that a digit pattern displays
      // as blank.
      s->setValue(ok ? v : s->minimum());
      s->setReadOnly(p.readOnly);
      break;
    }
    case ControlKind::Check: {
      auto* b = static_cast<QCheckBox*>(w);
      // The caption comes from the definition, because a check's props.text holds its state: empty
      // or "0" is off, anything else on.
      b->setText(displayText(c.def.text));
      b->setChecked(!p.text.empty() && p.text != "0");
      break;
    }
    case ControlKind::Option:
      for (int n = number + 1; n <= static_cast<int>(controls_.size()); ++n) {
        const Control& r = controls_[n - 1];
        // Radios that are not made yet are skipped; each picks up the option's value in its own
        // Radio case.
        if (r.def.parent != number || r.def.kind != ControlKind::Radio || !r.widget) continue;
        const std::string value = r.def.value.empty() ? r.props.text : r.def.value;
        static_cast<QRadioButton*>(r.widget.data())->setChecked(value == p.text);
      }
      if (c.group) c.group->setExclusive(true);
      break;
    case ControlKind::Radio: {
      static_cast<QRadioButton*>(w)->setText(text);
      const int option = c.def.parent;
      if (option >= 1 && controls_[option - 1].def.kind == ControlKind::Option) {
        const std::string value = c.def.value.empty() ? p.text : c.def.value;
        static_cast<QRadioButton*>(w)->setChecked(value == controls_[option - 1].props.text);
      }
      break;
    }
    case ControlKind::Button: {
      auto* b = static_cast<QAbstractButton*>(w);
      b->setText(text);
      b->setIcon(icon(p.icon));
      if (auto* pb = qobject_cast<QPushButton*>(b)) {
        pb->setDefault(p.isDefault);
        // Inside a dialog, an auto-default button would take over as default when it gets the
        // focus; only the program's choice counts.
        pb->setAutoDefault(false);
      }
      if (auto* tb = qobject_cast<QToolButton*>(b))
        tb->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
      // Last, because the room for the caption depends on the icon, and setText() above has just
      // put back the unbroken caption.
      fitIcon(c);
      break;
    }
    case ControlKind::Combo:
    case ControlKind::DropList: {
      auto* b = static_cast<QComboBox*>(w);
      // The match ignores case. In a drop list a text that is not among the choices gives -1 and
      // so clears the selection; an editable combo shows the text all the same.
      const int index = b->findText(text, Qt::MatchFixedString);
      if (b->isEditable()) b->setEditText(text);
      else b->setCurrentIndex(index);
      break;
    }
    case ControlKind::Sheet:
      if (auto* t = static_cast<QTabWidget*>(w)) {
        const int tab = currentTab(number);
        if (tab && controls_[tab - 1].widget) t->setCurrentWidget(controls_[tab - 1].widget);
      }
      break;
    case ControlKind::Tab: {
      const int sheet = c.def.parent;
      if (sheet >= 1 && controls_[sheet - 1].widget)
        if (auto* t = qobject_cast<QTabWidget*>(controls_[sheet - 1].widget.data()))
          t->setTabText(t->indexOf(w), text);
      break;
    }
    case ControlKind::Group:
      static_cast<QGroupBox*>(w)->setTitle(text);
      break;
    case ControlKind::Image: {
      if (auto* v = dynamic_cast<PageView*>(w)) {
        const ImageView& iv = p.view;
        v->showPage(QString::fromStdString(p.text), QSize(units_.x(iv.width), units_.y(iv.height)),
                    QPoint(units_.x(iv.x), units_.y(iv.y)));
        break;
      }
      auto* l = static_cast<ImageLabel*>(w);
      // Picture bytes sent by the program come first; only without a picture from them is a name
      // looked up, from the text or else from the icon.
      l->setPicture(p.picture.bytes, QSize(units_.x(p.view.width), units_.y(p.view.height)));
      if (l->hasPicture()) break;
      const std::string name = p.text.empty() ? p.icon : p.text;
      const QSize size = units_.rect(p.at).size();
      QPixmap pm = picture(name, size);
      // Not a picture: perhaps one of the runtime's own icons ("Question", "Exclamation", ...).
      if (const QIcon i = icon(name); pm.isNull() && !i.isNull()) pm = i.pixmap(size.isEmpty() ? QSize(32, 32) : size);
      l->setScaledContents(c.def.stretched);
      l->setPixmap(pm);
      break;
    }
    case ControlKind::Progress: {
      bool ok = false;
      const int v = text.trimmed().toInt(&ok);
      static_cast<QProgressBar*>(w)->setValue(ok ? std::clamp(v, 0, 100) : 0);
      break;
    }
    case ControlKind::Menu:
      if (c.menu) c.menu->setTitle(text);
      break;
    case ControlKind::Toolbar:
    case ControlKind::List:
    case ControlKind::Panel:
    case ControlKind::Box:
    case ControlKind::Line:
    case ControlKind::Region:
    case ControlKind::Menubar:
    case ControlKind::Item:
      break;
  }
  --applying_;
}

void WindowWidget::applyStyle(Control& c) {
  QWidget* w = c.widget;
  if (!w || c.def.kind == ControlKind::Menubar) return;
  const ControlProps& p = c.props;
  if (p.font != FontDef{}) {
    FontDef f = resolveFont(p.font, props_.font);
    w->setFont(toQFont(f));
    // The size is 0 for an ordinary face, so that a control changed from a MICR face returns to
    // normal painting.
    w->setProperty("micrPoints", rt::isMicrFace(f.name) ? f.size : 0);
  }
  QPalette pal = w->palette();
  const Colour ink = p.font.colour;
  // A control's own text colour leaves the disabled look alone: a disabled button must
  // not look like one that can be pressed.
  if (ink != kDefaultColour)
    for (auto group : {QPalette::Active, QPalette::Inactive})
      for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) pal.setColor(group, role, rgb(ink));
  const bool fill = p.colour != kDefaultColour && !c.def.transparent;
  if (fill)
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) pal.setColor(role, rgb(p.colour));
  w->setPalette(pal);
  // Qt leaves a child's background unpainted unless told to fill it, and a palette colour alone
  // might not show.
  w->setAutoFillBackground(fill || c.def.kind == ControlKind::Box);
  if (c.def.kind == ControlKind::Box && !fill) {
    // A box without a colour of its own is white, as boxes are drawn.
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);
  }
  w->setToolTip(p.tip.empty() ? QString() : displayText(p.tip));
  if (auto cur = qt::cursor(p.cursor)) w->setCursor(*cur);
  else w->unsetCursor();
}

void WindowWidget::applyControl(const ControlProps& props) {
  const int n = props.number;
  if (n < 1 || n > static_cast<int>(controls_.size()) || controls_[n - 1].gone) return;
  Control& c = controls_[n - 1];
  // A copy, because the slot is overwritten next and the steps below compare old with new to redo
  // only what changed.
  const ControlProps old = c.props;
  c.props = props;
  if (props.seq != old.seq || props.text != old.text) c.dirty = false;  // the program's text wins
  ++applying_;
  // If the user has typed "Smi" and an update changes only the tip, text and seq are the same, so
  // the control stays dirty and showValue() is skipped; showing the old text would wipe out the
  // typing.
  const bool keepTyping = c.dirty && props.seq == old.seq;
  if (!keepTyping) showValue(n);
  if (c.def.kind == ControlKind::Option || c.def.kind == ControlKind::Sheet) {
    // Their children show the choice.
    for (int k = n + 1; k <= static_cast<int>(controls_.size()); ++k)
      if (controls_[k - 1].def.parent == n && controls_[k - 1].def.kind == ControlKind::Radio) showValue(k);
  }
  if (props.font != old.font || props.colour != old.colour || props.tip != old.tip || props.cursor != old.cursor)
    applyStyle(c);
  if (props.at != old.at) placeControl(n);
  // A sheet is included whatever changed, since another chosen tab means other controls to show.
  if (props.hidden != old.hidden || props.disabled != old.disabled || c.def.kind == ControlKind::Sheet)
    refreshVisibility();
  if (props.isDefault) {
    // One default button per window.
    for (Control& other : controls_)
      if (&other != &c && other.props.isDefault && !other.gone) {
        // The stored properties are corrected too, so that a later showValue() does not make the
        // old button the default again.
        other.props.isDefault = false;
        if (auto* pb = qobject_cast<QPushButton*>(other.widget.data())) pb->setDefault(false);
      }
  }
  --applying_;
}

void WindowWidget::addControl(const ControlDef& def, const ControlProps& props) {
  const int n = props.number;
  if (n < 1) return;
  // The resize comes before the reference below is taken, since growing the vector may move its
  // elements.
  if (static_cast<int>(controls_.size()) < n) controls_.resize(static_cast<size_t>(n));
  Control& c = controls_[n - 1];
  // A number may be used again after removal; a fresh slot clears the gone and dirty marks and the
  // old pointers.
  c = Control{};
  c.def = def;
  c.props = props;
  ++applying_;
  makeControl(n);
  refreshVisibility();
  --applying_;
}

void WindowWidget::removeControl(int number) {
  if (number < 1 || number > static_cast<int>(controls_.size())) return;
  Control& c = controls_[number - 1];
  if (c.gone) return;
  // The slot stays in place and is only marked, because a control's number is its position and the
  // others must keep theirs.
  c.gone = true;
  // The menu bar is shared with the window's other menu entries, so removing its control does not
  // delete it. For other widgets the owner entry goes first, so that no deleted pointer stays in
  // the map.
  if (c.widget && c.widget != menuBar_) {
    owners_.erase(c.widget);
    delete c.widget.data();
  }
  if (c.action) delete c.action.data();
}

void WindowWidget::setList(int number, const ListContents& contents) {
  if (number < 1 || number > static_cast<int>(controls_.size())) return;
  if (auto* l = qobject_cast<ListControl*>(controls_[number - 1].widget.data())) l->setContents(contents);
}

void WindowWidget::focusControl(int number) {
  if (number < 1 || number > static_cast<int>(controls_.size())) return;
  Control& c = controls_[number - 1];
  if (!c.widget || c.gone) return;
  // Focus events reach the event filter during setFocus(), so the counter marks them as the
  // program's doing.
  ++applying_;
  c.widget->setFocus(Qt::OtherFocusReason);
  --applying_;
}

// Null for a number out of range, a removed control, and menus and items, which have an action
// instead of a widget.
QWidget* WindowWidget::control(int number) const {
  if (number < 1 || number > static_cast<int>(controls_.size()) || controls_[number - 1].gone) return nullptr;
  return controls_[number - 1].widget;
}

QAction* WindowWidget::action(int number) const {
  if (number < 1 || number > static_cast<int>(controls_.size()) || controls_[number - 1].gone) return nullptr;
  return controls_[number - 1].action;
}

}  // namespace rt::qt
