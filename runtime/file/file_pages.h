// A data file read as SQLite lays it out on disk, page by page, without SQLite and
// without trusting anything above a page: its header when that can be read, the free
// pages it names, the cells of every b-tree page, and each cell's payload followed
// through its overflow pages as far as they are whole. The repair reads a damaged file so,
// whatever happened to its tree or its first page.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt::files::pages {

enum PageType : uint8_t { kIndexInterior = 2, kTableInterior = 5, kIndexLeaf = 10, kTableLeaf = 13 };

inline constexpr size_t kHeaderSize = 100;
// Do the file's first kHeaderSize bytes make a header that SQLite takes?
bool headerSound(const unsigned char* header);
// The header of a file of pages of this size with nothing in it: rollback journal, UTF-8,
// its page count taken from the file's size.
std::array<unsigned char, kHeaderSize> plainHeader(uint32_t pageSize);

// The file's bytes, mapped read-only.
class File {
 public:
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  // False with the system's errno in *err.
  bool open(const std::string& path, int* err);
  // Reads at most the first `most` bytes into memory instead: for a file that another
  // station may cut short meanwhile, where reading a mapping past its new end would fault.
  bool read(const std::string& path, size_t most, int* err);
  // The page size the file's pages were written with: its header's, or when the header
  // cannot be read, the size under which most pages read as b-tree pages.
  uint32_t pageSize() const { return pageSize_; }
  uint32_t usable() const { return usable_; }
  uint32_t pageCount() const { return pageCount_; }
  bool headerSound() const { return headerSound_; }
  // On the freelist, as the header and the freelist's own pages name it whole.
  bool isFree(uint32_t page) const { return page < free_.size() && free_[page]; }
  // Page n (1-based); nullptr past the end of the file.
  const unsigned char* page(uint32_t n) const;

 private:
  void readPages();
  void readHeader();
  void readFreelist();
  uint32_t probePageSize() const;

  const unsigned char* data_ = nullptr;
  size_t size_ = 0;
  bool mapped_ = false;
  std::vector<unsigned char> copy_;
  uint32_t pageSize_ = 4096, usable_ = 4096, pageCount_ = 0;
  bool headerSound_ = false;
  std::vector<bool> free_;
};

// One cell of a b-tree page, as far as its page holds it.
struct Cell {
  int64_t rowid = 0;  // table cells
  uint64_t payloadSize = 0;
  std::string_view local;  // the part of the payload on the page itself
  uint32_t overflow = 0;   // the first overflow page; 0 when there is none
};

// The page's type and cells when its header and cell pointers are sound; a cell that
// does not fit its page is left out. No type for a page that is no b-tree page.
std::optional<PageType> cellsOf(const File& file, uint32_t n, std::vector<Cell>& cells);

// A cell's payload: the local part, then its overflow pages as long as the chain is whole
// (every page there, on no free page, none twice, the last one ending the chain).
class Payload {
 public:
  Payload(const File& file, const Cell& cell);
  uint64_t size() const { return size_; }
  // Bytes that can be read from the payload's start.
  uint64_t readable() const { return readable_; }
  // The bytes [from, from + n); false when any of them cannot be read.
  bool read(uint64_t from, uint64_t n, std::string& out) const;
  // Only what lies on the cell's own page can be trusted from now on.
  void trustLocalOnly() { readable_ = std::min<uint64_t>(readable_, local_.size()); }

 private:
  const File& file_;
  std::string_view local_;
  uint64_t size_ = 0, readable_ = 0;
  std::vector<uint32_t> chain_;
};

// A value of the record format: where it lies in the payload and its serial type.
struct Column {
  uint64_t type = 0;
  uint64_t offset = 0, size = 0;
  bool isNull() const { return type == 0; }
  bool isInteger() const { return (type >= 1 && type <= 6) || type == 8 || type == 9; }
  bool isBlob() const { return type >= 12 && type % 2 == 0; }
  bool isText() const { return type >= 13 && type % 2 == 1; }
};

// The columns of the record a payload holds, read from its header (which must lie on
// the cell's page); false when the header is not a record's or its values do not add up
// to the payload's size exactly.
bool columnsOf(const Payload& payload, std::string_view local, std::vector<Column>& columns);
// An integer column's value (its bytes must be readable).
std::optional<int64_t> integerOf(const Payload& payload, const Column& column);

}  // namespace rt::files::pages
