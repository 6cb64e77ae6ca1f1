// Report pages in image controls drawn by the report renderer, menu check items that show
// what the program says, and the printer dialog.
#include <QAction>
#include <QPrintDialog>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "runtime/qt/page_view.h"
#include "runtime/report/page.h"
#include "runtime/window/window.h"
#include "tests/qt/qt_fixture.h"

namespace rt::qt::test {
namespace {

// Each test runs a small program through start() while the test body plays the user on the Qt
// side. The program reports its progress in a Journal, and the test waits for an entry with
// until() before it looks at widgets or sends the next input, since the two sides run side by
// side. settle() then lets the widgets catch up with what the program has set. The page tests have
// the program create its image controls at run time and give them a page file written beforehand.
// Where a program runs an accept loop, the last input of the test ends it, so finish() comes after
// that input.
std::shared_ptr<const WindowDef> pagesWindow() {
  // Parsed on the first call and kept for later ones. Controls are numbered in the order of
  // definition: the menu bar is 1, the menu 2, its items 3 and 4. The tests use these numbers
  // directly, so an added control here shifts them, and also the 5 and 6 of the controls created
  // later.
  static const DefinitionFile file = parseDefinitions(R"({
    "procedure": "QTPAGES",
    "structures": {"PAGES": {
      "title": "Pages",
      "at": [0, 0, 240, 160],
      "font": {"name": "MS Sans Serif", "size": 8},
      "controls": [
        {"kind": "menubar", "controls": [
          {"kind": "menu", "text": "&Zoom", "controls": [
            {"kind": "item", "equate": "?Small", "text": "&Small", "flags": ["check"], "checked": true},
            {"kind": "item", "equate": "?Large", "text": "&Large", "flags": ["check"]}
          ]}
        ]}
      ]
    }}})",
                                                      "pages");
  return file.structures.at("PAGES");
}

// A letter page with a black block in its top left quarter.
std::string writePage(const QTemporaryDir& dir) {
  rt::report::Page page;
  // Half of 8.5 by 11 inches in thousandths of an inch is 4250 by 5500, so the block covers 0.5 *
  // 0.5 = 0.25 of the page, the share the thumbnail is tested for.
  page.items.push_back(rt::report::BoxItem{{0, 0, 4250, 5500}, rt::report::kBlack, rt::report::kBlack});
  const std::string path = dir.filePath("p00001.zpg").toStdString();
  rt::report::writePageFile(page, path);
  return path;
}

// The share, from 0 to 1, of pixels whose grey value is below 128. A null image gives 0 instead of
// a division by zero.
double darkShare(const QImage& image) {
  int dark = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128;
  return image.isNull() ? 0 : static_cast<double>(dark) / (image.width() * image.height());
}

TEST_F(QtProgramTest, PageImagesFittedOrZoomedWithScrollOffsets) {
  QTemporaryDir dir;
  const std::string path = writePage(dir);
  Journal j;
  start([&] {
    Window w(pagesWindow());
    w.open();
    ControlDef d;
    d.kind = ControlKind::Image;
    d.flags = {"page"};
    d.cursor = "Zoom";
    const int thumb = w.createControl(d);
    w.setPosition(thumb, {4, 4, 60, 78});
    w.setText(thumb, path);
    // The definition is reused: the thumbnail was created before the flags were set, so only the
    // second control gets scroll bars.
    d.vscroll = d.hscroll = true;
    const int zoomed = w.createControl(d);
    w.setPosition(zoomed, {80, 4, 150, 140});
    w.setText(zoomed, path);
    w.setImageView(zoomed, ImageView{544, 650, 0, 40});
    j.add("made");
    while (w.accept()) {
      const Event& e = w.event();
      if (e.kind == EventKind::Accepted) j.add("Accepted " + std::to_string(e.control));
      // The offsets are read back from the window model, not from the event, which shows that the
      // model was already updated when the program hears of the scroll.
      if (e.kind == EventKind::ScrollDrag && e.control == zoomed)
        j.add("scrolled to " + std::to_string(w.props(zoomed).view.x) + "," + std::to_string(w.props(zoomed).view.y));
      // A click on the zoomed page ends the program, while one on the thumbnail is only
      // journalled.
      if (e.kind == EventKind::Accepted && e.control == zoomed) break;
    }
  });
  WindowWidget* win = waitWindow("Pages");
  ASSERT_TRUE(win);
  ASSERT_TRUE(until([&] { return j.has("made"); }));
  settle();
  auto* thumb = dynamic_cast<PageView*>(win->control(5));
  auto* zoomed = dynamic_cast<PageView*>(win->control(6));
  ASSERT_TRUE(thumb && zoomed);
  // The thumbnail fits the page into its cell: a quarter of it black.
  ASSERT_TRUE(until([&] { return !thumb->image().isNull(); }));
  EXPECT_NEAR(darkShare(thumb->image()), 0.25, 0.03);
  EXPECT_FALSE(thumb->verticalScrollBar()->isVisible());
  // The zoomed page is drawn as wide as the program said, its height in proportion, and
  // scrolled as it said.
  const DialogUnits& u = win->units();
  EXPECT_EQ(zoomed->image().width(), u.x(544));
  // The height follows from the width and the letter shape, 11 / 8.5; one pixel is allowed for
  // rounding.
  EXPECT_NEAR(zoomed->image().height(), u.x(544) * 11 / 8.5, 1);
  EXPECT_EQ(zoomed->offset().y(), u.y(40));
  EXPECT_EQ(zoomed->cursor().shape(), Qt::BitmapCursor) << "the zoom cursor";
  // The user scrolls: the model learns the offsets in dialog units.
  zoomed->horizontalScrollBar()->setValue(u.x(20));
  // Only the horizontal bar moved, so x becomes 20 and y must keep the 40 the program set.
  ASSERT_TRUE(until([&] { return j.has("scrolled to 20,40"); })) << j.lines().back();
  QTest::mouseClick(thumb->viewport(), Qt::LeftButton);
  ASSERT_TRUE(until([&] { return j.has("Accepted 5"); }));
  QTest::mouseClick(zoomed->viewport(), Qt::LeftButton);
  ASSERT_EQ(finish(), 0);
}

// A preview replaces the page the user clicked by another; the keys it scrolls pages with
// must still reach it afterwards, so a click on a page leaves the focus where it was.
TEST_F(QtProgramTest, ClickedPageTakesNoFocusSoKeysStillReachTheWindow) {
  QTemporaryDir dir;
  const std::string path = writePage(dir);
  static const DefinitionFile file = parseDefinitions(R"({
    "procedure": "QTPAGEKEYS",
    "structures": {"KEYS": {
      "title": "Page Keys",
      "at": [0, 0, 240, 160],
      "font": {"name": "MS Sans Serif", "size": 8},
      "controls": [{"kind": "spin", "equate": "?Across", "range": [1, 10], "at": [4, 4, 30, 12]}]
    }}})",
                                                      "pagekeys");
  Journal j;
  start([&] {
    Window w(file.structures.at("KEYS"));
    w.open();
    // The loop ends only on this key, so the program finishes only if the key press reaches the
    // window.
    w.alert(key::Down);
    ControlDef d;
    d.kind = ControlKind::Image;
    d.flags = {"page"};
    auto makePage = [&] {
      const int n = w.createControl(d);
      w.setPosition(n, {4, 20, 60, 78});
      w.setText(n, path);
      return n;
    };
    int page = makePage();
    j.add("made");
    while (w.accept()) {
      const Event& e = w.event();
      if (e.kind == EventKind::Accepted && e.control == page) {
        // The clicked control is destroyed while its own click is being handled. Had the click
        // given it the focus, the focus would be lost with it. The variable takes the new
        // control's number, so that a later click is compared with the control now shown.
        w.destroyControl(page);
        page = makePage();
        j.add("swapped");
      }
      if (e.kind == EventKind::AlertKey && e.key == key::Down) {
        j.add("Down");
        break;
      }
    }
  });
  WindowWidget* win = waitWindow("Page Keys");
  ASSERT_TRUE(win);
  ASSERT_TRUE(until([&] { return j.has("made"); }));
  settle();
  QApplication::setActiveWindow(win);
  // The spin is given the focus first, in an active window, so there is a known holder that the
  // click on the page must not displace.
  win->control(1)->setFocus(Qt::OtherFocusReason);
  auto* page = dynamic_cast<PageView*>(win->control(2));
  ASSERT_TRUE(page);
  // The program destroys this page in answer to the click, so the pointer must not be used after
  // this line.
  QTest::mouseClick(page->viewport(), Qt::LeftButton);
  ASSERT_TRUE(until([&] { return j.has("swapped"); }));
  settle();
  QWidget* focus = QApplication::focusWidget();
  // The key goes where a real one would: to the widget that has the focus, or to the window if
  // none has it.
  QTest::keyClick(focus ? focus : win, Qt::Key_Down);
  ASSERT_TRUE(until([&] { return j.has("Down"); })) << "the key went nowhere";
  ASSERT_EQ(finish(), 0);
}

TEST_F(QtProgramTest, CheckItemsShowWhatTheProgramSays) {
  Journal j;
  start([&] {
    Window w(pagesWindow());
    w.open();
    while (w.accept()) {
      if (w.kind() != EventKind::Accepted) continue;
      // Choosing an item checks it alone; choosing it again changes nothing.
      w.setChecked(3, w.control() == 3);
      w.setChecked(4, w.control() == 4);
      j.add("chose " + std::to_string(w.control()));
      // Each choice adds one line, so the third one ends the loop: Large, Large again, then Small.
      if (j.lines().size() == 3) break;
    }
  });
  WindowWidget* win = waitWindow("Pages");
  ASSERT_TRUE(win);
  QAction* small = win->action(3);
  QAction* large = win->action(4);
  ASSERT_TRUE(small && large);
  EXPECT_TRUE(small->isChecked());
  large->trigger();
  ASSERT_TRUE(until([&] { return j.has("chose 4"); }));
  // The journal line shows that the program has set the checks, not that the menu already displays
  // them.
  settle();
  EXPECT_TRUE(large->isChecked());
  EXPECT_FALSE(small->isChecked());
  large->trigger();  // Qt would uncheck it; the program keeps it checked
  // The second choice writes the same text as the first, so has() would be true at once; the
  // number of lines tells them apart.
  ASSERT_TRUE(until([&] { return j.lines().size() == 2; }));
  settle();
  EXPECT_TRUE(large->isChecked());
  small->trigger();
  ASSERT_EQ(finish(), 0);
}

TEST_F(QtProgramTest, PrinterDialogCancelledChangesNothing) {
  Journal j;
  start([&] {
    Window w(pagesWindow());
    w.open();
    // The program waits here until the dialog is answered, and a cancelled dialog gives no value.
    // There is no accept loop, so the program ends right after journalling the answer.
    auto chosen = printerDialog("Select A Printer", "");
    j.add(chosen ? "chose " + *chosen : "cancelled");
  });
  // The dialog appears only once the program has got that far, so the test waits for it to be
  // listed before taking the first one.
  ASSERT_TRUE(until([&] { return !presenter_->dialogs().empty(); }));
  auto* dialog = qobject_cast<QPrintDialog*>(presenter_->dialog(presenter_->dialogs().front()));
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->windowTitle(), "Select A Printer");
  EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintToFile));
  dialog->reject();
  ASSERT_EQ(finish(), 0);
  EXPECT_TRUE(j.has("cancelled"));
}

}  // namespace
}  // namespace rt::qt::test
