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
// must not make the program allocate more than it can spare. A JPEG is decoded at an
// eighth, a quarter or half its size when that is still large enough, so it may have more
// pixels than a picture of the other formats, which is decoded whole first (four bytes a
// pixel, kMostReadingBytes at most).
inline constexpr int64_t kMostSide = 20000;
inline constexpr int64_t kMostPixels = 60'000'000;
inline constexpr int64_t kMostWholePixels = 25'000'000;
// What one picture's reading may take at most: its decoded pixels, or a progressive JPEG's
// coefficients, which libjpeg keeps for the whole picture.
inline constexpr int64_t kMostReadingBytes = 100 * 1024 * 1024;
// A picture file larger than this is refused before it is read: more than any picture
// within the limits needs (uncompressed, the most pixels take 240 MB).
inline constexpr int64_t kMostFileBytes = 256 * 1024 * 1024;

struct Size {
  int width = 0, height = 0;
  bool operator==(const Size&) const = default;
};

// The picture's own size in pixels; nullopt when the bytes are no picture this program
// reads.
std::optional<Size> sizeOf(std::string_view bytes);

// Why a picture file gave no picture.
enum class Refusal {
  None,
  Unreadable,     // no such file, or it cannot be read
  NotPicture,     // no picture this program reads, or a damaged one
  TooLarge,       // its size is beyond the limits above
  FileTooLarge,   // the file is larger than kMostFileBytes
  EndsEarly,      // the bytes end before the picture does: a file cut short
};

// The picture in its stored form: PNG, scaled down (keeping its proportions) so that its
// longer side is at most kLongestSide. nullopt when the bytes are no picture this
// program reads, a damaged one or one cut short; `why`, when given, says which.
std::optional<std::string> toStored(std::string_view bytes, Refusal* why = nullptr);

// The same for a picture file, read as the picture's reader goes: its kind and size come
// from its first bytes, and a file that is too large is refused before the rest is read.
std::optional<std::string> readFile(const std::string& path, Refusal* why = nullptr);

}  // namespace rt::image
