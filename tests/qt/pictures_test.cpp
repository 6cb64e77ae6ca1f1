// The program's own pictures: every one the start windows name is drawn, each is its own
// picture, a file of the same name in the current folder wins, disabled buttons stay
// readable, icons drawn ahead on another thread are those shown, cursors point where their
// hot spot is.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QPainter>
#include <filesystem>
#include <thread>

#include "runtime/qt/drawn_pictures.h"
#include "runtime/qt/resources.h"

namespace rt::qt {
namespace {

const char* const kOwnIcons[] = {
    "Computer.ico", "PC04.ICO",    "CRDFLE04.ICO", "CRDFLE10.ICO", "CLOCK01.ICO", "Order.ico",
    "$.ico",        "NOTE14.ICO",  "PC02.ICO",     "MAIL16B.ICO",  "PHONE10.ICO", "Tincalc.ico",
    "FILES04.ICO",  "poker.ico",   "NOTE17.ICO",   "Blueb.ico",    "globe5b.gif",  "Dial.ico",
    "Email.ico",    "Calendar.ico", "bluedot.gif",  "BonusCD",
    "Greenb.ico",   "Redb.ico",    "webpress.gif", "web.gif",      "Erase02.ico", "Phone07.ico",
    "close",        "zilla.ico",   "Sponsor",      "Browse",       "Clear",       "Help",
    "PHONE15.ICO",
};

QImage image(const QIcon& i, QIcon::Mode mode = QIcon::Normal) {
  return i.pixmap(QSize(32, 32), mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The share of pixels that are not transparent.
double coverage(const QImage& im) {
  int painted = 0;
  for (int y = 0; y < im.height(); ++y)
    for (int x = 0; x < im.width(); ++x) painted += qAlpha(im.pixel(x, y)) > 0;
  return static_cast<double>(painted) / (im.width() * im.height());
}

// Runs in `folder` as the current folder, where the program looks for its files.
class InFolder {
 public:
  explicit InFolder(const QString& folder) : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder.toStdString());
  }
  ~InFolder() { std::filesystem::current_path(before_); }

 private:
  std::filesystem::path before_;
};

TEST(OwnPictures, EveryNameIsDrawnAndEachIsItsOwn) {
  std::vector<QImage> seen;
  for (const char* name : kOwnIcons) {
    const QIcon i = icon(name);
    ASSERT_FALSE(i.isNull()) << name;
    const QImage im = image(i);
    EXPECT_GT(coverage(im), 0.2) << name << " is nearly empty";
    for (size_t k = 0; k < seen.size(); ++k) EXPECT_NE(im, seen[k]) << name << " looks like " << kOwnIcons[k];
    seen.push_back(im);
  }
}

// The invoices' windows name a check mark (the tag column, a picker's icon) and a
// calculator; the data folder may hold none of them.
TEST(OwnPictures, TheInvoicesPicturesAreDrawn) {
  for (const char* name : {"~Check.ico", "CHECK.ICO", "Calc.ico"}) {
    const QIcon i = icon(name);
    ASSERT_FALSE(i.isNull()) << name;
    EXPECT_GT(coverage(image(i)), 0.05) << name << " is nearly empty";
  }
}

TEST(OwnPictures, NamesIgnoreCase) {
  const std::pair<const char*, const char*> cases[] = {
      {"crdfle04.ico", "CRDFLE04.ICO"}, {"TINCALC.ICO", "Tincalc.ico"}, {"Globe5B.GIF", "globe5b.gif"}};
  for (auto [a, b] : cases) EXPECT_EQ(image(icon(a)), image(icon(b))) << a;
  EXPECT_EQ(picture("TILE_24.BMP").toImage(), picture("Tile_24.bmp").toImage());
  EXPECT_EQ(image(icon("Wrld.gif")), image(icon("globe5b.gif")));  // the bookmarks' globe is the menu's
}

TEST(OwnPictures, WallpaperTileCoversAndPicturesFitTheirRoom) {
  for (const char* name : {"Tile_24.bmp", "Tile_35.bmp", "Stone.bmp"}) {
    const QImage tile = picture(name).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(tile.isNull()) << name;
    EXPECT_EQ(coverage(tile), 1.0) << name;  // a tile with holes would show the window through it
  }
  EXPECT_NE(picture("Tile_24.bmp").toImage(), picture("Tile_35.bmp").toImage());
  EXPECT_EQ(picture("Blueb.ico", QSize(30, 22)).size(), QSize(30, 22));
  // The main menu's background pictures are not the program's: they stay missing.
  for (const char* name : {"image1.gif", "Image4.gif", "image12.gif"}) EXPECT_TRUE(picture(name).isNull()) << name;
}

TEST(OwnPictures, FilesInTheCurrentFolderComeFirst) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QImage red(16, 16, QImage::Format_ARGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(dir.filePath("TILE_24.BMP"), "BMP"));
  ASSERT_TRUE(red.save(dir.filePath("tincalc.ICO"), "ICO"));
  InFolder here(dir.path());
  const QImage tile = picture("Tile_24.bmp").toImage();
  EXPECT_EQ(tile.size(), QSize(16, 16));
  EXPECT_EQ(QColor(tile.pixel(8, 8)), QColor(Qt::red));
  const QImage calc = image(icon("Tincalc.ico"));
  EXPECT_EQ(QColor(calc.pixel(calc.width() / 2, calc.height() / 2)), QColor(Qt::red));
  EXPECT_NE(QColor(image(icon("NOTE17.ICO")).pixel(16, 16)), QColor(Qt::red));  // others are still drawn
}

TEST(OwnPictures, DisabledButtonsAreGreyButStillShowTheirPicture) {
  for (const char* name : {"CRDFLE04.ICO", "$.ico", "globe5b.gif"}) {
    const QImage normal = image(icon(name));
    const QImage off = image(icon(name), QIcon::Disabled);
    int darkest = 255, lightest = 0;
    bool grey = true;
    for (int y = 0; y < off.height(); ++y)
      for (int x = 0; x < off.width(); ++x) {
        const QRgb c = off.pixel(x, y);
        if (qAlpha(c) < 128) continue;
        grey = grey && qRed(c) == qGreen(c) && qGreen(c) == qBlue(c);
        darkest = std::min(darkest, qRed(c));
        lightest = std::max(lightest, qRed(c));
      }
    EXPECT_TRUE(grey) << name;
    EXPECT_GT(lightest - darkest, 60) << name << " has lost its drawing";
    EXPECT_NEAR(coverage(off), coverage(normal), 0.05) << name;
  }
}

// The program's icon is drawn on another thread while the application starts: what a
// window then shows at each size is the drawing at that size, as painted afresh.
TEST(OwnPictures, IconsDrawnAheadOnAnotherThreadAreThoseShown) {
  for (const char* name : {"Tincalc.ico", "poker.ico"}) {
    std::thread([name] { drawIconImages(name); }).join();
    const QIcon icon = drawnIcon(name);
    for (const QSize& size : icon.availableSizes()) {
      QImage fresh(size, QImage::Format_ARGB32_Premultiplied);
      fresh.fill(Qt::transparent);
      {
        QPainter p(&fresh);
        icon.paint(&p, QRect(QPoint(0, 0), size));
      }
      EXPECT_EQ(icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), fresh)
          << name << " at " << size.width();
    }
  }
}

TEST(OwnPictures, CursorsPointWithTheirHotSpot) {
  for (const char* name : {"3dsarro.cur", "Glove.cur"}) {
    const auto c = cursor(name);
    ASSERT_TRUE(c.has_value()) << name;
    const QImage im = c->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(im.isNull()) << name;
    const QPoint hot = c->hotSpot();
    EXPECT_GT(qAlpha(im.pixel(hot)), 100) << name << ": the hot spot is off the drawing";
    EXPECT_LT(hot.y(), 4) << name << " points at its top";
  }
}

}  // namespace
}  // namespace rt::qt
