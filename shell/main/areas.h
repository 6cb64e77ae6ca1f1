// The areas of the program (contacts, checks, invoices, cards) put their procedures into
// the table of procedures before the program starts.
#pragma once

namespace zandrel {

void registerAreas();

}  // namespace zandrel
