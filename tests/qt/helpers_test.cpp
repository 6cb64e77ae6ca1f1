// The presenter's translation tables: file filters, fonts, symbol bytes, key codes,
// file look-up without regard to case, dialog units; the queue of work for the GUI thread.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <thread>

#include "runtime/qt/command_queue.h"
#include "runtime/qt/dialog_units.h"
#include "runtime/qt/fonts.h"
#include "runtime/qt/key_codes.h"
#include "runtime/qt/qt_presenter.h"
#include "runtime/qt/resources.h"
#include "runtime/window/event.h"

namespace rt::qt {
namespace {

TEST(FileFilters, TranslatedWithBothCases) {
  struct Case {
    const char* filter;
    QStringList expected;
  };
  const Case cases[] = {
      {"Import Files|*.CSV|All Files|*.*", {"Import Files (*.CSV *.csv)", "All Files (*)"}},
      {"Windows MetaFile|*.WMF", {"Windows MetaFile (*.WMF *.wmf)"}},
      {"Pictures|*.gif;*.Bmp", {"Pictures (*.gif *.GIF *.Bmp *.bmp *.BMP)"}},
      {"", {"All Files (*)"}},
      {"Odd|", {"Odd ()"}},
  };
  for (const auto& c : cases) EXPECT_EQ(nameFilters(c.filter), c.expected) << c.filter;
}

TEST(MessageButtons, EveryCodeMapsBothWays) {
  for (int code : {button::Ok, button::Yes, button::No, button::Abort, button::Retry, button::Ignore, button::Cancel,
                   button::Help})
    EXPECT_EQ(buttonCode(standardButton(code)), code);
  EXPECT_EQ(buttonCode(0), 0);
}

TEST(Fonts, DefinitionFacesUseTheirInstalledTwins) {
  struct Case {
    const char* face;
    const char* family;
  };
  const Case cases[] = {
      {"Arial", "Liberation Sans"},           {"ARIAL ", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"}, {"MS Sans Serif", "Liberation Sans"},
      {"Symbol", "DejaVu Sans"},           {"Americana XBdCn BT", "Liberation Sans Narrow"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(substituteFamily(c.face), QString::fromLatin1(c.family)) << c.face;
    // The stand-in is really there, not a silent fallback.
    EXPECT_EQ(QFontInfo(toQFont(FontDef{c.face, 8})).family(), QString::fromLatin1(c.family)) << c.face;
  }
  // A display face that is heavy in itself stays heavy in its stand-in.
  EXPECT_TRUE(toQFont(FontDef{"Americana XBdCn BT", 20}).bold());
  EXPECT_FALSE(toQFont(FontDef{"Arial", 20}).bold());
}

TEST(Fonts, InheritedFaceAndSize) {
  const FontDef window{"Arial", 10, true};
  EXPECT_EQ(resolveFont({}, window), window);
  const FontDef own = resolveFont(FontDef{"", 12}, window);
  EXPECT_EQ(own.name, "Arial");
  EXPECT_EQ(own.size, 12);
  EXPECT_FALSE(own.bold);  // a font of its own does not inherit the style
  EXPECT_EQ(resolveFont({}, {}).name, "MS Sans Serif");
  EXPECT_EQ(resolveFont({}, {}).size, 8);
}

TEST(Fonts, SymbolBytesAndCodePage) {
  EXPECT_EQ(symbolText("\xB9\xB3\xA3\xAB\xE0\xAE\xAC\xD9\xDA" "p\xD6"),
            QString::fromUtf8("≠≥≤↔◊→←∧∨π√"));
  EXPECT_EQ(symbolText("="), QStringLiteral("="));
  EXPECT_EQ(symbolText("Ö"), QString::fromUtf8("√"));  // a caption of a definition, in UTF-8
  EXPECT_EQ(displayText("Caf\xE9"), QString::fromUtf8("Café"));     // the stored code page
  EXPECT_EQ(displayText("Café"), QString::fromUtf8("Café"));        // UTF-8 from a definition
  EXPECT_EQ(programText(QString::fromUtf8("Café")), "Caf\xE9");
}

TEST(Keys, QtKeysAsProgramCodes) {
  struct Case {
    int qtKey, mods, ch, expected;
  };
  const Case cases[] = {
      {Qt::Key_PageDown, 0, 0, key::PgDn},
      {Qt::Key_PageDown, Qt::ControlModifier, 0, key::Ctrl | key::PgDn},
      {Qt::Key_Up, Qt::ShiftModifier, 0, key::Shift | key::Up},
      {Qt::Key_Return, 0, '\r', key::Enter},
      {Qt::Key_Return, Qt::ControlModifier, 0, key::Ctrl | key::Enter},
      {Qt::Key_A, 0, 'a', 'a'},
      {Qt::Key_A, Qt::ShiftModifier, 'A', 'A'},
      {Qt::Key_Apostrophe, Qt::ControlModifier, 0, key::Ctrl | (key::Base + '\'')},
      {Qt::Key_Control, Qt::ControlModifier, 0, key::CtrlKey},
      {Qt::Key_F3, 0, 0, key::F1 + 2},
      {Qt::Key_Backtab, Qt::ShiftModifier, 0, key::Shift | key::Tab},
      {Qt::Key_Eacute, 0, 0xE9, 0xE9},                  // beyond ASCII: the code-page byte
      {Qt::Key_Eacute, Qt::ShiftModifier, 0xC9, 0xC9},
      {Qt::Key_unknown, 0, 0x20AC, 0x80},               // the euro sign
      {Qt::Key_unknown, 0, 0x0416, 0},                  // not in the code page
  };
  for (const auto& c : cases) EXPECT_EQ(keyCode(c.qtKey, c.mods, c.ch), c.expected) << key::name(c.expected);
  // Names the program writes agree with what the keyboard gives.
  EXPECT_EQ(key::parse("Ctrl+'"), keyCode(Qt::Key_Apostrophe, Qt::ControlModifier, 0));
}

TEST(Resources, FilesFoundWithoutRegardToCase) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QDir(dir.path()).mkdir("Pics");
  for (const char* name : {"Image4.gif", "Pics/Tile_24.BMP"}) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
  EXPECT_EQ(findFile("image4.GIF", dir.path()), dir.filePath("Image4.gif"));
  EXPECT_EQ(findFile("Image4.gif", dir.path()), dir.filePath("Image4.gif"));
  EXPECT_EQ(findFile("pics\\tile_24.bmp", dir.path()), dir.filePath("Pics/Tile_24.BMP"));
  EXPECT_TRUE(findFile("missing.gif", dir.path()).isEmpty());
  EXPECT_TRUE(findFile("pics", dir.path()).isEmpty());  // a folder is not a picture
  EXPECT_TRUE(findFile("", dir.path()).isEmpty());
}

TEST(Resources, DrawnIconsAndMissingNames) {
  for (const char* name : {"Exit", "Question", "IDI_EXCLAMATION", "ArrowRight", "~Clipboard.ico", "Mark"})
    EXPECT_FALSE(icon(name).isNull()) << name;
  EXPECT_TRUE(icon("NoSuchIcon.ico").isNull());  // missing is no error, just nothing
  EXPECT_FALSE(defaultWindowIcon().isNull());
  EXPECT_FALSE(listIcon(1).isNull());
  EXPECT_TRUE(listIcon(0).isNull());
  EXPECT_TRUE(cursor("Wait").has_value());
  EXPECT_FALSE(cursor("NoSuchCursor.cur").has_value());
}

TEST(DialogUnits, FromTheFontsMetrics) {
  const QFont f = toQFont(FontDef{"MS Sans Serif", 8});
  const DialogUnits u = DialogUnits::of(f);
  const QFontMetrics fm(f);
  // Eight units hold a line of the font, ascent and descent, and not a pixel more; the
  // rounded height of the metrics falls short of that at 8 points.
  const QFontMetricsF exact(f);
  EXPECT_GE(u.baseY, exact.ascent() + exact.descent());
  EXPECT_LT(u.baseY - 1, exact.ascent() + exact.descent());
  EXPECT_LT(fm.height(), exact.ascent() + exact.descent());
  EXPECT_NEAR(u.baseX, fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52.0, 0.5);
  EXPECT_EQ(u.x(4), u.baseX);
  EXPECT_EQ(u.y(8), u.baseY);
  EXPECT_EQ(u.unitsX(u.x(100)), 100);
  EXPECT_EQ(u.unitsY(u.y(100)), 100);
  // A bigger face gives bigger units, so a layout keeps its proportions.
  const DialogUnits big = DialogUnits::of(toQFont(FontDef{"Arial", 10, true}));
  EXPECT_GT(big.x(100), u.x(100));
}

}  // namespace
}  // namespace rt::qt

namespace rt::qt {
namespace {

// Commands pushed from another thread in bursts and one by one, while the GUI thread takes
// them as it wakes: each runs once, in the order pushed, and none waits for a later push to
// wake the GUI thread.
TEST(CommandQueue, EveryCommandRunsOnceInOrderWhateverTheBursts) {
  CommandQueue queue;
  std::vector<int> ran;  // GUI thread only
  constexpr int kCommands = 20000;
  std::thread program([&] {
    for (int i = 0; i < kCommands; ++i) {
      queue.push([&ran, i] { ran.push_back(i); });
      if (i % 97 == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  });
  // Only a lost wake waits out the two minutes; a slow machine takes as long as it needs.
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (static_cast<int>(ran.size()) < kCommands && std::chrono::steady_clock::now() < end)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  program.join();
  ASSERT_EQ(ran.size(), static_cast<size_t>(kCommands));
  for (int i = 0; i < kCommands; ++i) ASSERT_EQ(ran[static_cast<size_t>(i)], i);
}

// A command that opens a modal loop (a dialog) holds its drain until the user closes it:
// the commands queued behind it, pushed with no wake of their own, still run inside it.
TEST(CommandQueue, CommandsQueuedBehindAModalLoopRunInsideIt) {
  CommandQueue queue;
  bool behindRan = false, timedOut = false;
  queue.push([&] {
    QEventLoop modal;
    QTimer::singleShot(std::chrono::minutes(2), &modal, [&] { timedOut = true; modal.quit(); });
    // The command behind this one closes the loop, as a user's answer would.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &modal, [&] { if (behindRan) modal.quit(); });
    poll.start(1);
    modal.exec();
  });
  queue.push([&] { behindRan = true; });
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(3);
  while (!behindRan && std::chrono::steady_clock::now() < end)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_TRUE(behindRan);
  EXPECT_FALSE(timedOut);
}

}  // namespace
}  // namespace rt::qt
