/*
 * Fills the shell's table of procedures by name; the label chooser looks its prints up there as
 * its window opens and disables a button whose name it does not find, so registration must come
 * first.
 */
#include "cards/procedures.h"

#include <string_view>
#include <utility>

#include "shell/procedures.h"

namespace cards {

void registerProcedures() {
  // The array is local, but its names view string literals, which last for the whole run.
  constexpr std::pair<std::string_view, shell::ProcedureFn> kProcedures[] = {
      {"VORNA101", VORNA101}, {"VORNA159", VORNA159}, {"VORNA158", VORNA158}, {"VORNA104", VORNA104},
      {"VORNA105", VORNA105}, {"VORNA106", VORNA106}, {"VORNA120", VORNA120}, {"VORNA121", VORNA121},
      {"VORNA021", VORNA021}, {"VORNA125", VORNA125}, {"VORNA126", VORNA126}, {"VORNA147", VORNA147},
      {"VORNA148", VORNA148}, {"VORNA167", VORNA167}, {"VORNA026", VORNA026}, {"VORNA031", VORNA031},
      {"VORNA034", VORNA034},
  };
  for (const auto& [name, fn] : kProcedures) shell::registerProcedure(name, fn);
}

}  // namespace cards
