// Transactions: at most one per program thread, over one file. Other stations wait for
// it (or give up after their own wait); a station that dies inside one leaves the file as
// it was before the transaction began.
#pragma once

#include "runtime/file/data_file.h"

namespace rt {

// Begins a transaction over `file`, waiting up to `waitSeconds` for other stations'
// writes to finish. Errors: 56 one is already open in this thread, 32 the file stayed
// locked by another station, 48 the transaction could not be started otherwise.
bool beginTransaction(DataFile& file, int waitSeconds = 2);
// 91 when none is open. A commit that fails is rolled back.
bool commitTransaction();
bool rollbackTransaction();
// The file of this thread's open transaction, or nullptr.
DataFile* transactionFile();

}  // namespace rt
