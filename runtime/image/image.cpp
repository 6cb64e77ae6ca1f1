#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QImageWriter>
#include <filesystem>
#include <fstream>
#include <sstream>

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

// Decodes with Qt's reader when the content is one of its formats; `size` only: reads
// the header.
QImage readWithQt(std::string_view bytes, std::optional<Size>* size = nullptr) {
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

std::optional<std::string> readFile(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  if (!in || !(bytes << in.rdbuf())) return std::nullopt;
  return toStored(bytes.view());
}

}  // namespace rt::image
