#include "shell/open_data_file.h"

#include "runtime/file/file_error.h"
#include "runtime/window/program.h"
#include "shell/file_use.h"
#include "shell/warnings.h"

namespace shell {

void OpenDataFile(rt::DataFile& file, uint8_t accessMode, bool createWhenMissing, bool shared) {
  installFileEndings();
  const uint8_t mode = shared ? static_cast<uint8_t>(rt::kReadWriteDenyNone) : accessMode;
  const std::string name = file.name();

  bool ok = file.open(mode);
  if (!ok && rt::errorCode() == rt::kFileLocked) {
    file.send("Recover=10");  // its answer does not matter: the open is tried once more
    ok = file.open(mode);
  }
  if (ok || rt::errorCode() == rt::kFileAlreadyOpen) {
    noteOpened(file);
    return;
  }

  switch (rt::errorCode()) {
    case rt::kFileNotFound:
      if (!createWhenMissing || !file.create()) ShowWarningWithText(4, name);  // ends the program
      if (!file.open(mode)) ShowWarningWithText(5, name);                      // ends the program
      noteOpened(file);
      return;
    case rt::kInvalidRecordDeclaration:
      ShowWarningWithText(1, name);  // ends the program
      return;
    case rt::kKeyFileMustBeRebuilt:
      ShowWarningWithText(2, name);  // No ends the program
      if (!file.build()) ShowWarningWithText(3, name);  // ends the program
      if (file.open(mode)) {
        noteOpened(file);
        return;
      }
      break;
    default:
      break;
  }
  if (ShowWarningWithText(30, name) != 0) rt::halt(0, "Disk Error");
}

}  // namespace shell
