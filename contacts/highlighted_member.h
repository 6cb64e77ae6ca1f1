// The member highlighted in the names list, for the downline panel's "Search Upline",
// which may run in another program thread than the list: the list publishes the record
// pointer of its highlighted row whenever the highlight or the rows change, and 0 while it
// is empty or closed. Threads run program code one at a time, under the runtime's baton,
// so the value needs no lock.
#pragma once

#include <cstdint>

namespace contacts {

void publishHighlightedMember(int32_t pointer);
// The pointer of the member highlighted in the names list; 0 when none is.
int32_t highlightedMember();

}  // namespace contacts
