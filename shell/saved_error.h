// The saved error: the error of a failed file operation kept for the next warning, so
// that it is reported even after the operation's transaction was rolled back. One set for
// the whole program, shared by every thread.
#pragma once

#include <cstdint>
#include <string>

namespace shell {

struct SavedError {
  int32_t SavedErrorCode = 0;  // 0: nothing saved
  std::string text;            // at most 255 characters
  int32_t fileSystemCode = 0;
  std::string fileSystemText;  // at most 255 characters
};

// Keeps the current error (code, text, file-system code and text), then rolls back this
// thread's open transaction.
void SaveFileError();
SavedError savedError();
// The saved error, which is cleared: a saved error is reported once.
SavedError takeSavedError();
void clearSavedError();

}  // namespace shell
