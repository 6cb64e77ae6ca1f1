// String functions over fixed-width, blank-padded code-page text.
#pragma once

#include <string>
#include <string_view>

namespace rt {

// Without trailing blanks.
std::string_view clip(std::string_view s);
// Without leading blanks.
std::string_view leftTrim(std::string_view s);
// Without blanks at either end.
std::string_view trim(std::string_view s);
bool isBlank(std::string_view s);
// 0 to 9 only, whatever the locale.
inline bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
// Cut or blank-padded to exactly `width` bytes.
std::string padTo(std::string_view s, size_t width);
// Centred in `width` (the odd blank goes to the left); cut when longer.
std::string centre(std::string_view s, size_t width);
std::string repeatChar(char c, size_t n);
// Text comparison of fixed-width fields: trailing blanks ignored, byte order.
int compareClipped(std::string_view a, std::string_view b);
// The same in capitals on both sides (the code page's case tables).
int compareNoCase(std::string_view a, std::string_view b);

}  // namespace rt
