// A list flagged "marks" shows the program's marks as its selection and hands every click
// to the program with the Ctrl and Shift keys that were held.
#include <QTableView>
#include <QTest>

#include "runtime/qt/list_control.h"
#include "runtime/window/window.h"
#include "tests/qt/qt_fixture.h"

namespace rt::qt::test {
namespace {

TEST_F(QtProgramTest, MarkingListShowsMarksAndPassesClicksWithTheirKeys) {
  Journal j;
  start([&] {
    Window w("vorna$VORNA041", "P1$WINDOW");
    const int list = w.byEquate("?AllFields");
    w.open();
    std::vector<ListRow> rows;
    for (const char* name : {"One", "Two", "Three", "Four"}) rows.push_back(ListRow{{name}, {}});
    rows[1].marked = rows[3].marked = true;
    w.setRows(list, rows);
    w.setSelectedRow(list, 3);
    while (w.accept())
      if (w.kind() == EventKind::NewSelection)
        j.add("row " + std::to_string(w.event().row) + " key " + std::to_string(w.event().key));
  });
  WindowWidget* win = waitWindow("Choose Fields for Export...");
  ASSERT_TRUE(win);
  auto* list = qobject_cast<ListControl*>(win->control(1 + 1));
  ASSERT_TRUE(list);
  QTableView* view = list->view();
  ASSERT_TRUE(until([&] { return view->model()->rowCount() == 4 && view->currentIndex().row() == 2; }));
  auto selected = [&](int row) { return view->selectionModel()->isRowSelected(row, {}); };
  EXPECT_FALSE(selected(0));
  EXPECT_TRUE(selected(1));
  EXPECT_FALSE(selected(2));  // highlighted, not marked
  EXPECT_TRUE(selected(3));

  auto at = [&](int row) { return view->visualRect(view->model()->index(row, 0)).center(); };
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, at(0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, at(3));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at(3));  // the same row again
  settle();
  EXPECT_TRUE(j.has("row 1 key " + std::to_string(key::MouseLeft | key::Ctrl)));
  EXPECT_TRUE(j.has("row 4 key " + std::to_string(key::MouseLeft | key::Shift)));
  EXPECT_TRUE(j.has("row 4 key " + std::to_string(key::MouseLeft)));
  // Qt changed nothing itself: the marks are still the program's.
  EXPECT_TRUE(selected(1));
  EXPECT_FALSE(selected(0));
}

}  // namespace
}  // namespace rt::qt::test
