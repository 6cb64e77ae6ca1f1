// Every stored window as the presenter lays it out: no caption wider or taller than the
// room its control gives it, and no control reaching past the edge of its window, of the
// tab page it stands on or of the group that holds it.
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QToolButton>
#include <filesystem>
#include <sstream>

#include "runtime/window/window.h"
#include "tests/qt/qt_fixture.h"

namespace rt::qt::test {
namespace {

namespace fs = std::filesystem;

std::string str(const QRect& r) {
  std::ostringstream s;
  s << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
  return s.str();
}

std::string str(const QSize& s) { return std::to_string(s.width()) + "x" + std::to_string(s.height()); }

// The size a caption takes, mnemonic markers shown as underlines, each line apart.
QSize textSize(const QWidget* w, const QString& text) {
  return w->fontMetrics().size(Qt::TextShowMnemonic, text);
}

// What a push button draws its caption in: its frame and the style's margin off each
// side, and the picture beside the caption.
QSize buttonRoom(const QPushButton* b) {
  const QStyle* s = b->style();
  const int frame = 2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
  QSize room = b->size() - QSize(frame + s->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b), frame);
  if (!b->icon().isNull()) room.rwidth() -= b->iconSize().width() + 4;
  return room;
}

// The caption of a control that does not fit its room, said as the fault; empty if it fits.
std::string captionFault(const QWidget* w, ControlKind kind) {
  const auto tooBig = [](QSize need, QSize room) {
    return need.width() > room.width() || need.height() > room.height();
  };
  const auto fault = [](QSize need, QSize room) {
    return "caption needs " + str(need) + " px, has " + str(room);
  };
  switch (kind) {
    case ControlKind::Button: {
      if (const auto* b = qobject_cast<const QPushButton*>(w); b && !b->text().isEmpty()) {
        const QSize need = textSize(b, b->text()), room = buttonRoom(b);
        if (tooBig(need, room)) return fault(need, room);
      }
      if (const auto* t = qobject_cast<const QToolButton*>(w); t && !t->text().isEmpty()) {
        const QSize need = t->sizeHint();
        if (tooBig(need, t->size())) return fault(need, t->size());
      }
      return {};
    }
    case ControlKind::Check:
    case ControlKind::Radio: {
      // Box or circle, the gap and the caption, as the style sizes them.
      const auto* b = static_cast<const QAbstractButton*>(w);
      if (b->text().isEmpty()) return {};
      const QSize need(b->sizeHint().width(), textSize(b, b->text()).height());
      return tooBig(need, b->size()) ? fault(need, b->size()) : std::string();
    }
    case ControlKind::Prompt:
    case ControlKind::String: {
      const auto* l = static_cast<const QLabel*>(w);
      if (l->text().isEmpty()) return {};
      const QSize room = l->contentsRect().size();
      QSize need = l->fontMetrics().size(0, l->text());
      if (l->wordWrap()) {
        // Broken between words: each word must fit across, the lines down.
        int widest = 0;
        for (const QString& word : l->text().split(' ', Qt::SkipEmptyParts))
          widest = std::max(widest, l->fontMetrics().horizontalAdvance(word));
        need = QSize(widest, l->heightForWidth(room.width()));
      }
      return tooBig(need, room) ? fault(need, room) : std::string();
    }
    case ControlKind::Group:
    case ControlKind::Option: {
      const auto* g = qobject_cast<const QGroupBox*>(w);
      if (!g || g->title().isEmpty()) return {};
      const QSize need = g->minimumSizeHint();
      return need.width() > g->width() ? fault(need, g->size()) : std::string();
    }
    default:
      return {};
  }
}

// The style's measure of a titled group: where its frame and its caption are drawn.
QRect groupPart(const QGroupBox* group, QStyle::SubControl part) {
  QStyleOptionGroupBox opt;
  opt.initFrom(group);
  opt.text = group->title();
  opt.lineWidth = 1;
  opt.textAlignment = group->alignment();
  opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  return group->style()->subControlRect(QStyle::CC_GroupBox, &opt, part, group).translated(group->pos());
}

// Inside the lines a frame draws: a titled group's are the style's frame, an untitled one
// draws two etched lines, a panel or box its frame width.
QRect insideLines(const QWidget* frame) {
  if (const auto* group = qobject_cast<const QGroupBox*>(frame)) {
    if (group->title().isEmpty()) return group->geometry().adjusted(2, 2, -2, -2);
    return groupPart(group, QStyle::SC_GroupBoxFrame).adjusted(1, 1, -1, -1);
  }
  return frame->contentsRect().translated(frame->pos());
}

bool isFrame(ControlKind k) { return k == ControlKind::Group || k == ControlKind::Panel || k == ControlKind::Box; }

// The tab a control stands on, 0 for none: what is on another tab never shows beside it.
int tabOf(const WindowDef& def, int number) {
  for (int n = def.control(number).parent; n >= 1; n = def.control(n).parent)
    if (def.control(n).kind == ControlKind::Tab) return n;
  return 0;
}

// Where a control must stay: its window's client area, the page of the tab it stands on,
// inside the lines of the group or option that holds it, and inside the lines of any frame
// beside it that its top left corner lies in; in its parent widget's coordinates.
QRect roomOf(const WindowWidget& win, int number) {
  const QWidget* w = win.control(number);
  const QWidget* parent = w->parentWidget();
  QRect room = parent->rect();
  for (int p = win.def().control(number).parent; p >= 1; p = win.def().control(p).parent) {
    const QWidget* holder = win.control(p);
    if (!holder || holder->parentWidget() != parent) continue;
    if (win.def().control(p).kind == ControlKind::Sheet) {
      if (const QWidget* page = static_cast<const QTabWidget*>(holder)->currentWidget())
        room &= QRect(page->mapTo(parent, QPoint()), page->size());
    } else if (isFrame(win.def().control(p).kind) || win.def().control(p).kind == ControlKind::Option) {
      room &= insideLines(holder);
    }
  }
  for (int f = 1; f <= win.def().count(); ++f) {
    const QWidget* frame = win.control(f);
    const int tab = tabOf(win.def(), f);
    if (f == number || !isFrame(win.def().control(f).kind) || win.def().control(f).hidden || !frame ||
        (tab != 0 && tab != tabOf(win.def(), number)) ||
        frame->parentWidget() != parent || !frame->geometry().contains(w->geometry().topLeft()) ||
        w->geometry().contains(frame->geometry()))
      continue;
    room &= insideLines(frame);
  }
  return room;
}

// A group or option beside the control whose caption it lies over; 0 for none.
int coveredCaption(const WindowWidget& win, int number) {
  const QWidget* w = win.control(number);
  for (int g = 1; g <= win.def().count(); ++g) {
    const auto* group = qobject_cast<const QGroupBox*>(win.control(g));
    const int tab = tabOf(win.def(), g);
    if (g == number || !group || group->title().trimmed().isEmpty() || win.def().control(g).hidden ||
        group->parentWidget() != w->parentWidget() || (tab != 0 && tab != tabOf(win.def(), number)) ||
        w->geometry().contains(group->geometry()))
      continue;
    if (w->geometry().intersects(groupPart(group, QStyle::SC_GroupBoxLabel))) return g;
  }
  return 0;
}

std::string controlName(const WindowDef& def, int number) {
  const ControlDef& c = def.control(number);
  std::string name = "#" + std::to_string(number) + " " + kindName(c.kind);
  if (!c.equate.empty()) name += " " + c.equate;
  if (!c.text.empty()) name += " \"" + c.text + "\"";
  return name;
}

// The faults of one window as it opens.
std::vector<std::string> fitFaults(const std::shared_ptr<const WindowDef>& def) {
  const Window model(def);
  WindowWidget win(model.opening(), nullptr, {});
  win.show();
  QApplication::processEvents();
  std::vector<std::string> faults;
  for (int n = 1; n <= def->count(); ++n) {
    const ControlKind kind = def->control(n).kind;
    const QWidget* w = win.control(n);
    // Hidden by its definition: not on screen as the window opens.
    if (!w || def->control(n).hidden || kind == ControlKind::Tab || kind == ControlKind::Toolbar ||
        kind == ControlKind::Menubar)
      continue;
    if (std::string f = captionFault(w, kind); !f.empty()) faults.push_back(controlName(*def, n) + ": " + f);
    const QRect room = roomOf(win, n);
    if (!room.contains(w->geometry()))
      faults.push_back(controlName(*def, n) + ": at " + str(w->geometry()) + " px, cut by " + str(room));
    if (const int g = coveredCaption(win, n))
      faults.push_back(controlName(*def, n) + ": covers the caption of " + controlName(*def, g));
  }
  win.hide();
  return faults;
}

TEST(WindowFit, EveryStoredWindowFitsItsCaptionsAndControls) {
  const fs::path folder = fs::path(ZANDREL_TESTS_DIR) / ".." / "windows";
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().extension() == ".json") files.push_back(e.path());
  ASSERT_GT(files.size(), 50u);
  std::sort(files.begin(), files.end());
  std::vector<std::string> faults;
  for (const fs::path& f : files)
    for (const auto& [label, def] : loadDefinitionFile(f.string()).structures)
      for (const std::string& fault : fitFaults(def))
        faults.push_back(f.stem().string() + " " + label + " " + fault);
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " controls do not fit:\n" << all;
}

// The measure itself, on windows made to show each fault once and a window where all fits.
TEST(WindowFit, FindsEachKindOfFault) {
  constexpr const char* kWindows = R"({
    "procedure": "QTFIT",
    "structures": {
      "FITS": {"at": [0, 0, 200, 120], "font": {"name": "Arial", "size": 8}, "controls": [
        {"kind": "button", "text": "&OK", "at": [10, 10, 50, 14]},
        {"kind": "check", "text": "Active", "at": [10, 30, 50, 10]},
        {"kind": "prompt", "text": "Name:", "at": [10, 44, 40, 10]},
        {"kind": "group", "text": "Totals", "at": [70, 10, 120, 60], "controls": [
          {"kind": "string", "text": "in the group", "at": [76, 24, 60, 10]}]},
        {"kind": "sheet", "at": [10, 74, 180, 40], "controls": [
          {"kind": "tab", "text": "One", "controls": [{"kind": "entry", "at": [16, 96, 60, 10]}]},
          {"kind": "tab", "text": "Two"}]}]},
      "WIDE_BUTTON": {"at": [0, 0, 100, 40], "font": {"name": "Arial", "size": 8}, "controls": [
        {"kind": "button", "text": "Print Tagged Shipping Labels", "at": [4, 4, 60, 14]}]},
      "WIDE_PROMPT": {"at": [0, 0, 100, 40], "controls": [
        {"kind": "prompt", "text": "Telephone Number:", "at": [4, 4, 30, 10]}]},
      "WIDE_CHECK": {"at": [0, 0, 100, 40], "controls": [
        {"kind": "check", "text": "Print the company name", "at": [4, 4, 50, 10]}]},
      "WIDE_GROUP": {"at": [0, 0, 100, 60], "controls": [
        {"kind": "group", "text": "Shipping and Handling Charges", "at": [4, 4, 40, 40]}]},
      "LOW_BUTTON": {"at": [0, 0, 100, 40], "font": {"name": "Arial", "size": 10, "bold": true}, "controls": [
        {"kind": "button", "text": "Close", "at": [4, 4, 60, 6]}]},
      "PAST_BOTTOM": {"at": [0, 0, 100, 40], "controls": [
        {"kind": "button", "text": "Close", "at": [4, 30, 40, 14]}]},
      "PAST_GROUP": {"at": [0, 0, 120, 80], "controls": [
        {"kind": "group", "text": "Items", "at": [4, 4, 80, 40], "controls": [
          {"kind": "entry", "at": [10, 36, 60, 10]}]}]},
      "OVER_CAPTION": {"at": [0, 0, 120, 80], "controls": [
        {"kind": "group", "text": "Totals", "at": [4, 6, 80, 40]},
        {"kind": "entry", "at": [8, 0, 40, 8]}]},
      "UNDER_TABS": {"at": [0, 0, 120, 80], "controls": [
        {"kind": "sheet", "at": [4, 4, 110, 60], "controls": [
          {"kind": "tab", "text": "One", "controls": [{"kind": "entry", "at": [10, 6, 60, 10]}]}]}]}
    }
  })";
  const DefinitionFile file = parseDefinitions(kWindows, "fit");
  EXPECT_EQ(fitFaults(file.structures.at("FITS")), std::vector<std::string>{});
  const struct {
    const char* label;
    const char* fault;
  } cases[] = {
      {"WIDE_BUTTON", "#1 button \"Print Tagged Shipping Labels\": caption needs"},
      {"WIDE_PROMPT", "#1 prompt \"Telephone Number:\": caption needs"},
      {"WIDE_CHECK", "#1 check \"Print the company name\": caption needs"},
      {"WIDE_GROUP", "#1 group \"Shipping and Handling Charges\": caption needs"},
      {"LOW_BUTTON", "#1 button \"Close\": caption needs"},
      {"PAST_BOTTOM", "#1 button \"Close\": at"},
      {"PAST_GROUP", "#2 entry: at"},
      {"UNDER_TABS", "#3 entry: at"},
      {"OVER_CAPTION", "#2 entry: covers the caption of #1 group"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> faults = fitFaults(file.structures.at(c.label));
    ASSERT_EQ(faults.size(), 1u) << c.label;
    EXPECT_EQ(faults[0].rfind(c.fault, 0), 0u) << c.label << ": " << faults[0];
  }
}

}  // namespace
}  // namespace rt::qt::test
