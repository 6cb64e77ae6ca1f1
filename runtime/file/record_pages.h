// What the pages of a damaged data file hold of its records, read page by page whatever
// the tree above them says (file_pages.h): every whole row of the records table on a leaf
// page, the pointers the keys' pages still name, and what the file wrote down about itself
// (its layout, how many records it held, the highest pointer it gave out). The layout is
// the program's own, so none of it needs the file's first page: a row of the records table
// is told from every other row by its columns (no pointer of its own, a change counter, an
// image of the layout's size, a value for each memo, blob and key).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/file/file_pages.h"
#include "runtime/value/layout.h"

namespace rt::files {

struct SalvageRow {
  int64_t id = 0, ver = 0;
  std::string image;
  std::vector<std::string> extras;  // memos, then blobs
  bool partly = false;              // a memo or blob could not be read and is empty
};

class RecordPages {
 public:
  RecordPages(const pages::File& file, const Layout& layout) : file_(file), layout_(layout) {}

  // Reads every page. Where one pointer is found more than once, the copy of the highest
  // change counter is the record (a page left over by a move may still hold an older one).
  // A page the freelist names is read too (a page exchanged for a free one lands there),
  // but a copy of a record on it counts only for a pointer that no other page holds and
  // that a key on a page in use still names: a free page may hold what a transaction that
  // was rolled back wrote, or records deleted before the file zeroed what it freed.
  void survey();
  // Stops the survey at the first sign of a record of the layout: does the file hold any?
  bool holdsAny();

  // Hands every record chosen whose image can be read to `take`; stops at the first
  // result of `take` that is not 0 and returns it.
  int handOut(const std::function<int(SalvageRow&)>& take) const;

  // How many records the file held by its own count, when the count was found once.
  std::optional<int64_t> count() const;
  // The layout text the file was made with, when found; empty when not.
  const std::string& layoutText() const { return layoutText_; }
  // Pointers of records the file held that the pages name: records found, readable or
  // not, and pointers in the keys.
  int64_t pointersNamed() const;
  // The highest pointer the file gave out, as far as its pages tell.
  int64_t highestPointer() const { return highest_; }
  // Pointers of which a copy of the record was found, whether it can be read or not.
  size_t recordsFound() const { return chosen_.size(); }

 private:
  struct Copy {
    int64_t ver = 0;
    uint32_t page = 0;
    uint32_t cell = 0;  // its place among the page's cells
    bool imageReadable = false;
    int lost = 0;  // memos and blobs that cannot be read
  };
  using Copies = std::unordered_map<int64_t, Copy>;
  void surveyPage(uint32_t page, bool stopAtRecord);
  bool takeRecord(uint32_t page, uint32_t index, const pages::Cell& cell, Copies& into);
  void takeRow(const pages::Cell& cell, bool onFreePage);
  void takeKeyEntry(const pages::Cell& cell);
  void tidyKeyPointers();

  const pages::File& file_;
  const Layout& layout_;
  Copies chosen_;
  Copies onFreePages_;
  std::vector<int64_t> keyPointers_;  // kept sorted and unique whenever it grows large
  size_t tidyAt_ = 1 << 16;
  std::vector<int64_t> counts_, countsOnFreePages_;
  std::string layoutText_;
  int64_t highest_ = 0;
  bool sawRecord_ = false;
};

}  // namespace rt::files
