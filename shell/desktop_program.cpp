/*
 * Asks the platform to start a command line and, only when that fails, works out from the same
 * command line which kind of program to name as missing, with a general wording for an unknown
 * kind.
 */
#include "shell/desktop_program.h"

#include "runtime/platform/platform.h"
#include "runtime/window/program.h"

namespace shell {

std::string missingProgramText(const std::string& kind) {
  const std::string what = kind.empty() ? "program for this button" : kind;
  return "No " + what + " is installed on this computer.  Install one to use this button.";
}

void startDesktopProgram(const std::string& commandLine) {
  if (rt::platform::startProgram(commandLine)) return;
  rt::message(missingProgramText(rt::platform::programKind(commandLine)), "Program Not Installed",
              rt::MessageIcon::Exclamation);
}

}  // namespace shell
