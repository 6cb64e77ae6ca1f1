// F1 reaches the program from any control of a window with a help id, the list included,
// which keeps every other function key for the window; list headings take their own
// alignment or else their column's.
#include <QHeaderView>
#include <algorithm>
#include <QTableView>
#include <QTest>

#include "runtime/qt/list_control.h"
#include "runtime/window/window.h"
#include "tests/qt/qt_fixture.h"

namespace rt::qt::test {
namespace {

TEST_F(QtProgramTest, FunctionKeyOneAsksForTheWindowsHelp) {
  Journal journal;
  const auto asked = [&] {
    const auto lines = journal.lines();
    return std::count(lines.begin(), lines.end(), "help CustomerHelp");
  };
  setHelpKeyHandler([&](const std::string& id) { journal.add("help " + id); });
  start([&] {
    Window w(fixtureWindow("FORM"));
    w.open();
    while (w.accept()) journal.add(eventName(w.event().kind));
  });
  WindowWidget* win = waitWindow("Customer Form");
  ASSERT_TRUE(win);
  auto* list = qobject_cast<ListControl*>(win->control(kList));
  ASSERT_TRUE(list);
  QTest::keyClick(win->control(kName), Qt::Key_F1);
  EXPECT_TRUE(until([&] { return asked() == 1; }));
  QTest::keyClick(list->view(), Qt::Key_F1);
  EXPECT_TRUE(until([&] { return asked() == 2; }));
  setHelpKeyHandler({});

  const auto heading = [&](int column) {
    return list->view()->model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
  };
  EXPECT_EQ(heading(0), Qt::AlignHCenter | Qt::AlignVCenter);  // its own, over cells on the right
  EXPECT_EQ(heading(1), Qt::AlignLeft | Qt::AlignVCenter);
}

}  // namespace
}  // namespace rt::qt::test
