/*
 * Gives each thread its own DataFile per Layout, made on first request and found again by the
 * layout's address, so a caller must pass the same Layout object each time.
 */
#include "runtime/file/thread_files.h"

#include <map>
#include <memory>

#include "runtime/file/transaction.h"

namespace rt {

namespace {

struct ThreadFiles {
  std::map<const Layout*, std::unique_ptr<DataFile>> files;

  ~ThreadFiles() {
    // Commits first, while the file is still open.
    if (transactionFile()) commitTransaction();
    for (auto& [layout, file] : files) file->close();
  }
};

ThreadFiles& mine() {
  thread_local ThreadFiles t;
  return t;
}

}  // namespace

DataFile& threadFile(const Layout& layout) {
  auto& slot = mine().files[&layout];
  if (!slot) slot = std::make_unique<DataFile>(layout);
  return *slot;
}

void closeThreadFiles() {
  if (transactionFile()) commitTransaction();
  for (auto& [layout, file] : mine().files) file->close();
}

}  // namespace rt
