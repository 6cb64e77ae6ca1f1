// Fonts of the window definitions on this desktop: the families they name are replaced
// by metric twins, and text in the symbol font is drawn through Unicode instead.
#pragma once

#include <QFont>
#include <QString>
#include <string>
#include <string_view>

#include "runtime/window/definition.h"

namespace rt::qt {

// The installed family that stands in for a family named in a definition; unknown
// families are passed through (the font system picks its own fallback).
QString substituteFamily(const std::string& family);
// True for the symbol font, whose bytes are translated rather than drawn.
bool isSymbolFont(const std::string& family);
// The font a definition names; blanks and zeros are taken from `inherited`. A window
// with no font at all gets MS Sans Serif 8.
FontDef resolveFont(const FontDef& own, const FontDef& inherited);
QFont toQFont(const FontDef& resolved);

// Program text (the stored code page; UTF-8 from definitions passes as it is) for display.
QString displayText(std::string_view text);
// Bytes meant for the symbol font, as the Unicode characters they picture.
QString symbolText(std::string_view bytes);
// Text the user typed, back into the stored code page.
std::string programText(const QString& text);

}  // namespace rt::qt
