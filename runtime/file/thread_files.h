// Each program thread has its own instance of every data file: open state, record buffer
// and position. The instance lives until the thread ends, across opens and closes; the
// end of the thread closes what it still holds open.
#pragma once

#include "runtime/file/data_file.h"

namespace rt {

DataFile& threadFile(const Layout& layout);

// Closes every file of this thread (committing an open transaction); the instances and
// their record buffers stay.
void closeThreadFiles();

}  // namespace rt
