// The copies the file layer keeps beside a data file: the file and its journal copied
// before a journal was played back ("MAIL.KVD.before-recovery-20261212-1403"), the damaged
// file a repair set aside ("MAIL.KVD.damaged-..."), and the fresh file an interrupted repair
// left ("MAIL.KVD.repairing"). They are the way back after something went wrong, and they
// are as large as the file: each is offered to the user once for removal, and a note beside
// the file ("MAIL.KVD-kept") remembers which were offered.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rt::files {

struct KeptCopy {
  std::string name;  // the file name, in the data file's folder
  std::string kind;  // "before-recovery", "journal before-recovery", "damaged", "repairing"
  uintmax_t bytes = 0;
  int64_t madeAt = 0;  // seconds since the epoch of its last write: the newest is the latest
};

// The copies kept beside the data file at `path`, by kind, the newest of each kind first.
std::vector<KeptCopy> keptCopies(const std::string& path);

// Those not yet offered to the user (not named in the note).
std::vector<KeptCopy> notYetOffered(const std::string& path, const std::vector<KeptCopy>& copies);
// Notes the copies as offered; the note lists only copies that are still there.
void noteOffered(const std::string& path, const std::vector<KeptCopy>& copies);

// Removes the copies; the names of those that could not be removed.
std::vector<std::string> removeCopies(const std::string& path, const std::vector<KeptCopy>& copies);
// All but the newest of each kind.
std::vector<KeptCopy> olderOfEachKind(const std::vector<KeptCopy>& copies);

// "217 MB", "12 KB", "512 bytes".
std::string sizeText(uintmax_t bytes);

}  // namespace rt::files
