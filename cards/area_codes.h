// What the area code look-up and the area code file share: their three sort orders and
// the columns of their lists.
#pragma once

#include "shell/browse.h"

namespace cards {

// "Area Code" (a number typed on the list locates it; its entry acts when not 0), "State"
// and "City" (each with its entry and thumb stops).
std::vector<shell::SortOrder> areaCodeOrders();
std::vector<shell::Column> areaCodeColumns();

}  // namespace cards
