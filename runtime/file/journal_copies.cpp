#include "runtime/file/journal_copies.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "runtime/file/copy_aside.h"

namespace rt::files {

namespace {

// SQLite plays a journal back only when its header is there; a zeroed one is finished.
bool journalHasHeader(const std::string& journal) {
  std::ifstream in(journal, std::ios::binary);
  char first = 0;
  return in.get(first) && first != 0;
}

}  // namespace

JournalCopies copyHotJournal(sql::Db& db, const std::string& path) {
  JournalCopies out;
  const std::string journal = path + "-journal";
  struct stat st {};
  if (::stat(journal.c_str(), &st) != 0 || st.st_size == 0) return out;

  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
      !file->pMethods)
    return out;
  // A shared lock keeps every station from playing the journal back while it is copied.
  // Not granted means a station is committing: its journal is alive, not left behind.
  if (file->pMethods->xLock(file, SQLITE_LOCK_SHARED) != SQLITE_OK) return out;
  int writerThere = 0;
  file->pMethods->xCheckReservedLock(file, &writerThere);
  if (!writerThere && journalHasHeader(journal)) {
    out.hotJournal = true;
    int err = 0;
    for (const std::string& original : {path, journal}) {
      std::string copy = copyAside(original, "before-recovery", &err);
      if (copy.empty()) break;
      out.copies.push_back(std::move(copy));
    }
    if (err != 0) {
      for (const std::string& copy : out.copies) ::unlink(copy.c_str());
      out.copies.clear();
      out.refused = err;
    }
  }
  file->pMethods->xUnlock(file, SQLITE_LOCK_NONE);
  return out;
}

}  // namespace rt::files
