#include "contacts/contacts.h"
#include "shell/procedures.h"

namespace contacts {

void registerProcedures() {
  shell::registerProcedure("VORNA001", VORNA001);
  shell::registerProcedure("VORNA002", VORNA002);
  shell::registerProcedure("VORNA003", VORNA003);
  shell::registerProcedure("VORNA004", VORNA004);
  shell::registerProcedure("VORNA005", VORNA005);
  shell::registerProcedure("VORNA008", VORNA008);
  shell::registerProcedure("VORNA023", VORNA023);
}

}  // namespace contacts
