// What the picture readers share inside the image library. Every reader takes its bytes
// from an Input, reading only what it needs, and says why it gives no picture.
#pragma once

#include <QImage>
#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/image/image.h"
#include "runtime/image/input.h"

namespace rt::image {

inline bool fitsLimits(int64_t width, int64_t height, int64_t mostPixels) {
  return width > 0 && height > 0 && width <= kMostSide && height <= kMostSide && width * height <= mostPixels;
}

// By the first bytes (at least 128 of them when the file has them).
bool isJpeg(std::string_view head);
bool isPcx(std::string_view head);
// The size the header states, the limits aside; nullopt when it states none.
std::optional<Size> jpegSize(const Input& input);
std::optional<Size> pcxSize(std::string_view head);
// What Qt's reader makes of a GIF: its logical screen, or where there is none, the first
// picture's extent. Qt's own answer is the first picture's size, however large the screen.
std::optional<Size> gifSize(const Input& input);
// The JPEG decoded at the smallest of 1, 1/2, 1/4, 1/8 of its size whose longer side is
// still at least `longestAtLeast` (0: full size). A null image and `why` when there is none.
QImage readJpeg(const Input& input, int longestAtLeast, Refusal& why);
QImage readPcx(const Input& input, Refusal& why);

// Whether a file of Qt's formats holds its picture to its end: Refusal::None when it does,
// EndsEarly when its bytes end first, NotPicture when its blocks are no such file's.
// Qt's readers show the rest of a GIF or BMP cut short blank, and take a PNG whose
// end is cut off.
Refusal wholePng(const Input& input);
Refusal wholeGif(const Input& input);
Refusal wholeBmp(const Input& input);

}  // namespace rt::image
