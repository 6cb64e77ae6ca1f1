#include "shell/main/areas.h"

#include "contacts/contacts.h"
#include "invoices/invoices.h"

namespace zandrel {

// One line per area library linked into the program.
void registerAreas() {
  contacts::registerProcedures();
  invoices::registerProcedures();
}

}  // namespace zandrel
