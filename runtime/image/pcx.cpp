// PCX, which Qt does not read: run-length coded pictures of 256 colours (one plane of
// bytes and a palette at the end of the file) or of true colour (three planes, red, green
// and blue, one after the other in each scan line). Other kinds (fewer colours, no
// run-length coding) are not read.
//
// The 128-byte header: 0x0A, the version, 1 for run-length coding, bits per pixel per
// plane, then the window xmin, ymin, xmax, ymax; at 65 the number of planes, at 66 the
// bytes per scan line of each plane, all numbers little-endian.
#include <vector>

#include "runtime/image/readers.h"

namespace rt::image {
namespace {

constexpr size_t kHeader = 128;
constexpr int64_t kPalette = 769;  // the marker 0x0C and 256 colours

int byteAt(std::string_view b, size_t i) { return static_cast<unsigned char>(b[i]); }
int word(std::string_view b, size_t i) { return byteAt(b, i) | byteAt(b, i + 1) << 8; }

struct Header {
  int width = 0, height = 0, planes = 0, lineBytes = 0;
};

// The header's picture, the limits aside.
std::optional<Header> header(std::string_view b) {
  if (!isPcx(b)) return std::nullopt;
  Header h;
  h.width = word(b, 8) - word(b, 4) + 1;
  h.height = word(b, 10) - word(b, 6) + 1;
  h.planes = byteAt(b, 65);
  h.lineBytes = word(b, 66);
  if (byteAt(b, 3) != 8 || (h.planes != 1 && h.planes != 3)) return std::nullopt;
  if (h.width <= 0 || h.height <= 0 || h.lineBytes < h.width) return std::nullopt;
  return h;
}

// The run-length coded bytes, a scan line at a time. A run may go on into the next scan
// line, as some writers make it.
class Runs {
 public:
  Runs(const Input& input, int64_t from, int64_t end) : stream_(input, from, end) {}
  bool fill(std::vector<unsigned char>& line) {
    for (unsigned char& out : line) {
      if (left_ == 0) {
        const int c = stream_.next();
        if (c < 0) return false;
        if ((c & 0xC0) == 0xC0) {
          const int value = stream_.next();
          if (value < 0) return false;
          left_ = c & 0x3F;
          value_ = static_cast<unsigned char>(value);
          if (left_ == 0) continue;  // an empty run: nothing to give
        } else {
          left_ = 1;
          value_ = static_cast<unsigned char>(c);
        }
      }
      out = value_;
      --left_;
    }
    return true;
  }

 private:
  Stream stream_;
  int left_ = 0;
  unsigned char value_ = 0;
};

}  // namespace

bool isPcx(std::string_view b) {
  if (b.size() < kHeader || byteAt(b, 0) != 0x0A || byteAt(b, 2) != 1) return false;
  const int version = byteAt(b, 1);
  return version == 0 || version == 2 || version == 3 || version == 4 || version == 5;
}

std::optional<Size> pcxSize(std::string_view head) {
  const auto h = header(head);
  if (!h) return std::nullopt;
  return Size{h->width, h->height};
}

// A picture of 256 colours whose palette is not where it belongs, or whose runs end
// before its last scan line, was cut short: the palette comes last.
QImage readPcx(const Input& input, Refusal& why) {
  why = Refusal::NotPicture;
  const auto h = header(input.head(kHeader));
  if (!h) return QImage();
  if (!fitsLimits(h->width, h->height, kMostWholePixels)) {
    why = Refusal::TooLarge;
    return QImage();
  }
  const bool palette = h->planes == 1;
  std::string colourBytes;
  if (palette) {
    colourBytes.resize(kPalette);
    if (input.size() < static_cast<int64_t>(kHeader) + kPalette ||
        input.read(input.size() - kPalette, colourBytes.data(), colourBytes.size()) != colourBytes.size() ||
        byteAt(colourBytes, 0) != 0x0C) {
      why = Refusal::EndsEarly;
      return QImage();
    }
  }
  QImage image(h->width, h->height, QImage::Format_RGB32);
  if (image.isNull()) {
    why = Refusal::TooLarge;
    return QImage();
  }
  QRgb colours[256];
  if (palette)
    for (size_t i = 0, at = 1; i < 256; ++i, at += 3)
      colours[i] = qRgb(byteAt(colourBytes, at), byteAt(colourBytes, at + 1), byteAt(colourBytes, at + 2));
  Runs runs(input, kHeader, palette ? input.size() - kPalette : input.size());
  std::vector<unsigned char> line(static_cast<size_t>(h->lineBytes) * static_cast<size_t>(h->planes));
  const size_t plane = static_cast<size_t>(h->lineBytes);
  for (int y = 0; y < h->height; ++y) {
    if (!runs.fill(line)) {
      why = Refusal::EndsEarly;
      return QImage();
    }
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (size_t x = 0; x < static_cast<size_t>(h->width); ++x)
      out[x] = palette ? colours[line[x]] : qRgb(line[x], line[plane + x], line[2 * plane + x]);
  }
  why = Refusal::None;
  return image;
}

}  // namespace rt::image
