// What the area code look-up and the area code file share: the list over the area codes
// in three sort orders ("Area Code", where a number typed on the list locates it and the
// entry acts when not 0; "State" and "City", each with its entry and thumb stops).
#pragma once

#include "shell/browse.h"

namespace cards {

// The list of `procedure` ("vorna$VORNA104") up to its buttons.
shell::BrowseSetup areaCodeList(const char* procedure);

}  // namespace cards
