// A mark made at run time and set to the symbol font shows the character it pictures; an
// image control naming one of the runtime's own icons shows that icon.
#include <QLabel>

#include "runtime/window/window.h"
#include "tests/qt/qt_fixture.h"

namespace rt::qt::test {
namespace {

TEST_F(QtProgramTest, SymbolMarkMadeAtRunTimeAndBuiltInIconImage) {
  auto def = std::make_shared<WindowDef>();
  def->label = "P1$WINDOW";
  def->title = "Marks";
  def->at = {0, 0, 120, 40};
  ControlDef image;
  image.kind = ControlKind::Image;
  image.icon = "Question";
  image.at = {4, 4, 20, 20};
  def->controls.push_back(image);
  start([def] {
    Window w(def);
    w.open();
    ControlDef mark;
    mark.kind = ControlKind::String;
    mark.at = {40, 4, 10, 10};
    const int n = w.createControl(mark);
    FontDef symbol;
    symbol.name = "Symbol";
    w.setFont(n, symbol);
    w.setText(n, "\xAE");  // the right arrow of the symbol code set
    while (w.accept()) {
    }
  });
  WindowWidget* win = waitWindow("Marks");
  ASSERT_TRUE(win);
  ASSERT_TRUE(until([&] {
    auto* mark = qobject_cast<QLabel*>(win->control(2));
    return mark && mark->text() == QString::fromUtf8("→");
  }));
  auto* icon = qobject_cast<QLabel*>(win->control(1));
  ASSERT_TRUE(icon);
  EXPECT_FALSE(icon->pixmap().isNull());
}

}  // namespace
}  // namespace rt::qt::test
