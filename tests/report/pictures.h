// Picture files made by the tests, in each format the program reads: a left half of one
// colour and a right half of another, so that a reader that swaps, shifts or drops
// pixels is seen. GIF and PCX have no writer in Qt; they are written here.
#pragma once

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <cstdint>
#include <string>
#include <vector>

namespace pictures {

inline constexpr QRgb kLeft = 0xFFC00000, kRight = 0xFF0030C0;

inline QImage halves(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(kRight);
  QPainter(&image).fillRect(0, 0, width / 2, height, QColor::fromRgb(kLeft));
  return image;
}

// Through one of Qt's writers ("png", "bmp", "jpeg").
inline std::string written(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setQuality(95);
  writer.write(image);
  return bytes.toStdString();
}

inline void put16(std::string& s, int v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}

// A GIF of two colours, its LZW codes all 9 bits wide: a clear code before every 250
// pixels keeps the code table from growing to 10 bits.
inline std::string gif(int width, int height) {
  std::string s = "GIF89a";
  put16(s, width);
  put16(s, height);
  s += static_cast<char>(0xF7);  // global colour table of 256 entries
  s += '\0';
  s += '\0';
  for (int i = 0; i < 256; ++i) {
    const QRgb c = i == 0 ? kLeft : i == 1 ? kRight : 0xFF000000;
    s += static_cast<char>(qRed(c));
    s += static_cast<char>(qGreen(c));
    s += static_cast<char>(qBlue(c));
  }
  s += ',';
  put16(s, 0);
  put16(s, 0);
  put16(s, width);
  put16(s, height);
  s += '\0';
  s += static_cast<char>(8);  // minimum code size
  std::string data;
  uint32_t bits = 0;
  int count = 0;
  auto code = [&](int value) {
    bits |= static_cast<uint32_t>(value) << count;
    count += 9;
    while (count >= 8) {
      data += static_cast<char>(bits & 0xFF);
      bits >>= 8;
      count -= 8;
    }
  };
  int run = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (run % 250 == 0) code(256);
      code(x < width / 2 ? 0 : 1);
      ++run;
    }
  code(257);
  if (count > 0) data += static_cast<char>(bits & 0xFF);
  for (size_t at = 0; at < data.size(); at += 255) {
    const std::string block = data.substr(at, 255);
    s += static_cast<char>(block.size());
    s += block;
  }
  s += '\0';
  s += ';';
  return s;
}

// A run-length coded PCX: 256 colours with a palette (planes 1) or true colour
// (planes 3). Runs of equal bytes are coded as runs, and a byte of 0xC0 or more as a
// run of one, as the format requires.
inline std::string pcx(int width, int height, int planes) {
  std::string s(128, '\0');
  s[0] = 0x0A;
  s[1] = 5;
  s[2] = 1;
  s[3] = 8;
  auto at16 = [&](size_t i, int v) {
    s[i] = static_cast<char>(v & 0xFF);
    s[i + 1] = static_cast<char>((v >> 8) & 0xFF);
  };
  at16(8, width - 1);
  at16(10, height - 1);
  s[65] = static_cast<char>(planes);
  const int lineBytes = width + (width % 2);
  at16(66, lineBytes);
  for (int y = 0; y < height; ++y)
    for (int p = 0; p < planes; ++p) {
      std::vector<unsigned char> line(static_cast<size_t>(lineBytes), 0);
      for (int x = 0; x < width; ++x) {
        const QRgb c = x < width / 2 ? kLeft : kRight;
        line[static_cast<size_t>(x)] =
            static_cast<unsigned char>(planes == 1 ? (x < width / 2 ? 0 : 1) : p == 0 ? qRed(c) : p == 1 ? qGreen(c) : qBlue(c));
      }
      for (size_t i = 0; i < line.size();) {
        size_t n = 1;
        while (i + n < line.size() && n < 63 && line[i + n] == line[i]) ++n;
        if (n > 1 || line[i] >= 0xC0) s += static_cast<char>(0xC0 | n);
        s += static_cast<char>(line[i]);
        i += n;
      }
    }
  if (planes == 1) {
    s += static_cast<char>(0x0C);
    for (int i = 0; i < 256; ++i) {
      const QRgb c = i == 0 ? kLeft : i == 1 ? kRight : 0xFF000000;
      s += static_cast<char>(qRed(c));
      s += static_cast<char>(qGreen(c));
      s += static_cast<char>(qBlue(c));
    }
  }
  return s;
}

}  // namespace pictures
