// A small program driven through the Qt presenter: windows, typing, buttons, lists,
// per-thread modality, message boxes, pop-up menus, screenshots and the end.
#include <QAction>
#include <QCheckBox>
#include <QScreen>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <atomic>
#include <thread>

#include "runtime/qt/dialog_units.h"
#include "runtime/qt/fonts.h"
#include "runtime/qt/list_control.h"
#include "runtime/window/window.h"
#include "tests/qt/qt_fixture.h"

namespace rt::qt::test {
namespace {

// Runs a window's accept loop, writing each event to the journal as "<event> <control>".
void journalLoop(Window& w, Journal& j) {
  while (w.accept()) {
    j.add(std::string(eventName(w.kind())) + " " + std::to_string(w.control()));
    if (w.kind() == EventKind::Accepted && w.control() > 0 && w.kindOf(w.control()) == ControlKind::Button) {
      if (w.text(w.control()) == "Cancel" || w.text(w.control()) == "&OK") w.post(EventKind::CloseWindow);
    }
  }
}

TEST_F(QtProgramTest, WindowAndControlsAtDialogUnitGeometry) {
  Journal j;
  start([&] {
    Window w(fixtureWindow("FORM"));
    w.open();
    w.setStatus(1, "Ready");
    journalLoop(w, j);
  });
  WindowWidget* win = waitWindow("Customer Form");
  ASSERT_TRUE(win);
  ASSERT_TRUE(until([&] { return win->statusBar() && win->statusBar()->findChild<QLabel*>() &&
                                 win->statusBar()->findChild<QLabel*>()->text() == "Ready"; }));
  EXPECT_EQ(QFontInfo(win->font()).family(), "Liberation Sans");
  const DialogUnits u = DialogUnits::of(toQFont(FontDef{"MS Sans Serif", 8}));
  EXPECT_EQ(win->client()->size(), QSize(u.x(220), u.y(150)));
  struct Case {
    int control;
    Rect at;
  };
  for (const Case& c : {Case{kName, {40, 8, 100, 12}}, Case{kList, {114, 26, 100, 60}}, Case{kOk, {114, 124, 45, 14}}})
    EXPECT_EQ(win->control(c.control)->geometry(), u.rect(c.at)) << c.control;
  // Only the current tab's controls show.
  EXPECT_TRUE(win->control(kOnFirst)->isVisible());
  EXPECT_FALSE(win->control(kOnSecond)->isVisible());
  // The window opened active and told the program so, once.
  settle();
  EXPECT_EQ(j.lines().at(0), "OpenWindow 0");
  EXPECT_TRUE(j.has("GainFocus 0"));
}

TEST_F(QtProgramTest, TypingUpdatesTheBoundVariableAndTheButtonCloses) {
  std::string name = "Jones";
  std::string active = "";
  Journal j;
  start([&] {
    Window w(fixtureWindow("FORM"));
    w.bind(kName, bindText(name, 20));
    w.bind(kActive, bindCheck(active));
    w.open();
    w.display();
    journalLoop(w, j);
    j.add("name=" + name + "|active=" + active);
  });
  WindowWidget* win = waitWindow("Customer Form");
  ASSERT_TRUE(win);
  auto* entry = qobject_cast<QLineEdit*>(win->control(kName));
  ASSERT_TRUE(until([&] { return entry->text().startsWith("Jones"); }));
  entry->setFocus(Qt::MouseFocusReason);
  entry->selectAll();
  QTest::keyClicks(entry, "Smith");
  QPointer<QCheckBox> check = qobject_cast<QCheckBox*>(win->control(kActive));
  ASSERT_TRUE(check);
  QTest::mouseClick(check, Qt::LeftButton);
  QPointer<QPushButton> ok = qobject_cast<QPushButton*>(win->control(kOk));
  ASSERT_TRUE(ok);
  QTest::mouseClick(ok, Qt::LeftButton);
  ASSERT_EQ(finish(), 0);
  EXPECT_TRUE(j.has("name=Smith               |active=X")) << j.lines().back();
  // The typed text arrived before the button acted on it.
  const auto lines = j.lines();
  const auto typed = std::find(lines.begin(), lines.end(), "Accepted " + std::to_string(kName));
  const auto pressed = std::find(lines.begin(), lines.end(), "Accepted " + std::to_string(kOk));
  EXPECT_LT(typed, pressed);
  ASSERT_TRUE(until([&] { return presenter_->ended(); }));
  EXPECT_EQ(presenter_->exitCode(), 0);
}

// A button's own text colour shows while it can be pressed; disabled, it looks disabled
// like any other button.
TEST_F(QtProgramTest, ADisabledButtonLooksDisabledWhateverItsColour) {
  Journal j;
  start([&] {
    Window w(fixtureWindow("FORM"));
    w.open();
    FontDef magenta;
    magenta.colour = 0xFF00FF;
    w.setFont(kOk, magenta);
    w.setFont(kCancel, magenta);
    w.setDisabled(kOk, true);
    journalLoop(w, j);
  });
  WindowWidget* win = waitWindow("Customer Form");
  ASSERT_TRUE(win);
  QPointer<QPushButton> ok = qobject_cast<QPushButton*>(win->control(kOk));
  QPointer<QPushButton> cancel = qobject_cast<QPushButton*>(win->control(kCancel));
  ASSERT_TRUE(ok && cancel);
  const QColor ink(0xFF, 0x00, 0xFF);
  ASSERT_TRUE(until([&] { return !ok->isEnabled() && ok->palette().color(QPalette::Active, QPalette::ButtonText) == ink; }));
  EXPECT_NE(ok->palette().color(QPalette::Disabled, QPalette::ButtonText), ink);
  EXPECT_EQ(cancel->palette().color(QPalette::Active, QPalette::ButtonText), ink);
  QTest::mouseClick(cancel, Qt::LeftButton);
  ASSERT_EQ(finish(), 0);
}

// A spin over a digit pattern shows a blank text blank, not as its lowest number, and
// going back down to the lowest number gives the blank back.
TEST_F(QtProgramTest, APatternSpinShowsABlankTextAsBlank) {
  std::string ext = "   ";
  Journal j;
  start([&] {
    Window w(fixtureWindow("FORM"));
    w.bind(kExt, bindPicture(ext, "@P###P"));
    w.open();
    w.display();
    while (w.accept()) {
      if (w.kind() == EventKind::Accepted && w.control() == kExt) j.add("ext=" + ext);
      if (w.kind() == EventKind::Accepted && w.control() == kOk) w.post(EventKind::CloseWindow);
    }
  });
  WindowWidget* win = waitWindow("Customer Form");
  ASSERT_TRUE(win);
  auto* spin = qobject_cast<QSpinBox*>(win->control(kExt));
  ASSERT_TRUE(spin);
  settle();
  EXPECT_EQ(spin->text(), " ");
  spin->stepUp();
  ASSERT_TRUE(until([&] { return j.has("ext=1"); })) << j.lines().size();
  spin->stepDown();
  ASSERT_TRUE(until([&] { return j.has("ext="); }));
  EXPECT_EQ(spin->text(), " ");
  QTest::mouseClick(qobject_cast<QPushButton*>(win->control(kOk)), Qt::LeftButton);
  EXPECT_EQ(finish(), 0);
}

TEST_F(QtProgramTest, EnterPressesTheDefaultButtonAndOptionsTakeTheChosenValue) {
  std::string kind = "P";
  Journal j;
  start([&] {
    Window w(fixtureWindow("FORM"));
    w.bind(kKind, bindText(kind));
    w.open();
    w.display();
    journalLoop(w, j);
    j.add("kind=" + kind);
  });
  WindowWidget* win = waitWindow("Customer Form");
  ASSERT_TRUE(win);
  auto* person = qobject_cast<QRadioButton*>(win->control(kPerson));
  ASSERT_TRUE(until([&] { return person->isChecked(); }));
  QTest::mouseClick(win->control(kCompany), Qt::LeftButton);
  QPointer<QWidget> entry = win->control(kName);
  entry->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(entry, Qt::Key_Return);
  ASSERT_EQ(finish(), 0);
  EXPECT_TRUE(j.has("Accepted " + std::to_string(kKind)));
  EXPECT_TRUE(j.has("Accepted " + std::to_string(kOk)));
  EXPECT_EQ(j.lines().back(), "kind=C");
}

TEST_F(QtProgramTest, ListShowsTheProgramsRowsAndLeavesScrollingToIt) {
  Journal j;
  start([&] {
    Window w(fixtureWindow("FORM"));
    w.open();
    w.setRows(kList, {ListRow{{"A1", "Alpha"}, {1}}, ListRow{{"B2", "Beta"}}, ListRow{{"C3", "Gamma"}}});
    w.setSelectedRow(kList, 1);
    w.setThumb(kList, 40);
    journalLoop(w, j);
  });
  WindowWidget* win = waitWindow("Customer Form");
  ASSERT_TRUE(win);
  auto* list = qobject_cast<ListControl*>(win->control(kList));
  ASSERT_TRUE(list);
  ASSERT_TRUE(until([&] { return list->scrollBar()->value() == 40; }));
  QTableView* view = list->view();
  EXPECT_EQ(view->model()->rowCount(), 3);
  EXPECT_EQ(view->model()->index(1, 1).data().toString(), "Beta");
  EXPECT_FALSE(view->model()->index(0, 0).data(Qt::DecorationRole).isNull());  // the tag mark
  EXPECT_EQ(view->currentIndex().row(), 0);

  view->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(view, Qt::Key_PageDown);
  QTest::keyClick(view, Qt::Key_Down);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(2, 1)).center());
  list->scrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
  settle();
  const std::string n = " " + std::to_string(kList);
  for (const char* e : {"PageDown", "ScrollDown", "NewSelection", "ScrollBottom"}) EXPECT_TRUE(j.has(e + n)) << e;
  // Nothing scrolled locally: the rows are still the three the program sent.
  EXPECT_EQ(view->model()->rowCount(), 3);
}

TEST_F(QtProgramTest, SheetTabsShowTheirOwnControls) {
  Journal j;
  start([&] {
    Window w(fixtureWindow("FORM"));
    w.open();
    journalLoop(w, j);
  });
  WindowWidget* win = waitWindow("Customer Form");
  ASSERT_TRUE(win);
  auto* sheet = qobject_cast<QTabWidget*>(win->control(kSheet));
  sheet->setCurrentIndex(1);
  settle();
  EXPECT_TRUE(j.has("NewSelection " + std::to_string(kSheet)));
  EXPECT_FALSE(win->control(kOnFirst)->isVisible());
  EXPECT_TRUE(win->control(kOnSecond)->isVisible());
}

// The box is defined after the buttons it surrounds: it lies under them and takes none of
// their clicks.
TEST_F(QtProgramTest, AFrameDefinedAfterItsButtonsLiesUnderThem) {
  start([&] {
    Window w(fixtureWindow("FORM"));
    w.open();
    while (w.accept()) {
    }
  });
  WindowWidget* win = waitWindow("Customer Form");
  ASSERT_TRUE(win);
  settle();
  QWidget* box = win->control(kButtonBox);
  ASSERT_TRUE(box);
  for (int button : {kOk, kCancel}) {
    QWidget* b = win->control(button);
    const QPoint centre = b->geometry().center();
    EXPECT_EQ(b->parentWidget()->childAt(centre), b) << button;
    EXPECT_TRUE(box->geometry().contains(centre)) << button;
  }
  EXPECT_TRUE(box->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(QtProgramTest, CalledFormBlocksOnlyItsOwnThreadsWindow) {
  Journal menuJournal, panelJournal;
  start([&] {
    Window menu(fixtureWindow("MENU"));
    menu.open();
    startThread([&] {
      Window panel(fixtureWindow("PANEL"));
      panel.open();
      journalLoop(panel, panelJournal);
    });
    while (menu.accept()) {
      menuJournal.add(std::string(eventName(menu.kind())) + " " + std::to_string(menu.control()));
      if (menu.kind() == EventKind::Accepted && menu.control() == menu.byEquate("?Form")) {
        Window form(fixtureWindow("FORM"));
        form.open();
        journalLoop(form, menuJournal);
      }
      if (menu.kind() == EventKind::Accepted && menu.control() == menu.byEquate("?Exit")) break;
    }
  });
  WindowWidget* menu = waitWindow("Main Menu");
  WindowWidget* panel = waitWindow("Side Panel");
  ASSERT_TRUE(menu && panel);
  QTest::mouseClick(menu->control(6), Qt::LeftButton);  // "&Form"
  WindowWidget* form = waitWindow("Customer Form");
  ASSERT_TRUE(form);
  EXPECT_EQ(form->parentWidget(), menu);
  EXPECT_EQ(form->windowModality(), Qt::WindowModal);
  EXPECT_EQ(panel->parentWidget(), nullptr);

  // The blocked menu, activated as a window manager does when the user clicks it, hands
  // the activation on to the form it waits for; the other thread's panel keeps an
  // activation of its own.
  ASSERT_TRUE(until([&] { return form->isActiveWindow(); }));
  menu->activateWindow();
  settle();
  EXPECT_TRUE(form->isActiveWindow());
  panel->activateWindow();
  ASSERT_TRUE(until([&] { return panel->isActiveWindow(); }));
  settle();
  EXPECT_TRUE(panel->isActiveWindow());

  // The menu's tool button is blocked by the form; the other thread's button is not.
  QPointer<QWidget> tool = menu->control(5);
  QTest::mouseClick(tool, Qt::LeftButton);
  QTest::mouseClick(panel->control(1), Qt::LeftButton);
  ASSERT_TRUE(until([&] { return panelJournal.has("Accepted 1"); }));
  settle();
  EXPECT_FALSE(menuJournal.has("Accepted 5"));

  // Closing the form gives the menu back its activation, and its buttons work again.
  QPointer<QWidget> cancel = form->control(kCancel);
  QTest::mouseClick(cancel, Qt::LeftButton);
  ASSERT_TRUE(until([&] { return windowTitled("Customer Form") == nullptr; }));
  ASSERT_TRUE(until([&] { return menu->isActiveWindow(); }));
  ASSERT_TRUE(tool);
  QTest::mouseClick(tool, Qt::LeftButton);
  ASSERT_TRUE(until([&] { return menuJournal.has("Accepted 5"); }));
  // A re-activation is no Selected: only moves inside the window are.
  const auto before = menuJournal.lines().size();
  panel->activateWindow();
  menu->activateWindow();
  settle();
  for (size_t i = before; i < menuJournal.lines().size(); ++i)
    EXPECT_NE(menuJournal.lines()[i].rfind("Selected", 0), 0u) << menuJournal.lines()[i];
}

// Where the user moves a window is where the program finds it, in dialog units from the
// screen's top left, as a window opened there would be placed.
TEST_F(QtProgramTest, AMovedWindowTellsTheProgramWhereItStands) {
  std::atomic<int> x{-1}, y{-1};
  start([&] {
    Window w(fixtureWindow("FORM"));
    w.open();
    while (w.accept())
      if (w.kind() == EventKind::Accepted && w.control() == kOk) {
        x = w.position(0).x;
        y = w.position(0).y;
        w.post(EventKind::CloseWindow);
      }
  });
  WindowWidget* win = waitWindow("Customer Form");
  ASSERT_TRUE(win);
  const DialogUnits u = DialogUnits::of(win->font());
  const QRect avail = QApplication::primaryScreen()->availableGeometry();
  win->move(avail.topLeft() + QPoint(u.x(40), u.y(30)));
  QTest::mouseClick(qobject_cast<QPushButton*>(win->control(kOk)), Qt::LeftButton);
  ASSERT_TRUE(until([&] { return x >= 0; }));
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 30);
}

TEST_F(QtProgramTest, MessageBoxAnsweredThroughItsButtons) {
  Journal j;
  start([&] {
    Window w(fixtureWindow("PANEL"));
    w.open();
    const int a = message("Save the changes?", "Confirm", MessageIcon::Question,
                          button::Yes | button::No | button::Cancel, button::No);
    j.add("answer " + std::to_string(a));
  });
  ASSERT_TRUE(until([&] { return !presenter_->dialogs().empty(); }));
  auto* box = qobject_cast<QMessageBox*>(presenter_->dialog(presenter_->dialogs().front()));
  ASSERT_TRUE(box);
  // The window it is over, activated, hands the activation on to it.
  ASSERT_TRUE(until([&] { return box->isActiveWindow(); }));
  windowTitled("Side Panel")->activateWindow();
  settle();
  EXPECT_TRUE(box->isActiveWindow());
  EXPECT_EQ(box->windowTitle(), "Confirm");
  EXPECT_EQ(box->text(), "Save the changes?");
  EXPECT_EQ(box->icon(), QMessageBox::Question);
  EXPECT_EQ(box->windowModality(), Qt::WindowModal);
  EXPECT_EQ(box->parentWidget(), windowTitled("Side Panel"));
  ASSERT_TRUE(box->defaultButton());
  EXPECT_EQ(box->standardButton(box->defaultButton()), QMessageBox::No);
  EXPECT_EQ(box->buttons().size(), 3);
  box->button(QMessageBox::Yes)->click();
  ASSERT_EQ(finish(), 0);
  EXPECT_TRUE(j.has("answer 2"));
}

TEST_F(QtProgramTest, PopupMenuChoiceCountsWithoutSeparators) {
  Journal j;
  std::atomic<bool> secondMay{false};
  start([&] {
    Window w(fixtureWindow("PANEL"));
    w.open();
    j.add("chose " + std::to_string(popup("&Select|-|~Disabled|+Checked")));
    while (!secondMay) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    j.add("chose " + std::to_string(popup("One|Two")));
  });
  ASSERT_TRUE(until([&] { return !presenter_->dialogs().empty(); }));
  auto* menu = qobject_cast<QMenu*>(presenter_->dialog(presenter_->dialogs().front()));
  ASSERT_TRUE(menu);
  const auto actions = menu->actions();
  ASSERT_EQ(actions.size(), 4);
  EXPECT_TRUE(actions[1]->isSeparator());
  EXPECT_FALSE(actions[2]->isEnabled());
  EXPECT_TRUE(actions[3]->isChecked());
  actions[3]->trigger();
  menu->close();
  ASSERT_TRUE(until([&] { return j.has("chose 3"); }));
  // The off-screen window system says the first menu's window went inactive after it
  // closes; the application, left with no active window, closes any popup up by then. A
  // person cannot open the next menu within that turn of the loop; the test waits it out.
  QCoreApplication::processEvents();
  secondMay = true;
  // Closed without a choice: nothing. The first menu may still be listed while it goes:
  // wait for the second by its two choices.
  QMenu* second = nullptr;
  ASSERT_TRUE(until([&] {
    for (const auto id : presenter_->dialogs())
      if (auto* m = qobject_cast<QMenu*>(presenter_->dialog(id)); m && m->actions().size() == 2) second = m;
    return second != nullptr;
  }));
  second->close();
  ASSERT_EQ(finish(), 0);
  EXPECT_TRUE(j.has("chose 0"));
}

// A window is pictured once the program rests with it open, not at its first paint: a
// text the program sets after that paint is in the picture, as a report preview's page
// is; a window pictured once is not pictured again.
TEST_F(QtProgramTest, ScreenshotOfEveryWindowOnceTheProgramRests) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  start(
      [&] {
        Window w(fixtureWindow("MENU"));
        w.open();
        while (w.accept()) {
          if (w.kind() == EventKind::Accepted && w.control() == 6) w.setText(7, "\xB9 \xB3");  // "&Form"
          if (w.kind() == EventKind::Accepted && w.control() == 3) break;  // "E&xit"
        }
      },
      QtOptions{dir.path().toStdString() + "/shots"});
  WindowWidget* win = waitWindow("Main Menu");
  ASSERT_TRUE(win);
  const QImage firstPainted = win->grab().toImage();
  qobject_cast<QPushButton*>(win->control(6))->click();
  settle();
  EXPECT_TRUE(presenter_->screenshotsTaken().empty()) << "pictured before the program was known to rest";
  presenter_->photograph();
  presenter_->photograph();
  ASSERT_EQ(presenter_->screenshotsTaken().size(), 1u);
  const QString path = presenter_->screenshotsTaken().front();
  EXPECT_TRUE(path.endsWith("/001-Main_Menu-MENU.png")) << path.toStdString();
  const QImage shot = QImage(path).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(shot, win->grab().toImage().convertToFormat(QImage::Format_RGB32));
  EXPECT_NE(shot, firstPainted.convertToFormat(QImage::Format_RGB32)) << "the symbols set later are missing";
  win->action(3)->trigger();
  ASSERT_EQ(finish(), 0);
}

TEST_F(QtProgramTest, SymbolTextMenusAndToolTips) {
  Journal j;
  start([&] {
    Window w(fixtureWindow("MENU"));
    w.open();
    w.setText(7, "\xB9 \xB3");
    while (w.accept()) {
      j.add(std::string(eventName(w.kind())) + " " + std::to_string(w.control()));
      if (w.kind() == EventKind::Accepted && w.control() == 3) break;  // "E&xit"
    }
  });
  WindowWidget* win = waitWindow("Main Menu");
  ASSERT_TRUE(win);
  auto* symbols = qobject_cast<QLabel*>(win->control(7));
  ASSERT_TRUE(until([&] { return symbols->text() == QString::fromUtf8("≠ ≥"); }));
  auto* tool = qobject_cast<QToolButton*>(win->control(5));
  ASSERT_TRUE(tool);
  EXPECT_EQ(tool->toolTip(), "Go right");
  EXPECT_FALSE(tool->icon().isNull());
  QAction* exit = win->action(3);
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->text(), "E&xit");
  exit->trigger();
  ASSERT_EQ(finish(), 0);
  EXPECT_TRUE(j.has("Accepted 3"));
}

TEST_F(QtProgramTest, ClosingByTheTitleBarAsksTheProgram) {
  Journal j;
  start([&] {
    Window w(fixtureWindow("PANEL"));
    w.open();
    int asked = 0;
    while (w.accept())
      if (w.kind() == EventKind::CloseWindow && ++asked == 1) {
        j.add("refused");
        w.cycle();  // the first request is refused
      }
    j.add("closed");
  });
  WindowWidget* win = waitWindow("Side Panel");
  ASSERT_TRUE(win);
  win->close();
  ASSERT_TRUE(until([&] { return j.has("refused"); }));
  settle();
  EXPECT_TRUE(win->isVisible());
  win->close();
  ASSERT_EQ(finish(), 0);
  EXPECT_TRUE(j.has("closed"));
}

}  // namespace
}  // namespace rt::qt::test
