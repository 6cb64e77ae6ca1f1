// The write-back of a printed check, shared by every check print: the check is marked
// printed in the file and its drafts-left count taken down, without touching anything
// else another station may have changed since the print read it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/file/data_file.h"
#include "runtime/value/date.h"

namespace checks {

enum class WriteBack {
  Marked,          // "Y" stored (and counted down); a draft's number stored
  AlreadyPrinted,  // the stored check was marked printed meanwhile: left as it is
  Gone,            // the check is no longer in the file
  Failed,          // the file refused the write; nothing changed
};

// Inside one short transaction, the checks at `pointers` as stored: each one whose
// CHE:DONE is not "Y" gets it and, with `countDown`, CHE:X2 counted down from the stored
// value, and is written. One answer per check, in order, and with `stored` each check as
// stored once marked. A commit is paid per batch of checks instead of per check. When the
// transaction cannot begin, a write fails or the commit fails, nothing at all is written
// and every answer is Failed: a check whose mark is not in the file must not print. No
// transaction stays open, whatever the outcome.
std::vector<WriteBack> markPrintedTogether(rt::DataFile& checks, const std::vector<int32_t>& pointers, bool countDown,
                                           std::vector<rt::Record>* stored = nullptr);

// A monthly draft about to print, in the same way: its new check number and date stored,
// its drafts left counted down from the stored value; nothing else of it is touched, so
// what another station changed meanwhile stays. AlreadyPrinted when another station has
// printed it since it was read (`asRead`): its number, date or drafts left are no longer
// those read.
WriteBack numberDraft(rt::DataFile& checks, int32_t pointer, const rt::Record& asRead, const std::string& number,
                      rt::DayNumber date);

}  // namespace checks
