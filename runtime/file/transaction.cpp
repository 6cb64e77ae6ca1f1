#include "runtime/file/transaction.h"

#include "runtime/file/data_file_impl.h"
#include "runtime/file/file_error.h"

namespace rt {

namespace {

thread_local DataFile* active = nullptr;

bool end(bool commit) {
  if (!active) {
    setError(kLogoutNotActive);
    return false;
  }
  DataFile* file = active;
  active = nullptr;
  DataFile::Impl& d = file->impl();
  bool ok = commit ? d.release(DataFile::Impl::kLogout) : d.finish(false);
  if (ok) clearError();
  return ok;
}

}  // namespace

bool beginTransaction(DataFile& file, int waitSeconds) {
  if (active) {
    setError(kLogoutAlreadyActive);
    return false;
  }
  if (!file.isOpen()) {
    setError(kUnableToLogTransaction);
    return false;
  }
  DataFile::Impl& d = file.impl();
  if (d.readOnly) {
    setError(kUnableToLogTransaction);
    return false;
  }
  // A file seen damaged says so (90), as its writes do.
  if (d.refuseWrite()) return false;
  if (!d.hold(DataFile::Impl::kLogout, "BEGIN IMMEDIATE", (waitSeconds < 0 ? 0 : waitSeconds) * 1000)) {
    if (errorCode() != kFileLocked) setError(kUnableToLogTransaction);
    return false;
  }
  active = &file;
  clearError();
  return true;
}

bool commitTransaction() { return end(true); }
bool rollbackTransaction() { return end(false); }
DataFile* transactionFile() { return active; }

void transactionFileClosing(DataFile& file) {
  // Ending a thread's work with a transaction open keeps what it wrote, as the program's
  // end does.
  if (active == &file) end(true);
}

}  // namespace rt
