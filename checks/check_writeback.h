// The write-back of a printed check, shared by every check print: the check is marked
// printed in the file and its drafts-left count taken down, without touching anything
// else another station may have changed since the print read it.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/file/data_file.h"
#include "runtime/value/date.h"

namespace checks {

enum class WriteBack {
  Marked,          // "Y" stored (and counted down); a draft's number stored
  AlreadyPrinted,  // the stored check was marked printed meanwhile: left as it is
  Gone,            // the check is no longer in the file
  Failed,          // the file refused the write; nothing changed
};

// Inside one short transaction: reads the check at `pointer` as stored, and when its
// CHE:DONE is not "Y" sets it and, with `countDown`, counts CHE:X2 down from the stored
// value; writes it. The record buffer then holds the check as stored. No transaction
// stays open, whatever the outcome.
WriteBack markPrinted(rt::DataFile& checks, int32_t pointer, bool countDown);

// A monthly draft about to print, in the same way: its new check number and date stored,
// its drafts left counted down from the stored value; nothing else of it is touched, so
// what another station changed meanwhile stays. AlreadyPrinted when another station has
// printed it since it was read (`asRead`): its number, date or drafts left are no longer
// those read.
WriteBack numberDraft(rt::DataFile& checks, int32_t pointer, const rt::Record& asRead, const std::string& number,
                      rt::DayNumber date);

}  // namespace checks
