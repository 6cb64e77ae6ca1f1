// The single-byte code page of stored text (Windows-1252) with its case tables.
// Stored text stays in this code page; it becomes UTF-8 only for display.
#pragma once

#include <string>
#include <string_view>

namespace rt {

unsigned char upperChar(unsigned char c);
unsigned char lowerChar(unsigned char c);
// A letter that has a partner of the other case.
bool isCasedLetter(unsigned char c);
bool isUpperLetter(unsigned char c);

std::string upper(std::string_view text);
std::string lower(std::string_view text);

// Display conversions. Bytes with no character in the code page (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) pass as U+FFFD; characters outside the code page become "?".
std::string toUtf8(std::string_view cp1252);
std::string fromUtf8(std::string_view utf8);
// The same, with `missing` in place of each character the code page does not have and of
// each malformed sequence, so that the caller can tell them from a "?" of the text.
std::string fromUtf8(std::string_view utf8, char missing);
// Text the user typed or chose, as every presenter hands it to the program: the desktop
// and a scenario give UTF-8, the program keeps the stored code page ("?" for a character
// it has not).
std::string typedText(std::string_view utf8);
// False for the bytes to which the code page gives no character (0x81, 0x8D, 0x8F, 0x90,
// 0x9D).
bool hasCharacter(unsigned char c);
// The stored byte of the UTF-8 character at `i`, `i` moved past it: `missing` for a
// character the code page does not have, and for a malformed sequence (of which one byte
// is passed over).
char nextFromUtf8(std::string_view utf8, size_t& i, char missing);
// Appends one code point as UTF-8.
void appendUtf8(std::string& out, char32_t cp);
// True when the text is well-formed UTF-8 throughout.
bool isUtf8(std::string_view text);

}  // namespace rt
