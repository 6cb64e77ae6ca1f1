#include "shell/main/areas.h"

#include "cards/procedures.h"

namespace zandrel {

// One line per area library linked into the program.
void registerAreas() { cards::registerProcedures(); }

}  // namespace zandrel
