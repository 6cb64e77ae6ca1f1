#include "runtime/file/journal_copies.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

NotAJournal notAJournal(const std::string& path) {
  const std::string journal = path + "-journal";
  struct stat st {};
  if (::lstat(journal.c_str(), &st) != 0) return {};
  if (S_ISLNK(st.st_mode) && ::stat(journal.c_str(), &st) != 0) return {"a link to nothing", EEXIST};
  if (S_ISREG(st.st_mode)) return {};
  if (S_ISDIR(st.st_mode)) return {"a folder", EISDIR};
  if (S_ISFIFO(st.st_mode)) return {"a named pipe", EEXIST};
  if (S_ISSOCK(st.st_mode)) return {"a socket", EEXIST};
  return {"a device", EEXIST};
}

bool journalWaiting(const std::string& path) {
  const std::string journal = path + "-journal";
  struct stat st {};
  return ::stat(journal.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && journalHasHeader(journal);
}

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
