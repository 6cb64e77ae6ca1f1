/*
 * Finds the copies beside a data file by the patterns of their names and keeps a note of those
 * already offered to the user. keptCopies scans the folder anew on each call and sorts by kind and
 * age, an order that olderOfEachKind relies on. notYetOffered filters such a list through the
 * note, while noteOffered merges the noted names with the new ones and keeps those that a fresh
 * scan still finds. removeCopies deletes files without touching the note.
 */
#include "runtime/file/kept_copies.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <set>

namespace rt::files {

namespace {

namespace fs = std::filesystem;

struct Pattern {
  std::string start;
  const char* kind;
  bool whole;  // the name is the whole pattern, not its start
};

// In the order the user is told of them.
std::vector<Pattern> patterns(const std::string& file) {
  return {{file + ".before-recovery-", "before-recovery", false},
          {file + "-journal.before-recovery-", "journal before-recovery", false},
          {file + ".damaged-", "damaged", false},
          {file + ".repairing", "repairing", true},
          {file + ".repairing-journal", "repairing", true}};
}

fs::path folderOf(const std::string& path) {
  const fs::path folder = fs::path(path).parent_path();
  // A bare file name has no parent path, and the directory iterator needs a folder to open.
  return folder.empty() ? fs::path(".") : folder;
}

std::string notePath(const std::string& path) { return path + "-kept"; }

std::set<std::string> noted(const std::string& path) {
  std::set<std::string> names;
  // A note that is missing or cannot be opened yields no lines, so nothing counts as offered yet.
  std::ifstream in(notePath(path));
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) names.insert(line);
  return names;
}

}  // namespace

std::vector<KeptCopy> keptCopies(const std::string& path) {
  const std::vector<Pattern> kinds = patterns(fs::path(path).filename().string());
  std::vector<std::pair<size_t, KeptCopy>> found;
  std::error_code ec;
  const fs::path folder = folderOf(path);
  // With ec given, a folder that cannot be opened yields no entries instead of an exception.
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    for (size_t k = 0; k < kinds.size(); ++k) {
      const Pattern& p = kinds[k];
      // A name that is only the start, with nothing after it, does not match.
      const bool match = p.whole ? name == p.start : name.size() > p.start.size() && name.rfind(p.start, 0) == 0;
      struct stat st {};
      // A copy that vanished after it was listed fails stat here and is passed over.
      if (!match || ::stat(e.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      found.emplace_back(k, KeptCopy{name, p.kind, static_cast<uintmax_t>(st.st_size), st.st_mtime});
      break;
    }
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    // Later times go first, so the newest copy leads its pattern.
    if (a.second.madeAt != b.second.madeAt) return a.second.madeAt > b.second.madeAt;
    return a.second.name > b.second.name;  // the stamp, then the counter of a name taken
  });
  std::vector<KeptCopy> copies;
  for (auto& [kind, copy] : found) copies.push_back(std::move(copy));
  return copies;
}

std::vector<KeptCopy> notYetOffered(const std::string& path, const std::vector<KeptCopy>& copies) {
  const std::set<std::string> offered = noted(path);
  std::vector<KeptCopy> left;
  for (const KeptCopy& c : copies)
    if (!offered.count(c.name)) left.push_back(c);
  return left;
}

void noteOffered(const std::string& path, const std::vector<KeptCopy>& copies) {
  std::set<std::string> names = noted(path);
  for (const KeptCopy& c : copies) names.insert(c.name);
  std::set<std::string> there;
  for (const KeptCopy& c : keptCopies(path))
    if (names.count(c.name)) there.insert(c.name);
  std::error_code ec;
  // With no offered copy left the note is removed rather than kept empty.
  if (there.empty()) {
    fs::remove(notePath(path), ec);
    return;
  }
  // Best effort: a folder that cannot be written offers its copies again at the next start.
  std::ofstream out(notePath(path), std::ios::trunc);
  for (const std::string& name : there) out << name << "\n";
}

std::vector<std::string> removeCopies(const std::string& path, const std::vector<KeptCopy>& copies) {
  std::vector<std::string> failed;
  const fs::path folder = folderOf(path);
  for (const KeptCopy& c : copies) {
    std::error_code ec;
    // remove also returns false for a file that is already gone, but without an error, and that
    // does not count as failed.
    if (!fs::remove(folder / c.name, ec) && ec) failed.push_back(c.name);
  }
  return failed;
}

std::vector<KeptCopy> olderOfEachKind(const std::vector<KeptCopy>& copies) {
  std::vector<KeptCopy> older;
  std::set<std::string> seen;
  for (const KeptCopy& c : copies)  // the newest of a kind comes first
    if (!seen.insert(c.kind).second) older.push_back(c);
  return older;
}

std::string sizeText(uintmax_t bytes) {
  constexpr std::array<const char*, 4> kUnits{"KB", "MB", "GB", "TB"};
  if (bytes < 1024) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  uintmax_t unit = 1024;
  size_t u = 0;
  // The last unit is TB, however large the number gets.
  while (u + 1 < kUnits.size() && bytes >= unit * 1024) {
    unit *= 1024;
    ++u;
  }
  // Half a unit is added to round to the nearest: 1536 bytes give (1536 + 512) / 1024 = 2 KB.
  return std::to_string((bytes + unit / 2) / unit) + " " + kUnits[u];
}

}  // namespace rt::files
