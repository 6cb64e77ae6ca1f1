// What the picture readers share inside the image library.
#pragma once

#include <QImage>
#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/image/image.h"

namespace rt::image {

inline bool fitsLimits(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMostSide && height <= kMostSide && width * height <= kMostPixels;
}

bool isJpeg(std::string_view bytes);
bool isPcx(std::string_view bytes);
// The JPEG's size from its header alone.
std::optional<Size> jpegSize(std::string_view bytes);
std::optional<Size> pcxSize(std::string_view bytes);
// The JPEG decoded at the smallest of 1, 1/2, 1/4, 1/8 of its size whose longer side is
// still at least `longestAtLeast` (0: full size).
QImage readJpegScaled(std::string_view bytes, int longestAtLeast);

}  // namespace rt::image
