/*
 * Copies the current error into one program-wide slot before rolling back, and hands it out either
 * as a copy or by emptying the slot. The lock covers only the slot, not the reading of the error
 * or the rollback.
 */
#include "shell/saved_error.h"

#include <charconv>
#include <mutex>

#include "runtime/file/file_error.h"
#include "runtime/file/transaction.h"

namespace shell {
namespace {

constexpr size_t kSavedTextLimit = 255;

// Program threads take turns, but the lock keeps the set whole for callers outside them.
std::mutex gMutex;
SavedError gSaved;

// from_chars does not skip blanks, so they are passed over first. Text that is empty, not a number
// or out of range leaves 0.
int32_t numberIn(const std::string& text) {
  int32_t n = 0;
  const char* first = text.data();
  while (first != text.data() + text.size() && *first == ' ') ++first;
  std::from_chars(first, text.data() + text.size(), n);
  return n;
}

}  // namespace

void SaveFileError() {
  SavedError e;
  e.SavedErrorCode = rt::errorCode();
  e.text = rt::errorText().substr(0, kSavedTextLimit);
  e.fileSystemCode = numberIn(rt::fileErrorCode());
  e.fileSystemText = rt::fileErrorText().substr(0, kSavedTextLimit);
  {
    std::lock_guard lock(gMutex);
    gSaved = std::move(e);
  }
  if (rt::transactionFile()) rt::rollbackTransaction();
}

SavedError savedError() {
  std::lock_guard lock(gMutex);
  return gSaved;
}

SavedError takeSavedError() {
  std::lock_guard lock(gMutex);
  SavedError e = std::move(gSaved);
  // Moving leaves the codes unchanged, so only this assignment marks the slot as empty.
  gSaved = SavedError{};
  return e;
}

void clearSavedError() { takeSavedError(); }

}  // namespace shell
