// A journal left beside a data file is played back by the first connection that reads
// the file. When the journal is the file's own (a station died in a transaction), that
// restores the file; when it belongs to another copy of the file (a folder restored from
// a backup, or copied while a station was writing), the playback writes that copy's
// pages over this file and damages it. So before such a journal is played back, the file
// and the journal are copied aside, and the copies are the way back.
#pragma once

#include <string>
#include <vector>

#include "runtime/file/sqlite_db.h"

namespace rt::files {

struct JournalCopies {
  bool hotJournal = false;          // a journal waited to be played back
  std::vector<std::string> copies;  // the file's copy, then the journal's
  int refused = 0;                  // errno when the copies could not be made
};

// What stands where a file's journal belongs when it is no file: SQLite would take a
// folder there for a journal it cannot read, and the file for damaged.
struct NotAJournal {
  std::string what;  // "a folder", "a named pipe", ...; "" when the place is free or holds a file
  int err = 0;       // the system's code for it: EISDIR for a folder, EEXIST for the rest
};
NotAJournal notAJournal(const std::string& path);

// Whether a journal that SQLite would play back still lies beside `path` (after an
// opening that failed: then it was not played back, and the file is as it was).
bool journalWaiting(const std::string& path);

// Call on a connection just opened on `path`, before anything reads the file. Looks for
// a journal that SQLite would play back and copies it and the file aside. Costs one
// look for the journal when there is none.
JournalCopies copyHotJournal(sql::Db& db, const std::string& path);

}  // namespace rt::files
