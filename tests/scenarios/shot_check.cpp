// shot_check PICTURE.png
// Exits 0 when the picture is a drawn window: big enough, and not one flat colour with
// a few specks (a window whose controls failed to draw). Says what is wrong otherwise.
#include <QImage>
#include <cstdio>
#include <unordered_map>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: shot_check PICTURE.png\n");
    return 2;
  }
  const QImage image = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
  if (image.isNull()) {
    std::printf("FAIL %s is no picture\n", argv[1]);
    return 1;
  }
  if (image.width() < 100 || image.height() < 50) {
    std::printf("FAIL %s is only %d x %d\n", argv[1], image.width(), image.height());
    return 1;
  }
  std::unordered_map<QRgb, long> counts;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) ++counts[line[x]];
  }
  long most = 0;
  for (const auto& [colour, n] : counts) most = std::max(most, n);
  const double flat = static_cast<double>(most) / (static_cast<double>(image.width()) * image.height());
  if (counts.size() < 64 || flat > 0.97) {
    std::printf("FAIL %s is nearly blank: %zu colours, %.0f%% of it one colour\n", argv[1], counts.size(), flat * 100);
    return 1;
  }
  std::printf("%s: %d x %d, %zu colours\n", argv[1], image.width(), image.height(), counts.size());
  return 0;
}
