// The title a report goes by where the user meets it outside the program: the print
// queue's job name and the title of its PDF.
#pragma once

#include <string>
#include <string_view>

namespace shell {

// The title of the report stored under `procedure` ("vorna$VORNA024" or "VORNA024");
// "Report" for one the program does not know, never the procedure's name.
std::string reportTitle(std::string_view procedure);

}  // namespace shell
