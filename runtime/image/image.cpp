#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QImageWriter>

#include "runtime/image/decode.h"
#include "runtime/image/image.h"
#include "runtime/image/readers.h"

namespace rt::image {
namespace {

enum class Kind { None, Jpeg, Pcx, Png, Gif, Bmp };

// Enough of a file to tell its kind and, but for JPEG, its size.
constexpr size_t kHead = 128;

Kind kindOf(std::string_view head) {
  if (isJpeg(head)) return Kind::Jpeg;
  if (isPcx(head)) return Kind::Pcx;
  if (head.starts_with("\x89PNG\r\n\x1A\n")) return Kind::Png;
  if (head.starts_with("GIF87a") || head.starts_with("GIF89a")) return Kind::Gif;
  if (head.starts_with("BM")) return Kind::Bmp;
  return Kind::None;
}

// The kinds left to Qt's readers: the stored PNG, and GIF and BMP files.
const char* qtFormat(Kind kind) {
  switch (kind) {
    case Kind::Png: return "png";
    case Kind::Gif: return "gif";
    case Kind::Bmp: return "bmp";
    default: return nullptr;
  }
}

// Bytes a pixel takes decoded: Qt gives a PNG of 16 bits a channel 8.
int decodedBytes(Kind kind, std::string_view head) {
  const bool sixteenBits = kind == Kind::Png && head.size() > 24 && head[24] == 16;
  return sixteenBits ? 8 : 4;
}

// Qt's readers refuse of their own accord to allocate beyond a limit; the program's limit
// is the one rule, so Qt's follows it.
void limitQt() {
  static const bool limitSet = (QImageReader::setAllocationLimit(static_cast<int>(kMostReadingBytes >> 20)), true);
  (void)limitSet;
}

// The size the header states, the limits aside; nullopt when it states none.
std::optional<Size> statedSize(const Input& input, Kind kind, std::string_view head) {
  switch (kind) {
    case Kind::Jpeg: return jpegSize(input);
    case Kind::Pcx: return pcxSize(head);
    case Kind::Gif: return gifSize(input);
    case Kind::None: return std::nullopt;
    default: break;
  }
  const auto device = input.device();
  if (!device) return std::nullopt;
  limitQt();
  QImageReader reader(device.get(), qtFormat(kind));
  const QSize s = reader.size();
  if (!s.isValid()) return std::nullopt;
  return Size{s.width(), s.height()};
}

bool withinLimits(Size s, Kind kind, std::string_view head) {
  if (kind == Kind::Jpeg) return fitsLimits(s.width, s.height, kMostPixels);
  return fitsLimits(s.width, s.height, kMostWholePixels) &&
         int64_t{s.width} * s.height * decodedBytes(kind, head) <= kMostReadingBytes;
}

// Decodes with Qt's reader: a header that states no size, or one beyond the limits, is
// refused first, then a file that does not hold its whole picture.
QImage readWithQt(const Input& input, Kind kind, std::string_view head, Refusal& why) {
  const std::optional<Size> size = statedSize(input, kind, head);
  why = !size                              ? Refusal::NotPicture
        : !withinLimits(*size, kind, head) ? Refusal::TooLarge
        : kind == Kind::Png                ? wholePng(input)
        : kind == Kind::Gif                ? wholeGif(input)
                                           : wholeBmp(input);
  if (why != Refusal::None) return QImage();
  const auto device = input.device();
  if (!device) {
    why = Refusal::Unreadable;
    return QImage();
  }
  limitQt();
  QImage image = QImageReader(device.get(), qtFormat(kind)).read();
  if (image.isNull()) why = Refusal::NotPicture;
  return image;
}

QImage decodeAtLeast(const Input& input, int longestAtLeast, Refusal& why) {
  const std::string head = input.head(kHead);
  const Kind kind = kindOf(head);
  switch (kind) {
    case Kind::None: why = Refusal::NotPicture; return QImage();
    case Kind::Jpeg: return readJpeg(input, longestAtLeast, why);
    case Kind::Pcx: return readPcx(input, why);
    default: return readWithQt(input, kind, head, why);
  }
}

// The picture's own size within the limits.
std::optional<Size> sizeWithin(const Input& input) {
  const std::string head = input.head(kHead);
  const Kind kind = kindOf(head);
  const auto size = statedSize(input, kind, head);
  if (!size || !withinLimits(*size, kind, head)) return std::nullopt;
  return size;
}

std::optional<std::string> stored(const Input& input, Refusal& why) {
  QImage image = decodeAtLeast(input, kLongestSide, why);
  if (image.isNull()) return std::nullopt;
  if (image.width() > kLongestSide || image.height() > kLongestSide) {
    // Scaling works on 32-bit pixels; converted where the image lies, not in a copy of
    // it beside the picture.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
      image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    image = image.scaled(kLongestSide, kLongestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(image)) {
    why = Refusal::NotPicture;
    return std::nullopt;
  }
  return png.toStdString();
}

}  // namespace

QImage decode(std::string_view bytes) {
  Refusal why = Refusal::None;
  return decodeAtLeast(Input(bytes), 0, why);
}

std::optional<Size> sizeOf(std::string_view bytes) { return sizeWithin(Input(bytes)); }

std::optional<std::string> toStored(std::string_view bytes, Refusal* why) {
  Refusal refusal = Refusal::None;
  auto result = stored(Input(bytes), refusal);
  if (why) *why = refusal;
  return result;
}

std::optional<std::string> readFile(const std::string& path, Refusal* why) {
  Refusal refusal = Refusal::Unreadable;
  std::optional<std::string> result;
  // Not blocking on open, so that a pipe chosen by mistake is refused instead of waited on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat st {};
  if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    if (st.st_size > kMostFileBytes) refusal = Refusal::FileTooLarge;
    else result = stored(Input(fd, st.st_size), refusal);
  }
  if (fd >= 0) ::close(fd);
  if (why) *why = refusal;
  return result;
}

}  // namespace rt::image
