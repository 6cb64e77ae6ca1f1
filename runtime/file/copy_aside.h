// Copies of a data file (or its journal) kept beside it before something that cannot be
// undone happens to it, under a name that says what they are and when they were made:
// "MAIL.KVD.before-recovery-20261212-1403".
#pragma once

#include <string>

namespace rt::files {

// Copies `path` to "<path>.<why>-<date>-<time>" (a counter is added when that name is
// taken), written through to the disk. The new name; "" when the copy could not be
// made, with the system's errno in *err.
std::string copyAside(const std::string& path, const std::string& why, int* err);

// The stamp of such a name for the current date and time ("20261212-1403").
std::string stampNow();

}  // namespace rt::files
