// Qt key presses as the program's key codes.
#pragma once

class QKeyEvent;

namespace rt::qt {

// The program's code for a key press, modifiers included; 0 for keys it has no code for
// (a modifier pressed alone gives CtrlKey or ShiftKey).
int keyCode(const QKeyEvent& event);
int keyCode(int qtKey, int qtModifiers, int character);

}  // namespace rt::qt
