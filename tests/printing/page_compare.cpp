// page_compare DRAWN.png PRINTED.png
// Exits 0 when the printed page holds the drawn page's ink where it was drawn: the same
// paper, and nearly every dark pixel of each within two pixels of a dark pixel of the
// other (renderers differ by a pixel at the edges of letters; two checks of one layout
// with other names and numbers differ by more). A printed page that holds
// the drawn one turned a quarter (an envelope fed upright) is turned back first. The
// print service may rewrite the fonts so that the text cannot be read back, so the
// pages are compared as pictures. Says what is wrong otherwise.
#include <QImage>
#include <QTransform>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kReach = 2;            // pixels
constexpr double kMatched = 0.995;   // the share of ink that must find its twin

struct Ink {
  int w = 0, h = 0;
  std::vector<char> dark;
  bool at(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && dark[y * w + x]; }
  long count() const { return std::count(dark.begin(), dark.end(), 1); }
};

Ink inkOf(const QImage& image) {
  const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
  Ink ink{grey.width(), grey.height(), std::vector<char>(grey.width() * grey.height())};
  for (int y = 0; y < ink.h; ++y) {
    const uchar* line = grey.constScanLine(y);
    for (int x = 0; x < ink.w; ++x) ink.dark[y * ink.w + x] = line[x] < 128;
  }
  return ink;
}

// The share of a's dark pixels that have a dark pixel of b near them.
double found(const Ink& a, const Ink& b) {
  long all = 0, near = 0;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x) {
      if (!a.at(x, y)) continue;
      ++all;
      bool hit = false;
      for (int dy = -kReach; dy <= kReach && !hit; ++dy)
        for (int dx = -kReach; dx <= kReach && !hit; ++dx) hit = b.at(x + dx, y + dy);
      near += hit;
    }
  return all ? static_cast<double>(near) / all : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: page_compare DRAWN.png PRINTED.png\n");
    return 2;
  }
  const QImage drawnImage(QString::fromLocal8Bit(argv[1]));
  const QImage printedImage(QString::fromLocal8Bit(argv[2]));
  if (drawnImage.isNull() || printedImage.isNull()) {
    std::printf("FAIL %s or %s is no picture\n", argv[1], argv[2]);
    return 1;
  }
  const Ink drawn = inkOf(drawnImage);
  if (drawn.count() < 100) {
    std::printf("FAIL %s holds almost no ink\n", argv[1]);
    return 1;
  }
  const bool turned = (drawnImage.width() > drawnImage.height()) != (printedImage.width() > printedImage.height());
  double best = -1;
  for (int angle : turned ? std::vector<int>{90, -90} : std::vector<int>{0}) {
    const Ink printed = inkOf(printedImage.transformed(QTransform().rotate(angle)));
    if (std::abs(printed.w - drawn.w) > 1 || std::abs(printed.h - drawn.h) > 1) {
      std::printf("FAIL the printed page is %d x %d pixels, the drawn one %d x %d\n", printed.w, printed.h, drawn.w,
                  drawn.h);
      return 1;
    }
    best = std::max(best, std::min(found(drawn, printed), found(printed, drawn)));
  }
  if (best < kMatched) {
    std::printf("FAIL only %.1f%% of the ink of %s and %s stands in the same place\n", best * 100, argv[1], argv[2]);
    return 1;
  }
  std::printf("%.1f%% of the ink in the same place%s\n", best * 100, turned ? ", the page turned" : "");
  return 0;
}
