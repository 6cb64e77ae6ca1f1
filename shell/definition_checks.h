// A stored definition that cannot serve its procedure: a window or report that cannot be
// read, or a window without a control the procedure works with. Each is said in "Window
// Definition Error", naming the file and the cause; what needed it ends and its caller
// goes on.
//
//   list_ = requiredControl(window(), "vorna$VORNA001", "?List", {rt::ControlKind::List});
//   if (!definitionsUsable([&] { ProgressWindow p("vorna$VORNA078"); ... })) return;
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "runtime/report/definition.h"
#include "runtime/window/window.h"

namespace shell {

// Runs `step`; a stored definition it cannot use is said, and false returned.
bool definitionsUsable(const std::function<void()>& step);

// The number of the control `equate` in `window`, built from the stored definition of
// `procedure` ("vorna$VORNA001"); it must be one of `kinds` (empty: any). 0 when `equate`
// is empty: the procedure names none. A definition without it, or with another kind of
// control under its name, throws rt::DefinitionError naming the file and the control.
int requiredControl(const rt::Window& window, const std::string& procedure, const std::string& equate,
                    std::initializer_list<rt::ControlKind> kinds = {});

// The detail band `band` that a report of `procedure` prints its records in: a report
// definition without it throws rt::report::ReportDefinitionError naming the file and the band.
void requiredBand(const rt::report::ReportDef& report, const std::string& procedure, const std::string& band);

}  // namespace shell
