// Opening a data file: the one routine that opens a file, creates a missing one, rebuilds
// damaged keys on request and ends the program when a file cannot be used.
#pragma once

#include <cstdint>

#include "runtime/file/data_file.h"

namespace shell {

// Opens `file` with mode 0x42 when `shared` is non-zero, else with `accessMode`. On return
// the file is open; every failure that leaves it unusable ends the program here.
void OpenDataFile(rt::DataFile& file, uint8_t accessMode, bool createWhenMissing, bool shared);

}  // namespace shell
