// The particulars of the reference lists that do the most reading, for whoever runs them as
// the program does (the benchmarks): the zip look-up, the help list and the web bookmarks.
#pragma once

#include "shell/browse.h"

namespace cards {

shell::BrowseSetup zipLookupSetup();
shell::BrowseSetup helpListSetup();
shell::BrowseSetup webListSetup();

}  // namespace cards
