/*
 * Remembers the last file error of each thread and gives out its code and texts. Every setter
 * replaces the whole state, so details of an earlier error do not linger beside a new code. The
 * readers return copies and leave the state as it was.
 */
#include "runtime/file/file_error.h"

#include <array>
#include <utility>

namespace rt {

namespace {

struct ErrorState {
  int code = 0;
  std::string fsCode;
  std::string fsText;
  std::string keyLabel;
};

// Built on a thread's first use, so an error must be read on the thread that set it.
ErrorState& state() {
  thread_local ErrorState s;
  return s;
}

struct CodeText {
  int code;
  std::string_view text;
};

constexpr std::array kTexts{
    CodeText{kFileNotFound, "File Not Found"},
    CodeText{kFileLocked, "File Is Already Locked"},
    CodeText{kRecordNotAvailable, "Record Not Available"},
    CodeText{kFileNotOpen, "File Not Open"},
    CodeText{kDuplicateKey, "Creates Duplicate Key"},
    CodeText{kKeyFileMustBeRebuilt, "Key File Must Be Rebuilt"},
    CodeText{kInvalidRecordDeclaration, "Invalid Record Declaration"},
    CodeText{kUnableToLogTransaction, "Unable To Log Transaction"},
    CodeText{kFileAlreadyOpen, "File Already Open"},
    CodeText{kLogoutAlreadyActive, "LOGOUT Already Active"},
    CodeText{kRecordChangedByAnotherStation, "Record Changed By Another Station"},
    CodeText{kFileSystemError, "File System Error"},
    CodeText{kLogoutNotActive, "LOGOUT Not Active"},
    CodeText{kInvalidFilter, "Invalid Filter Expression"},
};

}  // namespace

// The view refers to string literals and stays valid for the whole run. Code 0 gives an empty
// text, a code outside the table "Unknown Error".
std::string_view errorTextOf(int code) {
  for (const CodeText& t : kTexts)
    if (t.code == code) return t.text;
  return code == 0 ? std::string_view{} : std::string_view{"Unknown Error"};
}

int errorCode() { return state().code; }
std::string errorText() { return std::string(errorTextOf(state().code)); }
std::string fileErrorCode() { return state().fsCode; }
std::string fileErrorText() { return state().fsText; }
std::string duplicateKeyLabel() { return state().keyLabel; }

void clearError() { state() = ErrorState{}; }

void setError(int code) {
  state() = ErrorState{};
  state().code = code;
}

// The code is fixed here; the caller's code and text are kept as separate details.
void setFileSystemError(std::string code, std::string text) {
  state() = ErrorState{kFileSystemError, std::move(code), std::move(text), {}};
}

void setDuplicateKeyError(std::string_view keyLabel) {
  // The initialisers follow the member order, so the label must stay fourth.
  state() = ErrorState{kDuplicateKey, {}, {}, std::string(keyLabel)};
}

}  // namespace rt
