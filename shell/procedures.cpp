/*
 * Keeps a name-to-function map that starts with the shell's own procedures and that registration
 * extends or overrides. It has no lock, so changes must not overlap lookups on other threads.
 */
#include "shell/procedures.h"

#include <map>
#include <string>

#include "shell/import_export.h"
#include "shell/program_start.h"

namespace shell {
namespace {

// The shell's own procedures are always there; areas add theirs.
std::map<std::string, ProcedureFn, std::less<>>& table() {
  // Built on first use, so a registration during static initialisation in another file already
  // finds it.
  static std::map<std::string, ProcedureFn, std::less<>> procedures{
      {"VORNA036", VORNA036}, {"VORNA156", VORNA156}, {"VORNA040", VORNA040}, {"VORNA041", VORNA041},
      {"VORNA042", VORNA042}, {"VORNA043", VORNA043}, {"VORNA044", VORNA044},
  };
  return procedures;
}

}  // namespace

void registerProcedure(std::string_view name, ProcedureFn fn) { table().insert_or_assign(std::string(name), fn); }

ProcedureFn findProcedure(std::string_view name) {
  const auto it = table().find(name);
  return it == table().end() ? nullptr : it->second;
}

void unregisterProcedure(std::string_view name) {
  if (const auto it = table().find(name); it != table().end()) table().erase(it);
}

}  // namespace shell
