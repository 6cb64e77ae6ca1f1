// Pictures the program keeps and shows: a card's or a check's picture, read from a
// picture file the user chose and stored in a record's blob. Whatever the file held
// (GIF, BMP, JPEG, PCX or PNG, told apart by their content, not their names), the
// program keeps one form: lossless PNG bytes, no larger than a print or a form needs.
// No toolkit dependency for callers: bytes in, bytes and sizes out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt::image {

// A stored picture's longer side at most, in pixels: far more than the half-inch
// square a card prints it in, and small enough to keep the data files and the report
// page files small.
inline constexpr int kLongestSide = 1000;

// Pictures larger than this are refused rather than decoded: a damaged or hostile header
// must not make the program allocate gigabytes. The one limit for every format.
inline constexpr int64_t kMostSide = 20000;
inline constexpr int64_t kMostPixels = 60'000'000;

struct Size {
  int width = 0, height = 0;
  bool operator==(const Size&) const = default;
};

// The picture's own size in pixels; nullopt when the bytes are no picture this program
// reads.
std::optional<Size> sizeOf(std::string_view bytes);

// The picture in its stored form: PNG, scaled down (keeping its proportions) so that its
// longer side is at most kLongestSide. nullopt when the bytes are no picture this
// program reads, or a damaged one.
std::optional<std::string> toStored(std::string_view bytes);

// Why a picture file gave no picture.
enum class Refusal {
  None,
  Unreadable,  // no such file, or it cannot be read
  NotPicture,  // no picture this program reads, or a damaged one
  TooLarge,    // its size is beyond kMostSide or kMostPixels
};

// The same for a picture file; nullopt also when the file cannot be read. `why`, when
// given, says why there is none.
std::optional<std::string> readFile(const std::string& path, Refusal* why = nullptr);

}  // namespace rt::image
