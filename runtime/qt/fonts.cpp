#include "runtime/qt/fonts.h"

#include <QFontDatabase>
#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "runtime/value/codepage.h"

namespace rt::qt {
namespace {

struct Substitute {
  const char* family;
  const char* candidates[2];  // the first one installed wins
};

// The families the definitions name, by their metric twins.
constexpr std::array<Substitute, 6> kSubstitutes{{
    {"arial", {"Liberation Sans", "DejaVu Sans"}},
    {"times new roman", {"Liberation Serif", "DejaVu Serif"}},
    {"ms sans serif", {"Liberation Sans", "DejaVu Sans"}},
    {"microsoft sans serif", {"Liberation Sans", "DejaVu Sans"}},
    {"courier new", {"Liberation Mono", "DejaVu Sans Mono"}},
    {"system", {"DejaVu Sans", "Liberation Sans"}},
}};

// Symbol-font bytes that the program uses, as Unicode. Bytes not listed draw as the
// Latin character they are.
constexpr std::array<std::pair<unsigned char, char16_t>, 11> kSymbols{{
    {0xB9, u'\u2260'}, {0xB3, u'\u2265'}, {0xA3, u'\u2264'}, {0xAB, u'\u2194'},
    {0xE0, u'\u25CA'}, {0xAE, u'\u2192'}, {0xAC, u'\u2190'}, {0xD9, u'\u2227'},
    {0xDA, u'\u2228'}, {'p', u'\u03C0'}, {0xD6, u'\u221A'},
}};

std::string lowered(const std::string& s) {
  std::string out;
  for (unsigned char c : s) out += static_cast<char>(std::tolower(c));
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

bool installed(const char* family) { return QFontDatabase::hasFamily(QString::fromLatin1(family)); }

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

QString substituteFamily(const std::string& family) {
  const std::string key = lowered(family);
  for (const auto& s : kSubstitutes)
    if (key == s.family) {
      for (const char* c : s.candidates)
        if (installed(c)) return QString::fromLatin1(c);
      return QString::fromLatin1(s.candidates[0]);
    }
  if (isSymbolFont(family)) return QStringLiteral("DejaVu Sans");
  return QString::fromStdString(family);
}

bool isSymbolFont(const std::string& family) { return lowered(family) == "symbol"; }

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
  q.setBold(f.bold);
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
  QString out;
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    char16_t u = 0;
    for (auto [b, code] : kSymbols)
      if (b == c) u = code;
    if (u) out += QChar(u);
    else out += displayText(std::string_view(&ch, 1));
  }
  return out;
}

std::string programText(const QString& text) { return fromUtf8(text.toUtf8().toStdString()); }

}  // namespace rt::qt
