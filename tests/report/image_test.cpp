// Pictures as the program reads and keeps them: each format a user may choose, read to
// the same pixels; the stored form PNG no larger than needed; damaged and foreign bytes
// refused without reading beyond them.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageWriter>
#include <QBuffer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "runtime/image/decode.h"
#include "runtime/image/image.h"
#include "runtime/report/page.h"
#include "runtime/report/render.h"
#include "tests/report/pictures.h"

namespace {

using rt::image::Refusal;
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

std::string progressiveJpeg(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setProgressiveScanWrite(true);
  writer.write(image);
  return bytes.toStdString();
}

// A picture cut short is refused as such at every point of it, whatever reader takes it:
// Qt's would show a GIF or BMP with the rest blank, libjpeg a JPEG.
TEST(Pictures, PicturesCutShortAreRefusedAsSuch) {
  const QImage image = pictures::halves(300, 150);
  struct Kind {
    const char* name;
    std::string bytes;
    size_t endMarker;  // bytes of what ends the picture, which a cut just before it takes away
  };
  const Kind kinds[] = {
      {"JPEG", pictures::written(image, "jpeg"), 2},
      {"progressive JPEG", progressiveJpeg(image), 2},
      {"GIF", pictures::gif(300, 150), 2},  // the data's terminator and the trailer
      {"BMP", pictures::written(image, "bmp"), 1},
      {"PNG", pictures::written(image, "png"), 1},
      {"PCX 256 colours", pictures::pcx(300, 150, 1), 1},
      {"PCX true colour", pictures::pcx(300, 150, 3), 1},
  };
  for (const Kind& k : kinds) {
    for (size_t cut : {size_t{200}, k.bytes.size() / 2, k.bytes.size() * 9 / 10, k.bytes.size() - k.endMarker}) {
      SCOPED_TRACE(std::string(k.name) + " cut at " + std::to_string(cut) + " of " + std::to_string(k.bytes.size()));
      Refusal why = Refusal::None;
      EXPECT_FALSE(rt::image::toStored(k.bytes.substr(0, cut), &why));
      EXPECT_EQ(why, Refusal::EndsEarly);
    }
    // Whole, the same bytes are a picture; a GIF needs no trailer after its picture.
    SCOPED_TRACE(k.name);
    Refusal why = Refusal::EndsEarly;
    EXPECT_TRUE(rt::image::toStored(k.bytes, &why));
    EXPECT_EQ(why, Refusal::None);
  }
  EXPECT_TRUE(rt::image::toStored(pictures::gif(300, 150).substr(0, pictures::gif(300, 150).size() - 1)));
  // Pixel data that ends before the end marker: libjpeg would show the rest grey.
  const std::string jpeg = pictures::written(image, "jpeg");
  Refusal why = Refusal::None;
  EXPECT_FALSE(rt::image::toStored(jpeg.substr(0, jpeg.size() / 2) + "\xFF\xD9", &why));
  EXPECT_EQ(why, Refusal::EndsEarly);
}

// The bytes at `marker` (a JPEG's frame header) get this height and width.
std::string sized(std::string jpeg, unsigned char marker, int width, int height) {
  const size_t at = jpeg.find(std::string{'\xFF', static_cast<char>(marker)});
  EXPECT_NE(at, std::string::npos);
  jpeg[at + 5] = static_cast<char>(height >> 8), jpeg[at + 6] = static_cast<char>(height & 0xFF);
  jpeg[at + 7] = static_cast<char>(width >> 8), jpeg[at + 8] = static_cast<char>(width & 0xFF);
  return jpeg;
}

// A BMP header of this size (a palette of 256 colours for 8 bits), its pixels not written.
std::string bmpHeader(int width, int height, int bits) {
  const uint32_t palette = bits == 8 ? 1024 : 0, offset = 54 + palette;
  const uint32_t rowBytes = (static_cast<uint32_t>(width) * static_cast<uint32_t>(bits) + 31) / 32 * 4;
  std::string h(offset, '\0');
  auto put = [&](size_t at, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) h[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i) & 0xFF);
  };
  h[0] = 'B', h[1] = 'M';
  put(2, offset + rowBytes * static_cast<uint32_t>(height), 4);
  put(10, offset, 4);
  put(14, 40, 4);
  put(18, static_cast<uint32_t>(width), 4);
  put(22, static_cast<uint32_t>(height), 4);
  put(26, 1, 2);
  put(28, static_cast<uint32_t>(bits), 2);
  put(46, bits == 8 ? 256 : 0, 4);
  return h;
}

std::string gifOfScreen(int width, int height) {
  std::string g = pictures::gif(8, 8);
  g[6] = static_cast<char>(width & 0xFF), g[7] = static_cast<char>(width >> 8);
  g[8] = static_cast<char>(height & 0xFF), g[9] = static_cast<char>(height >> 8);
  return g;
}

// Sizes stated in a header beyond the limits are refused before any pixel is decoded:
// 20,000 pixels a side, 60,000,000 in all for a JPEG (decoded smaller) and 25,000,000 for
// the formats decoded whole.
TEST(Pictures, SizesBeyondTheLimitsAreRefusedFromTheHeader) {
  const std::string jpeg = pictures::written(pictures::halves(64, 64), "jpeg");
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"JPEG 20001 wide", sized(jpeg, 0xC0, 20001, 10)},
      {"JPEG of 60,020,000 pixels", sized(jpeg, 0xC0, 20000, 3001)},
      {"progressive JPEG of 65,535 a side", sized(progressiveJpeg(pictures::halves(64, 64)), 0xC2, 65535, 65535)},
      {"PNG 20001 wide", pictures::written(pictures::halves(20001, 2), "png")},
      {"GIF of 65,535 a side", gifOfScreen(65535, 65535)},
      {"BMP of 25,005,000 pixels", bmpHeader(5000, 5001, 24)},
      {"BMP of 8 bits, 30,000,000 pixels", bmpHeader(6000, 5000, 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Refusal why = Refusal::None;
    EXPECT_FALSE(rt::image::toStored(c.bytes, &why));
    EXPECT_EQ(why, Refusal::TooLarge);
    EXPECT_FALSE(rt::image::sizeOf(c.bytes));
  }
}

// How much more memory the process held at its most while `work` ran than before it;
// nullopt where the system cannot reset the most it has held.
std::optional<int64_t> peakGrowth(const std::function<void()>& work) {
  const auto kilobytes = [](const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
      if (line.starts_with(key)) return static_cast<int64_t>(std::stoll(line.substr(key.size())));
    return int64_t{-1};
  };
  {
    std::ofstream reset("/proc/self/clear_refs");
    reset << "5";
    if (!reset.flush()) return std::nullopt;
  }
  const int64_t before = kilobytes("VmRSS:");
  if (before < 0 || kilobytes("VmHWM:") > before + 1024) return std::nullopt;
  work();
  return (kilobytes("VmHWM:") - before) * 1024;
}

class PictureFiles : public testing::Test {
 protected:
  // A file of `bytes`, followed by nothing up to `size` (a hole, which takes no disk).
  std::string file(const std::string& name, const std::string& bytes, int64_t size = 0) {
    const std::string path = testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << bytes;
    if (size > 0) std::filesystem::resize_file(path, static_cast<uintmax_t>(size));
    paths_.push_back(path);
    return path;
  }
  void TearDown() override {
    for (const std::string& p : paths_) std::filesystem::remove(p);
  }

 private:
  std::vector<std::string> paths_;
};

// Whatever file is picked, reading it takes no more memory than its picture can need:
// a file beyond any picture's size is refused unread, a picture followed by more bytes
// is read without them, and the largest pictures the limits allow, of the formats
// decoded whole, are stored within the reading's own limit and what their scaling takes.
TEST_F(PictureFiles, ReadingStaysWithinItsMemory) {
  constexpr int64_t kMB = 1024 * 1024;
  struct Case {
    const char* name;
    std::string path;
    Refusal why;
    int64_t most;  // bytes the reading may take beside the program
  };
  const std::string png = pictures::written(pictures::halves(300, 150), "png");
  const Case cases[] = {
      {"1.5 GB named .png", file("huge.png", "", 1536 * kMB), Refusal::FileTooLarge, 8 * kMB},
      {"a PNG and 200 MB of nothing", file("padded.png", png, 200 * kMB), Refusal::None, 16 * kMB},
      {"a progressive JPEG of 60,000,000 pixels",
       file("deep.jpg", sized(progressiveJpeg(pictures::halves(64, 64)), 0xC2, 20000, 3000)), Refusal::TooLarge,
       8 * kMB},
      {"BMP of 25,000,000 pixels", file("large.bmp", bmpHeader(5000, 5000, 24), 54 + 15000LL * 5000), Refusal::None,
       rt::image::kMostReadingBytes + 24 * kMB},
      {"BMP of 8 bits, 25,000,000 pixels", file("palette.bmp", bmpHeader(5000, 5000, 8), 1078 + 5000LL * 5000),
       Refusal::None, rt::image::kMostReadingBytes * 5 / 4 + 24 * kMB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Refusal why = Refusal::Unreadable;
    std::optional<std::string> stored;
    const auto growth = peakGrowth([&] { stored = rt::image::readFile(c.path, &why); });
    EXPECT_EQ(why, c.why);
    EXPECT_EQ(stored.has_value(), c.why == Refusal::None);
    if (!growth) GTEST_SKIP() << "the system cannot say how much memory a reading takes";
    EXPECT_LT(*growth, c.most);
  }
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
