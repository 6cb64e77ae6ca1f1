#include "shell/main/areas.h"

#include "cards/procedures.h"
#include "checks/checks.h"
#include "contacts/contacts.h"
#include "invoices/invoices.h"

namespace zandrel {

// One line per area library linked into the program.
void registerAreas() {
  contacts::registerProcedures();
  checks::registerProcedures();
  invoices::registerProcedures();
  cards::registerProcedures();
}

}  // namespace zandrel
