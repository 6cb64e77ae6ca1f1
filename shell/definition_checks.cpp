/*
 * Checks that stored window and report definitions hold what the program needs. requiredControl()
 * and requiredBand() throw a definition error naming the file, the window or report and the part
 * at fault. Thrown inside the step given to definitionsUsable(), it ends the step there; the user
 * sees its text and the caller gets false.
 */
#include "shell/definition_checks.h"

#include <algorithm>

#include "runtime/window/program.h"

namespace shell {
namespace {

// "a list", "an entry".
std::string aKind(rt::ControlKind kind) {
  const std::string name = rt::kindName(kind) ? rt::kindName(kind) : "control";
  return (std::string("aeiou").find(name[0]) == std::string::npos ? "a " : "an ") + name;
}

// As the stored definitions are kept: "vorna$VORNA001" in VORNA001_RSC.json.
std::string definitionFile(const std::string& procedure) {
  // Without a $, find() gives npos, and npos + 1 wraps to 0, so the whole name is kept.
  return procedure.substr(procedure.find('$') + 1) + "_RSC.json";
}

}  // namespace

bool definitionsUsable(const std::function<void()>& step) {
  std::string why;
  try {
    // Only the two definition errors are caught; any other exception goes on to the caller.
    step();
    return true;
  } catch (const rt::DefinitionError& e) {
    why = e.what();
  } catch (const rt::report::ReportDefinitionError& e) {
    why = e.what();
  }
  rt::message("This window cannot be opened: its stored definition cannot be used.\n" + why,
              "Window Definition Error", rt::MessageIcon::Hand);
  return false;
}

int requiredControl(const rt::Window& window, const std::string& procedure, const std::string& equate,
                    std::initializer_list<rt::ControlKind> kinds) {
  // An empty name asks for no control: the result is 0 and nothing is thrown.
  if (equate.empty()) return 0;
  const int n = window.byEquate(equate);
  const auto wanted = [&](rt::ControlKind k) { return std::find(kinds.begin(), kinds.end(), k) != kinds.end(); };
  // An empty list of kinds accepts a control of any kind.
  if (n != 0 && (kinds.size() == 0 || wanted(window.kindOf(n)))) return n;
  const std::string where = definitionFile(procedure) + ": \"" + window.def().label + "\" has ";
  if (n == 0) {
    const char* kind = kinds.size() == 1 ? rt::kindName(*kinds.begin()) : nullptr;
    throw rt::DefinitionError(where + "no " + (kind ? kind : "control") + " \"" + equate + "\"");
  }
  std::string needed;
  // Two kinds read as "a list or an entry".
  for (const rt::ControlKind k : kinds) needed += (needed.empty() ? "" : " or ") + aKind(k);
  throw rt::DefinitionError(where + "\"" + equate + "\" as " + aKind(window.kindOf(n)) + ", not " + needed);
}

void requiredBand(const rt::report::ReportDef& report, const std::string& procedure, const std::string& band) {
  if (report.detail(band)) return;
  throw rt::report::ReportDefinitionError(definitionFile(procedure) + ": \"" + report.label + "\" has no detail band \"" +
                                          band + "\"");
}

}  // namespace shell
