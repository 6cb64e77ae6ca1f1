#include "checks/checks.h"
#include "shell/procedures.h"

namespace checks {

void registerProcedures() {
  shell::registerProcedure("VORNA006", VORNA006);
  shell::registerProcedure("VORNA007", VORNA007);
  shell::registerProcedure("VORNA009", VORNA009);
  shell::registerProcedure("VORNA010", VORNA010);
  shell::registerProcedure("VORNA020", VORNA020);
}

}  // namespace checks
