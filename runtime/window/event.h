// Events of the window model and the key codes they carry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rt {

enum class EventKind {
  None,
  // Window events
  OpenWindow,   // once, on the first accept after the window opened
  CloseWindow,  // default action: close the window
  CloseDown,    // the program is ending; default action: close the window
  GainFocus,    // the window became the active window
  Sized,        // the user resized the window (Event::x/y hold the new width/height)
  Moved,        // the user moved the window (Event::x/y: its new place, dialog units);
                // the model keeps it and the procedure never sees the event
  Timer,        // the window timer ran out; coalesced while queued
  AlertKey,     // an alerted key was pressed (Event::key)
  Completed,    // an accept-all pass went through every control
  MouseUp,      // mouse released over the window at Event::x, Event::y (dialog units)
  MouseDown,
  // Control events
  Accepted,      // a button was pressed, an entry's input taken, a menu item chosen
  Rejected,      // a control refused its input
  Selected,      // a control took the focus by a move within the active window
  NewSelection,  // a list row, tab, drop-list choice or spin value changed
  ScrollUp, ScrollDown, PageUp, PageDown, ScrollTop, ScrollBottom,
  ScrollDrag,    // Event::x holds the thumb position 0-100; on an image, x and y its offsets
  TabChanging,
  // Raw input the presenter sends; accept() turns it into the events above
  Key,     // a key or mouse key that the presenter does not handle itself
  Edit,    // new text for a control typed by the user (Event::text, based on Event::seq)
  Focus,   // the user moved the focus to a control
};

const char* eventName(EventKind kind);

// Key codes. Mouse keys are small numbers; keyboard keys are the base code plus
// modifier bits; a printable character is its code-page byte (33-126, or a character of
// the code page above 127: names are stored in it) with no base.
namespace key {
constexpr int MouseLeft = 1, MouseRight = 2, MouseCenter = 3;
constexpr int MouseLeft2 = 5, MouseRight2 = 6, MouseCenter2 = 7;  // double clicks
constexpr int Shift = 0x100, Ctrl = 0x200, Alt = 0x400;
constexpr int Base = 0x1000;
constexpr int Enter = Base + 13, Esc = Base + 27, Tab = Base + 9, Backspace = Base + 8, Space = Base + 32;
constexpr int PgUp = Base + 33, PgDn = Base + 34, End = Base + 35, Home = Base + 36;
constexpr int Left = Base + 37, Up = Base + 38, Right = Base + 39, Down = Base + 40;
constexpr int Insert = Base + 45, Delete = Base + 46;
constexpr int F1 = Base + 112;               // F1..F12 follow
constexpr int CtrlKey = Base + 17, ShiftKey = Base + 16;  // the modifier keys pressed alone

// "Ctrl+PgDn", "Shift+Up", "Enter", "MouseRight", "A", "Ctrl+'", "é" (UTF-8) -> code;
// nullopt if unknown.
std::optional<int> parse(const std::string& name);
// True for the code of a printable character (Space is a key of its own).
bool isCharacter(int code);
std::string name(int code);
}  // namespace key

struct Event {
  EventKind kind = EventKind::None;
  int control = 0;   // 0: the window
  int key = 0;       // AlertKey, Key: the key code
  // (NewSelection on a list chosen by a click: key::MouseLeft, plus key::Ctrl or key::Shift
  // when the user held them; 0 when chosen otherwise.)
  int x = 0, y = 0;  // mouse position or new size (dialog units); ScrollDrag thumb
  int row = 0;       // NewSelection on a list: the row (1-based); on a sheet: the tab number
  std::string text;  // Edit: the new text
  uint64_t seq = 0;  // Edit: the control's sequence number the edit was based on
  bool user = false; // came from the user through the presenter (not posted by the program)
};

}  // namespace rt
