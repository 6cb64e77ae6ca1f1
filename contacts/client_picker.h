// The client picker's particulars, for the benchmark that measures it beside SQLite.
#pragma once

#include "shell/browse.h"

namespace contacts {

shell::BrowseSetup clientPickerSetup();

}  // namespace contacts
