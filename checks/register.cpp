/*
 * Ties each procedure's name, as text, to the function that runs it. Lists name the procedure
 * behind a button by such a text, as the monthly drafts do with "VORNA094" for "?PrintTagged".
 */
#include "checks/checks.h"
#include "shell/procedures.h"

namespace checks {

// Name and function are given separately and the compiler does not compare them, so a new row
// needs the same number in both places.
void registerProcedures() {
  shell::registerProcedure("VORNA006", VORNA006);
  shell::registerProcedure("VORNA007", VORNA007);
  shell::registerProcedure("VORNA009", VORNA009);
  shell::registerProcedure("VORNA010", VORNA010);
  shell::registerProcedure("VORNA011", VORNA011);
  shell::registerProcedure("VORNA012", VORNA012);
  shell::registerProcedure("VORNA013", VORNA013);
  shell::registerProcedure("VORNA014", VORNA014);
  shell::registerProcedure("VORNA015", VORNA015);
  shell::registerProcedure("VORNA016", VORNA016);
  shell::registerProcedure("VORNA017", VORNA017);
  shell::registerProcedure("VORNA018", VORNA018);
  shell::registerProcedure("VORNA019", VORNA019);
  shell::registerProcedure("VORNA020", VORNA020);
  shell::registerProcedure("VORNA024", VORNA024);
  shell::registerProcedure("VORNA025", VORNA025);
  shell::registerProcedure("VORNA076", VORNA076);
  shell::registerProcedure("VORNA074", VORNA074);
  shell::registerProcedure("VORNA075", VORNA075);
  shell::registerProcedure("VORNA077", VORNA077);
  shell::registerProcedure("VORNA078", VORNA078);
  shell::registerProcedure("VORNA079", VORNA079);
  shell::registerProcedure("VORNA080", VORNA080);
  shell::registerProcedure("VORNA089", VORNA089);
  shell::registerProcedure("VORNA090", VORNA090);
  // Shares its code with VORNA024: each passes its own name to printRegister, which picks filter
  // and tag table by it.
  shell::registerProcedure("VORNA091", VORNA091);
  shell::registerProcedure("VORNA092", VORNA092);
  shell::registerProcedure("VORNA093", VORNA093);
  shell::registerProcedure("VORNA094", VORNA094);
  // The starting number window calls this one by function, not by name, once LastCheckNumber holds
  // a usable number; the drafts take their numbers from there.
  shell::registerProcedure("VORNA095", VORNA095);
  shell::registerProcedure("VORNA119", VORNA119);
  shell::registerProcedure("VORNA166", VORNA166);
}

}  // namespace checks
