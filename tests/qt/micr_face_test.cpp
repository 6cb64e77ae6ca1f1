// Entries and strings set in a MICR face draw the program's own E-13B outlines, at their
// size; an entry being edited shows its plain text.
#include <QImage>
#include <QLabel>
#include <QLineEdit>

#include "runtime/report/micr.h"
#include "runtime/window/window.h"
#include "tests/qt/qt_fixture.h"

namespace rt::qt::test {
namespace {

struct Ink {
  int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
};

Ink inkOf(QWidget* w) {
  const QImage image = w->grab().toImage();
  Ink ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 100) {
        ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
      }
  return ink;
}

TEST_F(QtProgramTest, MicrFacesDrawTheE13BOutlines) {
  auto def = std::make_shared<WindowDef>();
  def->label = "P1$WINDOW";
  def->title = "Micr";
  def->at = {0, 0, 200, 60};
  for (auto [kind, y] : {std::pair{ControlKind::Entry, 4}, {ControlKind::String, 24}, {ControlKind::Entry, 40}}) {
    ControlDef c;
    c.kind = kind;
    c.at = {4, y, 120, 14};
    c.font = {"MICR 010 BT", 10};
    def->controls.push_back(c);
  }
  start([def] {
    Window w(def);
    w.open();
    for (int n : {1, 2, 3}) w.setText(n, "AAAA");
    w.select(3);
    while (w.accept()) {
    }
  });
  WindowWidget* win = waitWindow("Micr");
  ASSERT_TRUE(win);
  ASSERT_TRUE(until([&] {
    auto* e = qobject_cast<QLineEdit*>(win->control(3));
    return e && e->hasFocus() && e->text() == "AAAA";
  }));
  // Four transit symbols: three cells and the last symbol's ink, scaled from 18 pt.
  const double k = win->logicalDpiY() / 1000.0 * 10 / rt::report::kMicrStandardPoints;
  for (int n : {1, 2}) {
    const Ink ink = inkOf(win->control(n));
    SCOPED_TRACE(n);
    EXPECT_NEAR(ink.right - ink.left + 1, (3 * 125 + 91) * k, 1.5);
    EXPECT_NEAR(ink.bottom - ink.top + 1, 117 * k, 1.5);
  }
  const Ink typed = inkOf(win->control(3));
  EXPECT_GT(typed.right - typed.left + 1, (3 * 125 + 91) * k + 4) << "the focused entry shows its plain letters";
}

}  // namespace
}  // namespace rt::qt::test
