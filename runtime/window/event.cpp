/*
 * Gives event kinds their names and converts key codes to text and back. key::parse() and
 * key::name() search the same table first and fall back to single characters, so a key added there
 * works in both directions. Codes below Base are mouse keys or plain characters and take no
 * modifiers; from Base up, Ctrl, Shift and Alt are bits within the code. Nothing here changes
 * after start-up, as the tables are constants.
 */
#include "runtime/window/event.h"

#include <array>
#include <cctype>
#include <utility>

#include "runtime/value/codepage.h"

namespace rt {
namespace {

constexpr std::array<std::pair<EventKind, const char*>, 28> kEventNames{{
    {EventKind::None, "None"},
    {EventKind::OpenWindow, "OpenWindow"},
    {EventKind::CloseWindow, "CloseWindow"},
    {EventKind::CloseDown, "CloseDown"},
    {EventKind::GainFocus, "GainFocus"},
    {EventKind::Sized, "Sized"},
    {EventKind::Moved, "Moved"},
    {EventKind::Timer, "Timer"},
    {EventKind::AlertKey, "AlertKey"},
    {EventKind::Completed, "Completed"},
    {EventKind::MouseUp, "MouseUp"},
    {EventKind::MouseDown, "MouseDown"},
    {EventKind::Accepted, "Accepted"},
    {EventKind::Rejected, "Rejected"},
    {EventKind::Selected, "Selected"},
    {EventKind::NewSelection, "NewSelection"},
    {EventKind::ScrollUp, "ScrollUp"},
    {EventKind::ScrollDown, "ScrollDown"},
    {EventKind::PageUp, "PageUp"},
    {EventKind::PageDown, "PageDown"},
    {EventKind::ScrollTop, "ScrollTop"},
    {EventKind::ScrollBottom, "ScrollBottom"},
    {EventKind::ScrollDrag, "ScrollDrag"},
    {EventKind::TabChanging, "TabChanging"},
    {EventKind::Key, "Key"},
    {EventKind::Edit, "Edit"},
    {EventKind::Focus, "Focus"},
}};

constexpr std::array<std::pair<const char*, int>, 28> kKeyNames{{
    {"MouseLeft", key::MouseLeft},   {"MouseRight", key::MouseRight},   {"MouseCenter", key::MouseCenter},
    {"MouseLeft2", key::MouseLeft2}, {"MouseRight2", key::MouseRight2}, {"MouseCenter2", key::MouseCenter2},
    {"Enter", key::Enter},           {"Esc", key::Esc},                 {"Tab", key::Tab},
    {"Backspace", key::Backspace},   {"Space", key::Space},             {"PgUp", key::PgUp},
    {"PgDn", key::PgDn},             {"End", key::End},                 {"Home", key::Home},
    {"Left", key::Left},             {"Up", key::Up},                   {"Right", key::Right},
    {"Down", key::Down},             {"Insert", key::Insert},           {"Delete", key::Delete},
    {"CtrlKey", key::CtrlKey},       {"ShiftKey", key::ShiftKey},       {"F1", key::F1},
    {"F2", key::F1 + 1},             {"F3", key::F1 + 2},               {"F4", key::F1 + 3},
    {"F5", key::F1 + 4},
}};

// Ignores case, byte by byte. The casts are needed because std::tolower is undefined for negative
// values, which bytes above 127 become where char is signed.
bool sameName(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  // Both must end together, so a mere beginning such as "Pg" does not match "PgUp".
  return i == a.size() && !b[i];
}

}  // namespace

const char* eventName(EventKind kind) {
  for (const auto& [k, n] : kEventNames)
    if (k == kind) return n;
  return "?";
}

namespace key {

bool isCharacter(int code) {
  if (code > 32 && code < 127) return true;
  // Turns away the control codes, Space (32) and 127 as well as anything wider than one byte, so
  // that the cast below loses nothing.
  if (code < 0x80 || code > 0xFF) return false;
  // The few bytes the code page leaves without a character type nothing.
  const std::string byte(1, static_cast<char>(code));
  return fromUtf8(toUtf8(byte)) == byte;
}

std::optional<int> parse(const std::string& text) {
  int mods = 0;
  std::string rest = text;
  // Modifier prefixes; a lone "+" or "Ctrl++" keeps its last "+" as the key.
  for (bool more = true; more;) {
    // Another round follows each hit, which allows the prefixes in any order: "Alt+Ctrl+X" loses
    // Alt in the first round and Ctrl in the second.
    more = false;
    for (auto [prefix, bit] : {std::pair{"ctrl+", Ctrl}, std::pair{"shift+", Shift}, std::pair{"alt+", Alt}}) {
      const std::string p = prefix;
      // The length must exceed the prefix so that a key is left over; "Ctrl+" by itself is not
      // stripped and ends as unknown.
      if (rest.size() > p.size() && sameName(rest.substr(0, p.size()), prefix)) {
        mods |= bit;
        rest.erase(0, p.size());
        more = true;
      }
    }
  }
  // "Ctrl+PgDn" gives 0x1022 | 0x200 = 0x1222. Mouse codes lie below Base and cannot carry
  // modifier bits, so "Ctrl+MouseLeft" gives nullopt.
  for (const auto& [n, code] : kKeyNames)
    if (sameName(rest, n)) return code < Base ? (mods ? std::nullopt : std::optional<int>(code)) : code | mods;
  // Without a modifier the case counts: "a" is 97 and "A" is 65. With one, "Ctrl+a" and "Ctrl+A"
  // both become 0x1000 + 65 + 0x200 = 0x1241.
  if (rest.size() == 1 && rest[0] > 32 && rest[0] < 127) {
    const int c = static_cast<unsigned char>(rest[0]);
    // With a modifier a letter names the key, so Shift+A and Shift+a are one key.
    if (mods) return (Base + std::toupper(c)) | mods;
    return c;
  }
  // One character beyond ASCII, written in UTF-8 as scenarios are.
  if (const std::string byte = fromUtf8(rest); !mods && byte.size() == 1 && byte != "?" &&
                                               isCharacter(static_cast<unsigned char>(byte[0])))
    return static_cast<unsigned char>(byte[0]);
  return std::nullopt;
}

// Writes the prefixes in the fixed order Ctrl, Shift, Alt, whatever order parse() was given.
std::string name(int code) {
  std::string mods;
  if (code >= Base) {
    if (code & Ctrl) mods += "Ctrl+";
    if (code & Shift) mods += "Shift+";
    if (code & Alt) mods += "Alt+";
  }
  const int bare = code >= Base ? code & ~(Ctrl | Shift | Alt) : code;
  for (const auto& [n, c] : kKeyNames)
    if (c == bare) return mods + n;
  if (bare > 32 && bare < 127) return mods + static_cast<char>(bare);
  if (code < Base && isCharacter(code)) return toUtf8(std::string(1, static_cast<char>(code)));
  // For 0x1241 the bare code is 0x1041, which is not in the table; taking Base off leaves 65, so
  // the result is "Ctrl+A".
  if (bare > Base + 32 && bare < Base + 127) return mods + static_cast<char>(bare - Base);
  // The number is the whole code, modifier bits included: 0x1205 gives "Ctrl+#4613".
  return mods + "#" + std::to_string(code);
}

}  // namespace key
}  // namespace rt
