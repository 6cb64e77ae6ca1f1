// Pictures as the program reads and keeps them: each format a user may choose, read to
// the same pixels; the stored form PNG no larger than needed; damaged and foreign bytes
// refused without reading beyond them.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <fstream>

#include "runtime/image/decode.h"
#include "runtime/image/image.h"
#include "runtime/report/page.h"
#include "runtime/report/render.h"
#include "tests/report/pictures.h"

namespace {

using rt::image::Size;

bool near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) < 24 && std::abs(qGreen(a) - qGreen(b)) < 24 && std::abs(qBlue(a) - qBlue(b)) < 24;
}

struct Format {
  const char* name;
  std::string bytes;
};

std::vector<Format> everyFormat(int w, int h) {
  const QImage image = pictures::halves(w, h);
  return {{"GIF", pictures::gif(w, h)},
          {"BMP", pictures::written(image, "bmp")},
          {"JPEG", pictures::written(image, "jpeg")},
          {"PCX 256 colours", pictures::pcx(w, h, 1)},
          {"PCX true colour", pictures::pcx(w, h, 3)},
          {"PNG", pictures::written(image, "png")}};
}

TEST(Pictures, EveryFormatReadsToTheSamePixelsAndIsStoredAsPng) {
  for (const Format& f : everyFormat(300, 150)) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(rt::image::sizeOf(f.bytes), (Size{300, 150}));
    const auto stored = rt::image::toStored(f.bytes);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->substr(1, 3), "PNG");
    const QImage back = QImage::fromData(QByteArray::fromStdString(*stored), "PNG");
    ASSERT_EQ(back.size(), QSize(300, 150));
    for (int y : {0, 75, 149}) {
      EXPECT_TRUE(near(back.pixel(10, y), pictures::kLeft)) << y;
      EXPECT_TRUE(near(back.pixel(290, y), pictures::kRight)) << y;
    }
    // The stored form reads back as itself: a form that shows a stored picture and
    // stores it again keeps it.
    EXPECT_EQ(rt::image::sizeOf(*stored), (Size{300, 150}));
  }
}

TEST(Pictures, LargePicturesAreStoredWithTheirLongerSideAtAThousand) {
  struct Case {
    const char* name;
    std::string bytes;
    Size stored;
  };
  const Case cases[] = {
      {"wide JPEG", pictures::written(pictures::halves(3000, 1500), "jpeg"), {1000, 500}},
      {"tall JPEG", pictures::written(pictures::halves(1500, 3000), "jpeg"), {500, 1000}},
      {"wide PCX", pictures::pcx(2400, 600, 3), {1000, 250}},
      {"exactly a thousand", pictures::written(pictures::halves(1000, 40), "png"), {1000, 40}},
      {"small stays small", pictures::gif(40, 30), {40, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto stored = rt::image::toStored(c.bytes);
    ASSERT_TRUE(stored);
    EXPECT_EQ(rt::image::sizeOf(*stored), c.stored);
    const QImage back = QImage::fromData(QByteArray::fromStdString(*stored), "PNG");
    EXPECT_TRUE(near(back.pixel(2, back.height() / 2), pictures::kLeft));
    EXPECT_TRUE(near(back.pixel(back.width() - 3, back.height() / 2), pictures::kRight));
  }
}

TEST(Pictures, ForeignOrDamagedBytesAreNoPicture) {
  std::string pcx = pictures::pcx(64, 64, 1);
  std::string hugePcx = pcx;
  hugePcx[8] = hugePcx[9] = hugePcx[10] = hugePcx[11] = static_cast<char>(0xFF);  // 65536 x 65536
  std::string fourBitPcx = pcx;
  fourBitPcx[3] = 4;
  std::string noPalette = pcx;
  noPalette[noPalette.size() - 769] = 0;
  const std::string jpeg = pictures::written(pictures::halves(64, 64), "jpeg");
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"nothing", ""},
      {"text", "Dear customer, thank you for your order."},
      {"a PCX cut in its pixels", pcx.substr(0, 300)},
      {"a PCX of a size no one can hold", hugePcx},
      {"a PCX of sixteen colours", fourBitPcx},
      {"a PCX whose palette is missing", noPalette},
      {"a JPEG cut after its header", jpeg.substr(0, 200)},
      {"a JPEG's first bytes only", jpeg.substr(0, 3)},
      {"a GIF cut short", pictures::gif(64, 64).substr(0, 40)},
      {"a format left out (ICO)", pictures::written(pictures::halves(16, 16), "ico")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(rt::image::toStored(c.bytes));
    EXPECT_TRUE(rt::image::decode(c.bytes).isNull());
  }
  EXPECT_FALSE(rt::image::sizeOf("Dear customer"));
  EXPECT_FALSE(rt::image::sizeOf(hugePcx));
}

TEST(Pictures, FilesAreReadByTheirContentNotTheirName) {
  const std::string path = testing::TempDir() + "picture.bmp";  // a PCX, whatever its name says
  {
    std::ofstream out(path, std::ios::binary);
    out << pictures::pcx(30, 20, 3);
  }
  const auto stored = rt::image::readFile(path);
  ASSERT_TRUE(stored);
  EXPECT_EQ(rt::image::sizeOf(*stored), (Size{30, 20}));
  EXPECT_FALSE(rt::image::readFile(testing::TempDir() + "no such picture.gif"));
  EXPECT_FALSE(rt::image::readFile(testing::TempDir()));  // a folder
  std::remove(path.c_str());
}

// A page draws a PCX picture (kept as it came) the same way as its PNG.
TEST(Pictures, PagesDrawEveryFormatTheyHold) {
  for (const Format& f : everyFormat(40, 40)) {
    SCOPED_TRACE(f.name);
    rt::report::Page page;
    page.width = 1000;
    page.height = 1000;
    page.items.push_back(rt::report::ImageItem{{0, 0, 1000, 1000}, f.bytes, true, std::nullopt});
    const QImage drawn = rt::report::renderPage(page, 40);
    EXPECT_TRUE(near(drawn.pixel(5, 20), pictures::kLeft));
    EXPECT_TRUE(near(drawn.pixel(35, 20), pictures::kRight));
  }
}

}  // namespace
