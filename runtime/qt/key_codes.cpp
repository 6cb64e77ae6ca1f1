#include "runtime/qt/key_codes.h"

#include <QKeyEvent>
#include <QString>
#include <array>
#include <utility>

#include "runtime/value/codepage.h"
#include "runtime/window/event.h"

namespace rt::qt {
namespace {

constexpr std::array<std::pair<int, int>, 20> kKeys{{
    {Qt::Key_Return, key::Enter},    {Qt::Key_Enter, key::Enter},   {Qt::Key_Escape, key::Esc},
    {Qt::Key_Tab, key::Tab},         {Qt::Key_Backtab, key::Tab},   {Qt::Key_Backspace, key::Backspace},
    {Qt::Key_Space, key::Space},     {Qt::Key_PageUp, key::PgUp},   {Qt::Key_PageDown, key::PgDn},
    {Qt::Key_End, key::End},         {Qt::Key_Home, key::Home},     {Qt::Key_Left, key::Left},
    {Qt::Key_Up, key::Up},           {Qt::Key_Right, key::Right},   {Qt::Key_Down, key::Down},
    {Qt::Key_Insert, key::Insert},   {Qt::Key_Delete, key::Delete}, {Qt::Key_Control, key::CtrlKey},
    {Qt::Key_Shift, key::ShiftKey},  {Qt::Key_F1, key::F1},
}};

}  // namespace

int keyCode(int qtKey, int qtModifiers, int character) {
  int mods = 0;
  if (qtModifiers & Qt::ControlModifier) mods |= key::Ctrl;
  if (qtModifiers & Qt::ShiftModifier) mods |= key::Shift;
  if (qtModifiers & Qt::AltModifier) mods |= key::Alt;
  if (qtKey == Qt::Key_Control || qtKey == Qt::Key_Shift) mods = 0;
  if (qtKey == Qt::Key_Backtab) mods |= key::Shift;
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return (key::F1 + (qtKey - Qt::Key_F1)) | mods;
  for (auto [q, code] : kKeys)
    if (q == qtKey) return code | mods;
  // A printable character: alone (or with Shift, which made it) it is its own code; with
  // Ctrl or Alt it names the key, upper case.
  if ((mods & (key::Ctrl | key::Alt)) == 0 && character > 32 && character < 127) return character;
  // Beyond ASCII, the character's byte in the code page names are stored in ("é" is
  // 0xE9); a character the code page lacks has no code.
  if ((mods & (key::Ctrl | key::Alt)) == 0 && character > 127) {
    const std::string byte = fromUtf8(QString(QChar(static_cast<char16_t>(character))).toStdString());
    const int c = byte.size() == 1 ? static_cast<unsigned char>(byte[0]) : 0;
    return c > 127 && key::isCharacter(c) ? c : 0;
  }
  if (qtKey > 32 && qtKey < 127) {
    int c = qtKey;
    if (c >= 'a' && c <= 'z') c -= 32;
    return (key::Base + c) | mods;
  }
  return 0;
}

int keyCode(const QKeyEvent& e) {
  const QString t = e.text();
  const int ch = t.size() == 1 ? t.at(0).unicode() : 0;
  return keyCode(e.key(), static_cast<int>(e.modifiers()), ch);
}

}  // namespace rt::qt
