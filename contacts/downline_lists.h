// The setups of the levels browse and of the up-line list, for the benchmarks that
// measure them.
#pragma once

#include "shell/browse.h"

namespace contacts {

shell::BrowseSetup levelsBrowseSetup();
shell::BrowseSetup uplineListSetup();

}  // namespace contacts
