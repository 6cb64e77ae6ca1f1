// The spine of the program: the main code runs the start-up splash, which runs the main
// menu as it closes; when the menu closes, both return and the program ends.
#pragma once

namespace shell {

void ProgramMain();
// The start-up splash: chime, product name, closes after three seconds or on a click.
void VORNA156();
// The main menu, from which every area of the program starts, and its stored definition.
void VORNA036();
inline constexpr const char* kMainMenu = "vorna$VORNA036";

}  // namespace shell
