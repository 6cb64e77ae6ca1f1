#include "shell/main/areas.h"

namespace zandrel {

// One line per area library linked into the program.
void registerAreas() {}

}  // namespace zandrel
