#include "shell/program_start.h"

namespace shell {

void ProgramMain() { VORNA156(); }

}  // namespace shell
