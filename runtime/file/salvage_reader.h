// What a repair reads of a damaged file (a private copy, so nothing else changes it): its
// rows through the table, the pointers its keys still hold, and which of the pointers it
// ever gave out were lost with a damaged page rather than deleted long before.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "runtime/file/data_file.h"
#include "runtime/file/sqlite_db.h"

namespace rt::files {

struct SalvageRow {
  int64_t id = 0, ver = 0;
  std::string image;
  std::vector<std::string> extras;  // memos, then blobs
  bool partly = false;
};

class SalvageReader {
 public:
  using Take = std::function<int(SalvageRow&)>;
  SalvageReader(sql::Db& db, const Layout& layout) : db_(db), layout_(layout) {}

  // Hands every row the table still reaches to `take`, each once, stepping over the parts
  // that cannot be read. A damaged tree may give rows out of order: each time the scan
  // starts again past damage it starts strictly further on, so it ends whatever the order.
  int scan(const Take& take);

  // Rows the table scan stepped over but the keys still point at, each read on its own.
  int readKeyed(const Take& take);

  // Of the pointers 1 to the highest ever given that nothing has reached so far: rows a
  // direct look still finds are handed to `take`; those whose place in the file cannot
  // be read join the pointers met, as records the file held and lost. Pointers whose place
  // reads sound and empty were deleted before the damage and count nowhere.
  int probeTheRest(const Take& take);

  // Every pointer of a record the file held that the reading has met, read or not.
  const std::unordered_set<int64_t>& met() const { return met_; }
  // The highest pointer the file ever gave out, when it can be read; else 0.
  int64_t highestPointer();

  // One record read part by part, so that a memo that cannot be read costs only itself.
  std::optional<SalvageRow> readOne(int64_t id);

 private:
  int hand(SalvageRow& row, const Take& take);
  int nextId(int64_t after, int64_t* id);
  int64_t resumePoint(int64_t start, int64_t highest, const std::deque<int64_t>& recent);
  int firstReachableAfter(int64_t after, int64_t* id);
  int probeRange(int64_t lo, int64_t hi, const Take& take);
  SalvageRow rowOf(const sql::Stmt& s) const;

  sql::Db& db_;
  const Layout& layout_;
  std::unordered_set<int64_t> met_;
  std::unordered_set<int64_t> handed_;
};

}  // namespace rt::files
