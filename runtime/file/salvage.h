// The repair of a file whose records themselves are damaged, beyond what rebuilding its
// keys can mend: every record that can still be read, on any page of the file, goes with
// its pointer, change counter, memos and blobs into a fresh file of the same layout, and the fresh file
// then takes the damaged one's place in one transaction of the damaged file, so that a
// station that dies meanwhile leaves either the old file (its journal brings it back) or
// the complete fresh one. The damaged file is kept beside it under a name that says so.
#pragma once

#include <string>

#include "runtime/file/data_file.h"

namespace rt::files {

// Salvages the file at `path`, waiting up to waitMs for other stations to let go of it,
// and counts what it kept and lost into `out`. False with the thread's error set (32 when
// another station held the file throughout); the file is then as it was.
bool salvage(const std::string& path, const Layout& layout, int waitMs, RepairReport& out);

// Does the file at `path`, which SQLite cannot take for a database (its header is gone),
// still hold records of this layout, or its note of the layout, on its other pages?
bool holdsRecordsOf(const std::string& path, const Layout& layout);

}  // namespace rt::files
