// The desktop's own programs that menus start: its calculator, file manager and word
// processor.
#pragma once

#include <string>

namespace shell {

// Starts `commandLine` ("calc.exe ") without waiting for it. When the desktop has no such
// program, a message over the current window names the kind that is missing, so that a
// button never does nothing in silence.
void startDesktopProgram(const std::string& commandLine);

// The message's text for a program of `kind` ("calculator"); empty kind: any program.
std::string missingProgramText(const std::string& kind);

}  // namespace shell
