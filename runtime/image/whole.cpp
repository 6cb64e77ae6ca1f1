// Whether a PNG, GIF or BMP file holds its whole picture, told from its blocks without
// decoding it: Qt's readers show what a cut GIF or BMP lacks as blank and take a PNG
// whose last block is cut off, so a file cut short would replace a stored picture with
// part of one.
#include <array>
#include <cstdlib>

#include "runtime/image/readers.h"

namespace rt::image {
namespace {

uint32_t little(std::string_view b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
  return v;
}

uint32_t big32(const char* b) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(b[i]);
  return v;
}

// GIF data sub-blocks up to their terminator.
Refusal subBlocks(Stream& s) {
  while (true) {
    const int n = s.next();
    if (n < 0) return Refusal::EndsEarly;
    if (n == 0) return Refusal::None;
    if (!s.skip(n)) return Refusal::EndsEarly;
  }
}

// A colour table's bytes after a flags byte that announces one.
int64_t colourTable(int flags) { return flags & 0x80 ? int64_t{3} << ((flags & 7) + 1) : 0; }

// Run-length coded BMP pixels up to their end-of-picture escape.
Refusal bmpRuns(const Input& input, int64_t from, bool fourBit) {
  Stream s(input, from, input.size());
  while (true) {
    const int count = s.next(), value = s.next();
    if (value < 0) return Refusal::EndsEarly;
    if (count != 0 || value == 0) continue;  // a run, or the end of a line
    if (value == 1) return Refusal::None;
    const int64_t bytes = value == 2 ? 2 : fourBit ? (value + 1) / 2 : value;  // a move, or literal pixels
    if (!s.skip(value == 2 ? bytes : bytes + (bytes & 1))) return Refusal::EndsEarly;
  }
}

}  // namespace

Refusal wholePng(const Input& input) {
  Stream s(input, 8, input.size());
  std::array<char, 8> chunk{};
  while (true) {
    if (s.take(chunk.data(), chunk.size()) != chunk.size()) return Refusal::EndsEarly;
    const uint32_t length = big32(chunk.data());
    if (length > 0x7FFFFFFF) return Refusal::NotPicture;
    if (!s.skip(int64_t{length} + 4)) return Refusal::EndsEarly;  // the data and its check sum
    if (std::string_view(chunk.data() + 4, 4) == "IEND") return Refusal::None;
  }
}

std::optional<Size> gifSize(const Input& input) {
  const std::string head = input.head(13);
  if (head.size() < 13) return std::nullopt;
  Size screen{static_cast<int>(little(head, 6, 2)), static_cast<int>(little(head, 8, 2))};
  if (screen.width > 0 && screen.height > 0) return screen;
  // No screen: the first picture's place and size, after the extensions before it.
  Stream s(input, 13 + colourTable(static_cast<unsigned char>(head[10])), input.size());
  for (int block = s.next(); block == 0x21; block = s.next())
    if (s.next() < 0 || subBlocks(s) != Refusal::None) return std::nullopt;
  std::array<char, 8> place{};
  if (s.take(place.data(), place.size()) != place.size()) return std::nullopt;
  const std::string_view p(place.data(), place.size());
  return Size{static_cast<int>(little(p, 0, 2) + little(p, 4, 2)), static_cast<int>(little(p, 2, 2) + little(p, 6, 2))};
}

// The blocks up to the end of the first picture's data, which is all Qt's reader shows.
Refusal wholeGif(const Input& input) {
  const std::string head = input.head(13);
  if (head.size() < 13) return Refusal::EndsEarly;
  Stream s(input, 13 + colourTable(static_cast<unsigned char>(head[10])), input.size());
  while (true) {
    const int block = s.next();
    if (block < 0) return Refusal::EndsEarly;
    if (block == 0x21) {  // an extension: its label, then its sub-blocks
      if (s.next() < 0) return Refusal::EndsEarly;
      if (const Refusal r = subBlocks(s); r != Refusal::None) return r;
    } else if (block == 0x2C) {  // the picture: its place and size, its colours, its data
      std::array<char, 9> descriptor{};
      if (s.take(descriptor.data(), descriptor.size()) != descriptor.size()) return Refusal::EndsEarly;
      if (!s.skip(colourTable(static_cast<unsigned char>(descriptor[8]))) || s.next() < 0) return Refusal::EndsEarly;
      return subBlocks(s);
    } else {
      return Refusal::NotPicture;  // the trailer before any picture, or no GIF block at all
    }
  }
}

Refusal wholeBmp(const Input& input) {
  const std::string h = input.head(34);
  if (h.size() < 26) return Refusal::EndsEarly;
  const int64_t pixelsAt = little(h, 10, 4);
  const uint32_t headerSize = little(h, 14, 4);
  int64_t width, height, bits, compression = 0;
  if (headerSize == 12) {
    width = little(h, 18, 2), height = little(h, 20, 2), bits = little(h, 24, 2);
  } else {
    if (h.size() < 34) return Refusal::EndsEarly;
    width = static_cast<int32_t>(little(h, 18, 4));
    height = std::llabs(static_cast<int32_t>(little(h, 22, 4)));  // negative: top row first
    bits = little(h, 28, 2);
    compression = little(h, 30, 4);
  }
  if (width <= 0 || height <= 0 || width > kMostSide || height > kMostSide) return Refusal::None;  // refused by its size
  switch (compression) {
    case 0:    // plain
    case 3:    // plain with bit masks
    case 6: {  // the same with an alpha mask
      const int64_t rowBytes = (width * bits + 31) / 32 * 4;
      return input.size() - pixelsAt >= rowBytes * height ? Refusal::None : Refusal::EndsEarly;
    }
    case 1: return bmpRuns(input, pixelsAt, false);
    case 2: return bmpRuns(input, pixelsAt, true);
    default: return Refusal::None;  // Qt's reader decides
  }
}

}  // namespace rt::image
