// Font faces the stored definitions name, and what stands in for them here. Windows and
// reports share this one table so that a face looks the same on screen and on paper.
// No toolkit dependency: the presenters turn the family name into their own font object.
#pragma once

#include <string>
#include <string_view>

namespace rt {

// The installed family to use for a face named in a definition: the metric twins for the
// faces the definitions were drawn with (so widths, fitting and clipping hold), the face
// itself otherwise. Case and surrounding blanks are ignored when matching.
std::string substituteFontFamily(std::string_view face);
// True for a face that is bold in itself, so that its stand-in is drawn bold.
bool isHeavyFace(std::string_view face);

// True for the faces that print the magnetic-ink line ("MICR 012 BT", "MICR 010 BT", ...).
// No font package carries these glyphs; they are drawn from built-in outlines.
bool isMicrFace(std::string_view face);

// True for the "Symbol" face, whose bytes are not letters but the symbol code set.
bool isSymbolFace(std::string_view face);

// The character a byte of the symbol code set shows (0 when the byte shows nothing).
char32_t symbolToUnicode(unsigned char byte);

// A text in the symbol code set as UTF-8, for a font that has the symbols at their own
// code points.
std::string symbolTextToUtf8(std::string_view bytes);

}  // namespace rt
