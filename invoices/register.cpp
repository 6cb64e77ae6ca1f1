/*
 * Enters the invoice procedures in the table of procedures, each under its own name as a string.
 * The invoice list finds its prints there, so a name left out or misspelt here shows up as a
 * disabled button, not as a build error.
 */
#include "invoices/invoices.h"
#include "shell/procedures.h"

namespace invoices {

void registerProcedures() {
  struct Entry {
    const char* name;
    shell::ProcedureFn fn;
  };
  const Entry procedures[] = {
      {"VORNA046", VORNA046}, {"VORNA047", VORNA047}, {"VORNA048", VORNA048}, {"VORNA049", VORNA049},
      {"VORNA050", VORNA050}, {"VORNA051", VORNA051}, {"VORNA052", VORNA052}, {"VORNA053", VORNA053},
      {"VORNA054", VORNA054}, {"VORNA055", VORNA055}, {"VORNA056", VORNA056}, {"VORNA057", VORNA057},
      {"VORNA058", VORNA058}, {"VORNA059", VORNA059}, {"VORNA060", VORNA060}, {"VORNA061", VORNA061},
      {"VORNA062", VORNA062}, {"VORNA063", VORNA063}, {"VORNA064", VORNA064}, {"VORNA065", VORNA065},
  };
  for (const Entry& e : procedures) shell::registerProcedure(e.name, e.fn);
}

}  // namespace invoices
