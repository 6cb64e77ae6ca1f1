/*
 * Puts the contact procedures into the shell's table under their names, from which windows fetch
 * them by text to call them or start them in a thread.
 */
#include "contacts/contacts.h"
#include "shell/procedures.h"

namespace contacts {

// Has to run before the windows open: several look the names up while opening and leave a button
// disabled when its name is not found.
void registerProcedures() {
  shell::registerProcedure("VORNA001", VORNA001);
  shell::registerProcedure("VORNA002", VORNA002);
  // The names list gets an update form only if this name is found, though the form it then opens
  // is VORNA023.
  shell::registerProcedure("VORNA003", VORNA003);
  shell::registerProcedure("VORNA004", VORNA004);
  shell::registerProcedure("VORNA005", VORNA005);
  shell::registerProcedure("VORNA008", VORNA008);
  shell::registerProcedure("VORNA023", VORNA023);
  shell::registerProcedure("VORNA037", VORNA037);
  shell::registerProcedure("VORNA066", VORNA066);
  shell::registerProcedure("VORNA067", VORNA067);
  shell::registerProcedure("VORNA070", VORNA070);
  shell::registerProcedure("VORNA071", VORNA071);
  shell::registerProcedure("VORNA085", VORNA085);
  shell::registerProcedure("VORNA086", VORNA086);
  shell::registerProcedure("VORNA151", VORNA151);
  shell::registerProcedure("VORNA152", VORNA152);
  shell::registerProcedure("VORNA153", VORNA153);
  shell::registerProcedure("VORNA154", VORNA154);
  shell::registerProcedure("VORNA155", VORNA155);
  shell::registerProcedure("VORNA160", VORNA160);
  shell::registerProcedure("VORNA161", VORNA161);
  shell::registerProcedure("VORNA162", VORNA162);
  shell::registerProcedure("VORNA163", VORNA163);
  shell::registerProcedure("VORNA164", VORNA164);
  shell::registerProcedure("VORNA165", VORNA165);
}

}  // namespace contacts
