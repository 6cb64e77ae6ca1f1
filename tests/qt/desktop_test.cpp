// The windows as the desktop expects them: titled by the program's name when their
// definition gives no title, framed unless they are splashes, a second copy's windows
// offset from the first's; the program's icon in every size; the copy numbers.
#include <QTemporaryDir>

#include "runtime/qt/copy_slot.h"
#include "runtime/qt/resources.h"
#include "runtime/window/window.h"
#include "tests/qt/qt_fixture.h"

namespace rt::qt::test {
namespace {

constexpr const char* kDesktopWindows = R"({
  "procedure": "QTDESKTOP",
  "structures": {
    "SPLASH": {"title": "", "at": [0, 0, 120, 30], "centred": true,
               "controls": [{"kind": "string", "text": "Welcome", "at": [10, 10, 60, 10]}]},
    "UNTITLED": {"title": "", "at": [30, 20, 120, 60], "systemMenu": true,
                 "controls": [{"kind": "button", "text": "Close", "at": [10, 10, 50, 14]}]},
    "TITLED": {"title": "Side Panel", "at": [30, 20, 120, 60], "systemMenu": true, "minimizeBox": true,
               "controls": [{"kind": "button", "text": "Close", "at": [10, 10, 50, 14]}]}
  }
})";

std::shared_ptr<const WindowDef> desktopWindow(const std::string& label) {
  static const DefinitionFile file = parseDefinitions(kDesktopWindows, "desktop");
  return file.structures.at(label);
}

class DesktopTest : public QtProgramTest {
 protected:
  void SetUp() override {
    before_ = QApplication::applicationName();
    QApplication::setApplicationName(QStringLiteral("Zandrel"));
  }
  void TearDown() override {
    QtProgramTest::TearDown();
    QApplication::setApplicationName(before_);
  }
  // Opens the window `label` as copy `copy` of the program and hands it to `look` once shown.
  void openAs(const std::string& label, int copy, const std::function<void(WindowWidget*)>& look) {
    QtOptions options;
    options.copy = copy;
    start(
        [label] {
          Window w(desktopWindow(label));
          w.open();
          while (w.accept()) {
          }
        },
        options);
    ASSERT_TRUE(until([&] { return !presenter_->windows().empty(); }));
    WindowWidget* win = presenter_->window(presenter_->windows().front());
    ASSERT_TRUE(until([&] { return win->isVisible(); }));
    look(win);
    win->close();
    ASSERT_EQ(finish(), 0);
    TearDown();
    SetUp();
  }
  QString before_;
};

TEST_F(DesktopTest, TitlesFramesAndTaskBarEntries) {
  const struct {
    const char* label;
    const char* title;
    bool frameless;
    Qt::WindowType type;
  } cases[] = {
      {"SPLASH", "Zandrel", true, Qt::SplashScreen},   // no title bar, no task-bar entry
      {"UNTITLED", "Zandrel", false, Qt::Window},      // the program's name in its title bar
      {"TITLED", "Side Panel", false, Qt::Window},
  };
  for (const auto& c : cases)
    openAs(c.label, 0, [&](WindowWidget* w) {
      EXPECT_EQ(w->windowTitle(), c.title) << c.label;
      EXPECT_EQ(w->windowFlags().testFlag(Qt::FramelessWindowHint), c.frameless) << c.label;
      EXPECT_EQ(w->windowType(), c.type) << c.label;
      EXPECT_FALSE(w->windowIcon().isNull()) << c.label;
    });
}

// A second copy's framed windows open a step down and right of the first's; a splash
// stays centred.
TEST_F(DesktopTest, ASecondCopyOpensOffset) {
  for (const char* label : {"TITLED", "SPLASH"}) {
    QPoint first, third;
    openAs(label, 0, [&](WindowWidget* w) { first = w->pos(); });
    openAs(label, 2, [&](WindowWidget* w) { third = w->pos(); });
    const int step = std::string(label) == "SPLASH" ? 0 : 2 * kCopyStep;
    EXPECT_EQ(third - first, QPoint(step, step)) << label;
  }
}

TEST(ProgramIcon, DrawnInEverySizeTheDesktopPicksFrom) {
  const QIcon icon = programIcon();
  const QList<QSize> sizes = icon.availableSizes();
  for (int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
    EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
    const QImage image = icon.pixmap(QSize(side, side)).toImage();
    EXPECT_EQ(image.size(), QSize(side, side));
    // Drawn, not blank: some pixels are opaque.
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) > 200;
    EXPECT_GT(opaque, side * side / 8) << side;
  }
}

// Every window hands the desktop its icon in all the sizes above, so it is set again only
// when it changes: a new title or status text keeps the icon and the cursor as they are,
// while a new icon or cursor shows at once.
TEST(WindowIcon, SetAgainOnlyWhenItChanges) {
  WindowOpening opening;
  opening.id = 1;
  opening.def = desktopWindow("TITLED");
  opening.props.title = "Side Panel";
  opening.props.icon = "PC02.ICO";
  opening.props.cursor = "Glove.cur";
  opening.controls.push_back(ControlProps{.number = 1, .kind = ControlKind::Button, .text = "Close"});
  WindowWidget w(opening, nullptr, [](Event) {});
  w.show();
  // Each setting makes a new icon and a new cursor picture: their keys tell a setting apart.
  const auto iconKey = [&] { return w.windowIcon().cacheKey(); };
  const auto cursorKey = [&] { return std::pair(w.client()->cursor().shape(), w.client()->cursor().pixmap().cacheKey()); };
  ASSERT_FALSE(w.windowIcon().isNull());
  ASSERT_EQ(w.client()->cursor().shape(), Qt::BitmapCursor);

  struct Case {
    const char* change;
    std::function<void(WindowProps&)> make;
    bool newIcon, newCursor;
  } cases[] = {
      {"title", [](WindowProps& p) { p.title = "Other Panel"; }, false, false},
      {"status", [](WindowProps& p) { p.status = {"Ready"}; }, false, false},
      {"icon", [](WindowProps& p) { p.icon = "Exit"; }, true, false},
      {"cursor", [](WindowProps& p) { p.cursor = "Cross"; }, false, true},
      {"the default icon", [](WindowProps& p) { p.icon.clear(); }, true, false},
  };
  WindowProps props = opening.props;
  for (const Case& c : cases) {
    const auto icon = iconKey();
    const auto cursor = cursorKey();
    c.make(props);
    w.apply(props);
    EXPECT_EQ(iconKey() != icon, c.newIcon) << c.change;
    EXPECT_EQ(cursorKey() != cursor, c.newCursor) << c.change;
  }
  EXPECT_EQ(iconKey(), defaultWindowIcon().cacheKey());
  EXPECT_EQ(w.client()->cursor().shape(), Qt::CrossCursor);
}

// Each copy on a folder takes the lowest free number and holds it while it lives; another
// folder counts apart.
TEST(CopySlot, NumbersCopiesPerDataFolder) {
  QTemporaryDir runtime;
  const QByteArray before = qgetenv("XDG_RUNTIME_DIR");
  qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
  {
    auto first = std::make_unique<CopySlot>("/data/shared");
    const CopySlot second("/data/shared");
    const CopySlot elsewhere("/data/other");
    EXPECT_EQ(first->number(), 0);
    EXPECT_EQ(second.number(), 1);
    EXPECT_EQ(elsewhere.number(), 0);
    first.reset();  // the first copy ended
    const CopySlot next("/data/shared");
    EXPECT_EQ(next.number(), 0);
    const CopySlot another("/data/shared/");
    EXPECT_EQ(another.number(), 2);  // the same folder however it is written
  }
  if (before.isNull()) qunsetenv("XDG_RUNTIME_DIR");
  else qputenv("XDG_RUNTIME_DIR", before);
}

}  // namespace
}  // namespace rt::qt::test
