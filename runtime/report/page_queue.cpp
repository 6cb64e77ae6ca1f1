/*
 * Edits a 1-based list of page files, ignoring numbers outside it, and makes the temporary folder
 * that page names point into.
 */
#include "runtime/report/page_queue.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

namespace rt::report {
namespace {

// A page name is the folder, "/p", five digits and ".zpg"; the folder must leave room.
constexpr size_t kFolderRoom = kPageNameLength - 16;

std::string temporaryBase() {
  std::error_code ec;
  std::string base = std::filesystem::temp_directory_path(ec).string();
  // A base of 52 characters, the 15 of the folder pattern and the 11 of a page name make 78,
  // within kPageNameLength.
  if (ec || base.empty() || base.size() > kFolderRoom - 12) base = "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base;
}

}  // namespace

void PageQueue::remove(size_t n) {
  if (n == 0 || n > entries_.size()) return;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(n - 1));
}

void PageQueue::drop(size_t n) {
  if (n == 0 || n > entries_.size()) return;
  std::error_code ec;
  // The file goes first, while the entry still holds its name; the entry goes even if deletion
  // fails.
  std::filesystem::remove(entries_[n - 1], ec);
  remove(n);
}

PageFolder::PageFolder() {
  std::string pattern = temporaryBase() + "/zrpages-XXXXXX";
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for the report's pages");
  path_ = pattern;
}

PageFolder::~PageFolder() { remove(); }

std::string PageFolder::pageName(int n) const {
  char name[16];
  std::snprintf(name, sizeof name, "/p%05d.zpg", n);
  return path_ + name;
}

void PageFolder::remove() {
  // Empty after the first call, so the destructor may follow an explicit remove().
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
  path_.clear();
}

}  // namespace rt::report
