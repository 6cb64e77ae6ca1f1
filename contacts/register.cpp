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
  shell::registerProcedure("VORNA085", VORNA085);
  shell::registerProcedure("VORNA086", VORNA086);
  shell::registerProcedure("VORNA160", VORNA160);
  shell::registerProcedure("VORNA161", VORNA161);
  shell::registerProcedure("VORNA162", VORNA162);
  shell::registerProcedure("VORNA163", VORNA163);
  shell::registerProcedure("VORNA164", VORNA164);
  shell::registerProcedure("VORNA165", VORNA165);
}

}  // namespace contacts
