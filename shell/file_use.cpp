/*
 * Keeps the counters and the opening order in thread-local storage, so threads share neither and
 * no lock is needed. A procedure's list goes through useFile() on the way in and releaseFile() on
 * the way out. What is still open at a thread's end falls to closeOpenFiles(), which walks the
 * order backwards.
 */
#include "shell/file_use.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "runtime/file/thread_files.h"
#include "runtime/file/transaction.h"
#include "runtime/window/program.h"
#include "shell/open_data_file.h"
#include "shell/records/plf.h"
#include "shell/records/tagfile.h"

namespace shell {
namespace {

struct ThreadUse {
  std::map<const rt::Layout*, int32_t> counters;
  std::vector<rt::DataFile*> openOrder;  // first opened first
};

ThreadUse& mine() {
  thread_local ThreadUse use;
  return use;
}

}  // namespace

rt::DataFile& dataFile(const rt::Layout& layout) { return rt::threadFile(layout); }

int32_t useCount(const rt::Layout& layout) {
  auto& c = mine().counters;
  auto it = c.find(&layout);
  return it == c.end() ? 0 : it->second;
}

OpenFlags openFlagsOf(const rt::Layout& layout) {
  if (&layout == &rec::PLF) return OpenFlags{rt::kReadWriteDenyNone, false, true};
  if (&layout == &rec::TagFile_) return OpenFlags{rec::TagFileAccessMode, true, false};
  return OpenFlags{};
}

void useFile(const rt::Layout& layout) {
  int32_t& n = mine().counters[&layout];
  if (n == 0) {
    const OpenFlags f = openFlagsOf(layout);
    OpenDataFile(dataFile(layout), f.accessMode, f.createWhenMissing, f.shared);
  }
  // Counted only after the opening, so one that throws leaves the count at 0 and the next use
  // tries again.
  ++n;
}

void releaseFile(const rt::Layout& layout) {
  auto& c = mine().counters;
  auto it = c.find(&layout);
  if (it == c.end() || it->second <= 0) return;  // never below 0: a count that was never made
  if (--it->second > 0) return;
  rt::DataFile& f = dataFile(layout);
  f.close();
  std::erase(mine().openOrder, &f);
}

ProcedureFiles::~ProcedureFiles() { close(); }

// opened_ advances after each successful use: if the third file throws, close() releases just the
// first two. A second call without a close() between counts nothing twice.
void ProcedureFiles::open() {
  while (opened_ < files_.size()) {
    useFile(*files_[opened_]);
    ++opened_;
  }
}

void ProcedureFiles::close() {
  for (size_t i = 0; i < opened_; ++i) releaseFile(*files_[i]);
  opened_ = 0;
}

void noteOpened(rt::DataFile& file) {
  auto& order = mine().openOrder;
  if (std::find(order.begin(), order.end(), &file) == order.end()) order.push_back(&file);
}

void closeOpenFiles() {
  // The commit comes first, while the files it concerns are still open.
  if (rt::transactionFile()) rt::commitTransaction();
  auto& use = mine();
  for (auto it = use.openOrder.rbegin(); it != use.openOrder.rend(); ++it) (*it)->close();
  use.openOrder.clear();
  use.counters.clear();
  rt::closeThreadFiles();  // files opened without the counters
}

void installFileEndings() {
  static std::once_flag once;
  std::call_once(once, [] {
    rt::onThreadEnd(closeOpenFiles);
    rt::onProgramEnd(closeOpenFiles);
  });
}

}  // namespace shell
