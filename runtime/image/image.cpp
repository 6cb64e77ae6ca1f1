#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QImageWriter>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "runtime/image/decode.h"
#include "runtime/image/image.h"
#include "runtime/image/readers.h"

namespace rt::image {
namespace {

// The formats left to Qt's readers: the stored PNG, and GIF and BMP files.
bool qtReads(const QByteArray& format) { return format == "png" || format == "gif" || format == "bmp"; }

QByteArray view(std::string_view bytes) {
  return QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Qt refuses of its own accord to decode more than 128 MB; the program's limits are the
// one rule, so Qt's follows them (4 bytes a pixel).
constexpr int kQtMegabytes = static_cast<int>(kMostPixels * 4 / (1024 * 1024)) + 1;

// Decodes with Qt's reader when the content is one of its formats; `size` only: reads
// the header.
QImage readWithQt(std::string_view bytes, std::optional<Size>* size = nullptr) {
  static const bool limitSet = (QImageReader::setAllocationLimit(kQtMegabytes), true);
  (void)limitSet;
  QByteArray data = view(bytes);
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  if (!qtReads(reader.format())) return QImage();
  const QSize s = reader.size();
  if (s.isValid() && !fitsLimits(s.width(), s.height())) return QImage();
  if (size) {
    if (s.isValid()) *size = Size{s.width(), s.height()};
    return QImage();
  }
  QImage image = reader.read();
  if (!image.isNull() && !fitsLimits(image.width(), image.height())) return QImage();
  return image;
}

QImage decodeAtLeast(std::string_view bytes, int longestAtLeast) {
  if (isJpeg(bytes)) return readJpegScaled(bytes, longestAtLeast);
  if (isPcx(bytes)) return readPcx(bytes);
  return readWithQt(bytes);
}

// The size the picture's header states, the limits aside; nullopt when it states none.
std::optional<Size> statedSize(std::string_view bytes) {
  if (isJpeg(bytes)) return jpegSize(bytes);
  if (isPcx(bytes)) return pcxSize(bytes);
  QByteArray data = view(bytes);
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QSize s = reader.size();
  if (!qtReads(reader.format()) || !s.isValid()) return std::nullopt;
  return Size{s.width(), s.height()};
}

}  // namespace

QImage decode(std::string_view bytes) { return decodeAtLeast(bytes, 0); }

std::optional<Size> sizeOf(std::string_view bytes) {
  if (isJpeg(bytes)) return jpegSize(bytes);
  if (isPcx(bytes)) return pcxSize(bytes);
  std::optional<Size> size;
  readWithQt(bytes, &size);
  if (size) return size;
  // A reader that cannot tell the size without decoding.
  const QImage image = readWithQt(bytes);
  if (image.isNull()) return std::nullopt;
  return Size{image.width(), image.height()};
}

std::optional<std::string> toStored(std::string_view bytes) {
  QImage image = decodeAtLeast(bytes, kLongestSide);
  if (image.isNull()) return std::nullopt;
  if (image.width() > kLongestSide || image.height() > kLongestSide)
    image = image.scaled(kLongestSide, kLongestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(image)) return std::nullopt;
  return png.toStdString();
}

std::optional<std::string> readFile(const std::string& path, Refusal* why) {
  Refusal refusal = Refusal::Unreadable;
  std::optional<std::string> stored;
  std::error_code error;
  std::ifstream in;
  if (std::filesystem::is_regular_file(path, error)) in.open(path, std::ios::binary);
  if (in.is_open() && in) {
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.bad()) {
      stored = toStored(bytes);
      const auto size = stored ? std::nullopt : statedSize(bytes);
      refusal = stored ? Refusal::None
                : size && !fitsLimits(size->width, size->height) ? Refusal::TooLarge
                                                                : Refusal::NotPicture;
    }
  }
  if (why) *why = refusal;
  return stored;
}

}  // namespace rt::image
