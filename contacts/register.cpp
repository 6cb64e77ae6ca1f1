#include "contacts/contacts.h"
#include "shell/procedures.h"

namespace contacts {

void registerProcedures() {
  shell::registerProcedure("VORNA008", VORNA008);
}

}  // namespace contacts
