/*
 * Keeps damage marks in two places: a map for this run, under a mutex, and a note file beside the
 * data file that outlasts it. mark() writes both, seen() asks the map before the note, and clear()
 * removes both.
 */
#include "runtime/file/damage.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

namespace rt::damage {

namespace {

std::mutex guard;
std::map<std::string, Seen>& thisRun() {
  static std::map<std::string, Seen> files;
  return files;
}

std::string notePath(const std::string& path) { return path + "-damaged"; }

}  // namespace

bool isDamage(int rc) {
  // The low byte is the primary code: SQLITE_IOERR_READ is 266, and 266 & 0xff gives 10,
  // SQLITE_IOERR. Other I/O errors, such as a failed write, do not count as damage.
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return true;
    case SQLITE_IOERR: return rc == SQLITE_IOERR_READ || rc == SQLITE_IOERR_SHORT_READ;
    default: return false;
  }
}

void mark(const std::string& path, int rc, const std::string& text) {
  {
    std::lock_guard<std::mutex> lock(guard);
    // The first report stands; later ones for the same path change neither the map nor the note.
    if (!thisRun().emplace(path, Seen{rc, text}).second) return;
  }
  // Best effort: a folder that cannot be written keeps the mark for this run only.
  std::ofstream(notePath(path), std::ios::trunc) << rc << "\n" << text << "\n";
}

std::optional<Seen> seen(const std::string& path) {
  {
    std::lock_guard<std::mutex> lock(guard);
    auto it = thisRun().find(path);
    if (it != thisRun().end()) return it->second;
  }
  std::ifstream note(notePath(path));
  if (!note) return std::nullopt;
  Seen s;
  note >> s.rc;
  // Skips the line break after the number, or getline() would return an empty text.
  note.ignore(1);
  std::getline(note, s.text);
  // An empty or unreadable note still counts as damage, with a general code and text filled in.
  if (s.rc == 0) s.rc = SQLITE_CORRUPT;
  if (s.text.empty()) s.text = sqlite3_errstr(s.rc);
  return s;
}

bool markedInThisRun(const std::string& path) {
  std::lock_guard<std::mutex> lock(guard);
  return thisRun().count(path) != 0;
}

void clear(const std::string& path) {
  {
    std::lock_guard<std::mutex> lock(guard);
    thisRun().erase(path);
  }
  // The error code overload keeps a failed removal from throwing.
  std::error_code ec;
  std::filesystem::remove(notePath(path), ec);
}

std::string damagedText(const std::string& path, const Seen& seen) {
  return std::filesystem::path(path).filename().string() + " is damaged and must be repaired: " + seen.text;
}

}  // namespace rt::damage
