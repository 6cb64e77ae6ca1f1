// The up-line of a member: his sponsor, the sponsor's sponsor and so on. A record is the
// sponsor of another when its id (MAI:IDNUMBER) equals that record's sponsor id
// (MAI:SPONSORID) blank-padded to the id's width, case ignored; a blank sponsor id names
// nobody. Since a sponsor id is shorter than an id, a member whose id uses more of its
// characters can never be found as a sponsor.
#pragma once

#include <functional>

#include "runtime/file/data_file.h"

namespace contacts {

// Walks up from the record in the names file's buffer: at most `passes` times, the
// sponsor of the record in the buffer is read into the buffer (and made current) and
// handed to `step` with the pass number, from 1. The walk ends at a blank sponsor id, at
// one that no record has, when `step` answers false, or at a read that fails otherwise,
// which shows warning 35. A chain that loops back on itself is walked `passes` times.
void walkUpline(rt::DataFile& mail, int passes, const std::function<bool(int pass)>& step);
// Writes the record in the buffer back directly, without change detection; a failure
// shows warning 31. False when it failed.
bool writeBack(rt::DataFile& mail);

// "Search Upline": marks the up-line of the member highlighted in the names list, up to
// the twelfth generation, with "X" in MAI:FROMWHAT, writing each record back directly.
// Marks of earlier searches stay. Without a highlighted member (or when he has since been
// deleted) a message asks for one and nothing is marked; a failed write shows warning 31
// and ends the walk. Afterwards the buffer holds the member the search started from.
void searchUpline();

}  // namespace contacts
