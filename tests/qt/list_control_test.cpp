// The list control of a paged list: every key typed into it, the right click and the thumb
// drag go to the program; it draws the rows the program sent at the height the window
// model counts them, with the icons of the list's own table.
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <functional>

#include "runtime/qt/list_control.h"
#include "runtime/window/window.h"
#include "tests/qt/qt_fixture.h"

namespace rt::qt::test {
namespace {

std::vector<ListRow> fiveRows() {
  std::vector<ListRow> rows;
  for (const char* name : {"Ann", "Bob", "Cy", "Dee", "Eve"}) rows.push_back(ListRow{{"1", name}, {}});
  return rows;
}

// Writes "<event> <control> <key> <row> <x>" for every event of the window.
void keyJournal(Window& w, Journal& j) {
  while (w.accept()) {
    const Event& e = w.event();
    j.add(std::string(eventName(e.kind)) + " " + std::to_string(e.control) + " " + key::name(e.key) + " " +
          std::to_string(e.row) + " " + std::to_string(e.x));
  }
}

class PagedList : public QtProgramTest {
 protected:
  // Opens the FORM fixture, lets `fill` set its list up and journals every event; the list
  // control once it shows five rows.
  ListControl* open(const std::function<void(Window&)>& fill) {
    start([this, fill] {
      Window w(fixtureWindow("FORM"));
      w.open();
      fill(w);
      keyJournal(w, journal);
    });
    WindowWidget* win = waitWindow("Customer Form");
    auto* list = win ? qobject_cast<ListControl*>(win->control(kList)) : nullptr;
    if (list) until([&] { return list->view()->model()->rowCount() == 5; });
    return list;
  }
  Journal journal;
};

TEST_F(PagedList, LeavesEveryKeyAndTheThumbToTheProgram) {
  int shows = 0;
  ListControl* list = open([&](Window& w) {
    shows = w.listRows(kList);
    w.setRows(kList, fiveRows(), 1);
    w.setThumb(kList, 30);
  });
  ASSERT_TRUE(list);
  QTableView* view = list->view();
  EXPECT_EQ(shows, 5);
  view->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(view, Qt::Key_D);  // no search of its own: the row stays
  QTest::keyClick(view, Qt::Key_Backspace);
  QTest::keyClick(view, Qt::Key_Space);
  QTest::keyClick(view, Qt::Key_Insert);
  QTest::keyClick(view, Qt::Key_Return, Qt::ControlModifier);
  for (const char* typed : {"\xC3\xA9", "\xD0\x96"}) {  // e acute; a letter the code page lacks
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8(typed));
    QApplication::sendEvent(view, &press);
  }
  const QPoint second = view->visualRect(view->model()->index(1, 1)).center();
  QTest::mouseClick(view->viewport(), Qt::RightButton, {}, second);
  QScrollBar* bar = list->scrollBar();
  bar->setSliderDown(true);
  bar->setSliderPosition(70);
  bar->setSliderDown(false);
  settle();
  // Nothing answered the drag: the thumb stands where the program put it.
  EXPECT_EQ(bar->value(), 30);
  const std::string n = " " + std::to_string(kList) + " ";
  for (const std::string& e : {"AlertKey" + n + "d 0 0", "AlertKey" + n + "Backspace 0 0", "AlertKey" + n + "Space 0 0",
                              "AlertKey" + n + "Insert 0 0", "AlertKey" + n + "Ctrl+Enter 0 0",
                              "NewSelection" + n + "#0 2 0", "NewSelection" + n + "MouseRight 2 0",
                              "ScrollDrag" + n + "#0 0 70", "AlertKey" + n + "\xC3\xA9 0 0"})
    EXPECT_TRUE(journal.has(e)) << e;
  EXPECT_FALSE(journal.has("AlertKey" + n + "#0 0 0"));  // the letter it lacks sent nothing
  EXPECT_FALSE(journal.has("NewSelection" + n + "#0 4 0"));  // "d" did not jump to "Dee"
}

// Page after page handed over in exchange for earlier pages' storage, faster than the
// screen takes them: the list draws the last page, each of its rows as sent.
TEST_F(PagedList, DrawsTheLastOfManyPagesHandedOverInTurn) {
  ListControl* list = open([](Window& w) {
    std::vector<ListRow> storage;
    for (int page = 1; page <= 40; ++page) {
      storage.resize(5);
      for (int r = 0; r < 5; ++r)
        storage[static_cast<size_t>(r)] = ListRow{{std::to_string(page), fiveRows()[static_cast<size_t>(r)].cells[1]}, {}};
      w.swapRows(kList, storage, 2);
    }
  });
  ASSERT_TRUE(list);
  settle();
  QAbstractItemModel* m = list->view()->model();
  for (int r = 0; r < 5; ++r) {
    EXPECT_EQ(m->index(r, 0).data(Qt::DisplayRole).toString(), QStringLiteral("40")) << r;
    EXPECT_EQ(m->index(r, 1).data(Qt::DisplayRole).toString().toStdString(), fiveRows()[static_cast<size_t>(r)].cells[1]);
  }
  EXPECT_EQ(list->view()->currentIndex().row(), 1);
}

TEST_F(PagedList, DrawsItsRowsWithTheirIconsAndTheProgramsScrollBar) {
  ListControl* list = open([](Window& w) {
    std::vector<ListRow> rows = fiveRows();
    rows[0].icons = {2, 1};
    rows[1].icons = {3};
    rows[2].cells[1] = "Padded                        ";
    w.setListIcons(kList, {"~Check.ico", "Blueb.ico"});
    w.setRows(kList, rows, 1);
    w.setScrollBar(kList, false);
  });
  ASSERT_TRUE(list);
  QTableView* view = list->view();
  ASSERT_TRUE(until([&] { return !list->scrollBar()->isVisible(); }));
  const auto icon = [&](int row, int col) { return view->model()->index(row, col).data(Qt::DecorationRole); };
  // A field's padding is not shown: a narrow column shows the text, not its blanks.
  EXPECT_EQ(view->model()->index(2, 1).data(Qt::DisplayRole).toString(), QStringLiteral("Padded"));
  EXPECT_FALSE(icon(0, 0).isNull());  // the blue ball
  EXPECT_FALSE(icon(0, 1).isNull());  // the check mark
  EXPECT_TRUE(icon(1, 0).isNull());   // no icon 3 in this list's table
  // The five rows the model counts fill the list: all of them whole, no room for a sixth.
  const int rowHeight = view->verticalHeader()->defaultSectionSize();
  const int room = view->viewport()->height();
  EXPECT_LE(view->visualRect(view->model()->index(4, 0)).bottom(), room);
  EXPECT_GT(6 * rowHeight, room);
}

}  // namespace
}  // namespace rt::qt::test
