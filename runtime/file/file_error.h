// The runtime's error state for file operations: one per program thread, set by every
// operation (0 on success) and read by the program after it.
#pragma once

#include <string>
#include <string_view>

namespace rt {

enum ErrorCode : int {
  kNoError = 0,
  kFileNotFound = 2,
  kFileLocked = 32,
  kRecordNotAvailable = 33,
  kFileNotOpen = 37,
  kDuplicateKey = 40,
  kKeyFileMustBeRebuilt = 46,
  kInvalidRecordDeclaration = 47,
  kUnableToLogTransaction = 48,
  kFileAlreadyOpen = 52,
  kLogoutAlreadyActive = 56,
  kRecordChangedByAnotherStation = 89,
  kFileSystemError = 90,
  kLogoutNotActive = 91,
  kInvalidFilter = 801,
};

// The standard text of an error code ("Record Not Available"); "" for 0.
std::string_view errorTextOf(int code);

// The last file operation's outcome in this thread.
int errorCode();
std::string errorText();
// For error 90: the file system's own code (text that reads as a number: errno or the
// SQLite result code) and its text; empty otherwise.
std::string fileErrorCode();
std::string fileErrorText();
// For error 40: the label of the unique key that the record would duplicate.
std::string duplicateKeyLabel();

// Setters for the file layer (and for code that reports a file error it found itself).
void clearError();
void setError(int code);
void setFileSystemError(std::string code, std::string text);
void setDuplicateKeyError(std::string_view keyLabel);

}  // namespace rt
