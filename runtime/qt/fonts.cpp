#include "runtime/qt/fonts.h"

#include <algorithm>
#include <cctype>

#include "runtime/value/codepage.h"
#include "runtime/value/fonts.h"

namespace rt::qt {
namespace {

bool validUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t more = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 9;
    if (more == 9 || (more > 0 && i + more >= s.size())) return false;
    for (size_t k = 1; k <= more; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += more + 1;
  }
  return true;
}

}  // namespace

// Windows and reports share one table of stand-ins, so a face looks alike on screen and paper.
QString substituteFamily(const std::string& family) {
  return QString::fromStdString(substituteFontFamily(family));
}

bool isSymbolFont(const std::string& family) { return isSymbolFace(family); }

FontDef resolveFont(const FontDef& own, const FontDef& inherited) {
  FontDef f = own;
  if (f.name.empty()) f.name = inherited.name.empty() ? "MS Sans Serif" : inherited.name;
  if (f.size <= 0) f.size = inherited.size > 0 ? inherited.size : 8;
  if (own.name.empty() && own.size <= 0) {
    // Nothing of its own: the style comes along with the inherited face.
    f.bold = f.bold || inherited.bold;
    f.italic = f.italic || inherited.italic;
    f.underline = f.underline || inherited.underline;
  }
  if (f.colour == kDefaultColour) f.colour = inherited.colour;
  return f;
}

QFont toQFont(const FontDef& f) {
  QFont q(substituteFamily(f.name));
  q.setPointSize(f.size > 0 ? f.size : 8);
  q.setBold(f.bold || isHeavyFace(f.name));
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  q.setStyleStrategy(QFont::PreferAntialias);
  return q;
}

QString displayText(std::string_view text) {
  if (validUtf8(text)) return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const std::string u = toUtf8(text);
  return QString::fromUtf8(u.data(), static_cast<qsizetype>(u.size()));
}

QString symbolText(std::string_view bytes) {
  // A definition holds its captions in UTF-8 ("\u00d6"), the program its texts in the
  // code page: the bytes to translate are the code page's either way.
  std::string codePage;
  if (validUtf8(bytes) && std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; })) {
    codePage = fromUtf8(bytes);
    bytes = codePage;
  }
  const std::string utf8 = symbolTextToUtf8(bytes);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string programText(const QString& text) { return typedText(text.toUtf8().toStdString()); }

}  // namespace rt::qt
