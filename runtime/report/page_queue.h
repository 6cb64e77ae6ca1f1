// The queue of a report's finished pages: one entry per page, in page order, naming the
// file that holds it (the entry's PRINTPREVIEWIMAGE, at most 80 characters). The report fills it; the preview reads it, drops entries and
// deletes page files; the report prints or discards what is left when it closes.
#pragma once

#include <string>
#include <vector>

namespace rt::report {

// The longest page file name a queue entry holds.
inline constexpr size_t kPageNameLength = 80;

class PageQueue {
 public:
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // Page n, counted from 1.
  const std::string& at(size_t n) const { return entries_.at(n - 1); }
  const std::vector<std::string>& entries() const { return entries_; }

  void add(const std::string& pageFile) { entries_.push_back(pageFile); }
  // Takes page n out of the queue; its file stays where it is.
  void remove(size_t n);
  // Takes page n out of the queue and deletes its file.
  void drop(size_t n);
  void clear() { entries_.clear(); }

 private:
  std::vector<std::string> entries_;
};

// A folder of its own for one report's page files, created under the system's temporary
// folder and removed with everything in it when the report closes (or this object goes).
class PageFolder {
 public:
  PageFolder();  // throws std::runtime_error when no folder can be made
  ~PageFolder();
  PageFolder(const PageFolder&) = delete;
  PageFolder& operator=(const PageFolder&) = delete;

  const std::string& path() const { return path_; }
  // The file name for page n, at most kPageNameLength characters.
  std::string pageName(int n) const;
  void remove();

 private:
  std::string path_;
};

}  // namespace rt::report
