/*
 * Remembers, for this process only, the schema state in which each pair of file path and layout
 * last passed its check. One mutex guards the map; the counter of checks is atomic and stands
 * apart from it.
 */
#include "runtime/file/checked_files.h"

#include <atomic>
#include <map>
#include <mutex>
#include <utility>

namespace rt::files {

namespace {

std::mutex guard;
std::atomic<int64_t> checks{0};

std::map<std::pair<std::string, const Layout*>, SchemaState>& checked() {
  static std::map<std::pair<std::string, const Layout*>, SchemaState> m;
  return m;
}

}  // namespace

bool checkedAs(const std::string& path, const Layout& layout, const SchemaState& state) {
  std::lock_guard<std::mutex> lock(guard);
  // Layouts are told apart by address, so an equal layout at another address counts as unchecked.
  auto it = checked().find({path, &layout});
  return it != checked().end() && it->second == state;
}

void noteChecked(const std::string& path, const Layout& layout, const SchemaState& state) {
  std::lock_guard<std::mutex> lock(guard);
  checked()[{path, &layout}] = state;
}

void forgetChecked(const std::string& path) {
  std::lock_guard<std::mutex> lock(guard);
  auto& m = checked();
  // Starts at the path's lowest possible entry and erases onward, which drops the file's entries
  // for all layouts.
  for (auto it = m.lower_bound({path, nullptr}); it != m.end() && it->first.first == path;) it = m.erase(it);
}

void forgetAllChecked() {
  std::lock_guard<std::mutex> lock(guard);
  checked().clear();
}

int64_t schemaChecks() { return checks.load(std::memory_order_relaxed); }
void countSchemaCheck() { checks.fetch_add(1, std::memory_order_relaxed); }

}  // namespace rt::files
