/*
 * Reads the raw bytes of a SQLite file page by page and hands a structure on only after checking
 * it against its bounds. Opening or reading a File settles the page size first, then the page
 * count, then, under a sound header only, the freelist; each step needs the one before. cellsOf
 * turns a page into cells whose local part points into the File's bytes, Payload joins such a cell
 * to its overflow chain, and columnsOf and integerOf decode the record inside. Cells and payloads
 * must therefore not outlive the File they came from.
 */
#include "runtime/file/file_pages.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_set>

#include "runtime/file/fd.h"

namespace rt::files::pages {

namespace {

constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes

uint32_t u16(const unsigned char* p) { return static_cast<uint32_t>(p[0]) << 8 | p[1]; }
uint32_t u32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// Reads a varint at p, not past `end`: the bytes it took, 0 when it runs past the end.
size_t varint(const unsigned char* p, const unsigned char* end, uint64_t* v) {
  uint64_t x = 0;
  // The first eight bytes give seven bits each, high bits first, and a clear top bit ends the
  // number: 0x81 0x01 gives 1 << 7 | 1 = 129 in two bytes.
  for (size_t i = 0; i < 8; ++i) {
    if (p + i >= end) return 0;
    x = x << 7 | (p[i] & 0x7f);
    if (!(p[i] & 0x80)) {
      *v = x;
      return i + 1;
    }
  }
  // A ninth byte counts with all its eight bits, so 8 * 7 + 8 fills the 64 bits exactly.
  if (p + 8 >= end) return 0;
  *v = x << 8 | p[8];
  return 9;
}

bool isPageType(uint8_t t) { return t == kIndexInterior || t == kTableInterior || t == kIndexLeaf || t == kTableLeaf; }

// The size of a value of this serial type; nothing for the two reserved types.
std::optional<uint64_t> valueSize(uint64_t type) {
  // Indexed by the type: 5 takes 6 bytes, 6 takes 8. Types 8 and 9 are the constants 0 and 1 and
  // take none.
  static constexpr uint8_t kFixed[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
  if (type < 10) return kFixed[type];
  if (type < 12) return std::nullopt;
  // Even types are blobs and odd ones text, and the division drops the difference: 18 and 19 both
  // have 3 bytes.
  return (type - 12) / 2;
}

// Where a b-tree page's cell pointers begin and how many there are, when its header is
// sound; nothing for a page that is no b-tree page.
struct PageHead {
  uint8_t type;
  uint32_t pointers, count;
};
std::optional<PageHead> headOf(const unsigned char* p, uint32_t at, uint32_t usable) {
  const uint8_t type = p[at];
  if (!isPageType(type)) return std::nullopt;
  // An interior page's header has four more bytes, for its right child, so its pointers start
  // later.
  const uint32_t pointers = at + (type >= kIndexLeaf ? 8 : 12);
  const uint32_t count = u16(p + at + 3);
  uint32_t content = u16(p + at + 5);
  // The two-byte field cannot hold 65536 and stores it as 0.
  if (content == 0) content = 65536;
  const uint32_t end = pointers + 2 * count;
  // Content may begin at the page's end only while there are no cells; otherwise it has to lie
  // between the pointer array and the end.
  if (end > usable || content < end || (count > 0 && content >= usable)) return std::nullopt;
  return PageHead{type, pointers, count};
}

// The payload's part on the cell's own page, by the format's rule for this page type.
uint64_t localSize(uint64_t payload, uint32_t usable, bool table) {
  // With 4096 usable bytes a table leaf keeps up to 4061 bytes of payload on the page, an index
  // page up to 1002.
  const uint64_t most = table ? usable - 35 : (usable - 12) * 64 / 255 - 23;
  if (payload <= most) return payload;
  const uint64_t least = (usable - 12) * 32 / 255 - 23;
  // The local part is chosen so that the overflow pages come out full where possible: with 4096
  // usable bytes, a table payload of 5000 keeps 489 + 4511 % 4092 = 908 bytes and leaves 4092,
  // just one overflow page.
  const uint64_t fill = least + (payload - least) % (usable - 4);
  return fill <= most ? fill : least;
}

// The cell at `at` of a page of this type, when it fits within the page.
std::optional<Cell> cellAt(const unsigned char* p, uint32_t at, uint32_t usable, uint8_t type) {
  if (type == kIndexInterior) at += 4;  // past the left child
  if (at >= usable) return std::nullopt;
  const unsigned char* q = p + at;
  const unsigned char* end = p + usable;
  Cell cell;
  size_t n = varint(q, end, &cell.payloadSize);
  if (n == 0) return std::nullopt;
  q += n;
  // Only a table leaf's cell has a rowid between the payload's size and the payload. Table
  // interior pages do not get here, as cellsOf returns before reading their cells.
  if (type == kTableLeaf) {
    uint64_t rowid = 0;
    if ((n = varint(q, end, &rowid)) == 0) return std::nullopt;
    cell.rowid = static_cast<int64_t>(rowid);
    q += n;
  }
  const uint64_t local = localSize(cell.payloadSize, usable, type == kTableLeaf);
  const bool spills = local < cell.payloadSize;
  // A payload that spills is followed by the four-byte number of its first overflow page, which
  // has to fit as well.
  if (static_cast<uint64_t>(end - q) < local + (spills ? 4 : 0)) return std::nullopt;
  cell.local = std::string_view(reinterpret_cast<const char*>(q), local);
  if (spills) cell.overflow = u32(q + local);
  return cell;
}

// How many of the pages in the first bytes of the file read as sound b-tree pages whose
// cell pointers all lie within the page, were its pages of this size.
size_t soundPagesAt(const unsigned char* data, size_t size, uint32_t pageSize) {
  size_t sound = 0;
  const size_t pages = std::min<size_t>(size, size_t{16} << 20) / pageSize;
  // Page 1 is passed over: its b-tree header lies behind the file header, not at offset 0.
  for (size_t n = 2; n <= pages; ++n) {
    const unsigned char* p = data + (n - 1) * pageSize;
    const std::optional<PageHead> head = headOf(p, 0, pageSize);
    // An empty page has no cell pointers that could bear out the guessed size, so it does not
    // count.
    if (!head || head->count == 0) continue;
    bool inside = true;
    for (uint32_t i = 0; i < head->count && inside; ++i) {
      const uint32_t at = u16(p + head->pointers + 2 * i);
      inside = at >= head->pointers + 2 * head->count && at < pageSize;
    }
    if (inside) ++sound;
  }
  return sound;
}

}  // namespace

bool headerSound(const unsigned char* h) {
  // 65536 does not fit the two bytes and is stored as 1. Below, size & (size - 1) is 0 only for a
  // power of two, and size >= 512 is tested before h[20] is subtracted, so the difference cannot
  // wrap.
  const uint32_t stored = u16(h + 16), size = stored == 1 ? 65536 : stored;
  return std::memcmp(h, kMagic, sizeof kMagic) == 0 && size >= 512 && size <= 65536 && (size & (size - 1)) == 0 &&
         size - h[20] >= 480 && h[18] <= 2 && h[19] <= 2 && h[21] == 64 && h[22] == 32 && h[23] == 32;
}

std::array<unsigned char, kHeaderSize> plainHeader(uint32_t pageSize) {
  std::array<unsigned char, kHeaderSize> h{};
  std::memcpy(h.data(), kMagic, sizeof kMagic);
  h[16] = static_cast<unsigned char>(pageSize >> 8 & 0xff);  // 65536 is stored as 1
  h[17] = static_cast<unsigned char>(pageSize == 65536 ? 1 : pageSize & 0xff);
  h[18] = h[19] = 1;  // the rollback journal
  h[21] = 64;         // the payload fractions every file has
  h[22] = h[23] = 32;
  h[27] = 1;  // change counter 1, which the page count's (0) does not match: the file's size counts
  h[43] = 1;  // schema cookie
  h[47] = 4;  // schema format
  h[59] = 1;  // UTF-8
  const uint32_t version = static_cast<uint32_t>(sqlite3_libversion_number());
  for (size_t i = 0; i < 4; ++i) h[96 + i] = static_cast<unsigned char>(version >> (24 - 8 * i));
  return h;
}

File::~File() {
  if (mapped_) ::munmap(const_cast<unsigned char*>(data_), size_);
}

bool File::open(const std::string& path, int* err) {
  *err = 0;
  const Fd fd{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  struct stat st {};
  if (fd.fd < 0 || ::fstat(fd.fd, &st) != 0) {
    *err = errno;
    return false;
  }
  // mmap refuses a length of zero, so an empty file stays unmapped and opens with no pages.
  if (st.st_size > 0) {
    const size_t size = static_cast<size_t>(st.st_size);
    // The mapping stays valid without the descriptor, which is not needed after this call.
    void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd.fd, 0);
    if (map == MAP_FAILED) {
      *err = errno;
      return false;
    }
    data_ = static_cast<const unsigned char*>(map);
    size_ = size;
    mapped_ = true;
  }
  readPages();
  return true;
}

bool File::read(const std::string& path, size_t most, int* err) {
  *err = 0;
  const Fd fd{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  struct stat st {};
  if (fd.fd < 0 || ::fstat(fd.fd, &st) != 0) {
    *err = errno;
    return false;
  }
  copy_.resize(std::min(most, static_cast<size_t>(st.st_size)));
  size_t got = 0;
  while (got < copy_.size()) {
    const ssize_t n = ::pread(fd.fd, copy_.data() + got, copy_.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *err = errno;
      copy_.clear();
      return false;
    }
    // The file may have become shorter since fstat; what arrived until then is kept, and the
    // resize below drops the rest.
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  copy_.resize(got);
  // From here on copy_ must not be resized, or data_ and the views into it would dangle.
  data_ = copy_.data();
  size_ = got;
  readPages();
  return true;
}

void File::readPages() {
  readHeader();
  // An incomplete last page is not counted: 10000 bytes in pages of 4096 make 2 pages.
  pageCount_ = static_cast<uint32_t>(std::min<size_t>(size_ / pageSize_, UINT32_MAX));
  if (headerSound_) readFreelist();
}

void File::readHeader() {
  if (size_ < kHeaderSize || !pages::headerSound(data_)) {
    // The number of reserved bytes is known only from the header, so without one the whole page
    // counts as usable.
    pageSize_ = usable_ = probePageSize();
    return;
  }
  const uint32_t stored = u16(data_ + 16);
  pageSize_ = stored == 1 ? 65536 : stored;
  usable_ = pageSize_ - data_[20];
  headerSound_ = true;
}

uint32_t File::probePageSize() const {
  uint32_t best = 4096;
  size_t most = 0;
  for (uint32_t size = 512; size <= 65536; size *= 2) {
    const size_t sound = soundPagesAt(data_, size_, size);
    // Only a strictly higher count wins: a tie keeps the smaller size, and 4096 stays when no size
    // shows a sound page.
    if (sound > most) {
      most = sound;
      best = size;
    }
  }
  return best;
}

// The freelist counts for the repair only when it reads whole: its trunk pages chain to
// the end and name exactly as many pages as the header counts. Anything less, and the
// pages it names may be live ones.
void File::readFreelist() {
  const uint32_t total = u32(data_ + 36);
  uint32_t trunk = u32(data_ + 32);
  std::vector<bool> free(static_cast<size_t>(pageCount_) + 1, false);
  uint64_t named = 0;
  // A trunk page holds the next trunk's number and its leaf count, then the leaves: at most 1022
  // with 4096 usable bytes.
  const uint32_t most = usable_ / 4 - 2;
  while (trunk != 0) {
    // A trunk already marked means that the chain loops. Each early return leaves free_ unset, so
    // in a freshly opened File isFree answers false for every page.
    if (trunk < 2 || trunk > pageCount_ || free[trunk] || named >= total) return;
    free[trunk] = true;
    ++named;
    const unsigned char* p = page(trunk);
    const uint32_t leaves = u32(p + 4);
    if (leaves > most) return;
    for (uint32_t i = 0; i < leaves; ++i) {
      const uint32_t leaf = u32(p + 8 + 4 * i);
      if (leaf < 2) return;
      // A leaf past the end of the file still counts towards the header's total, but there is no
      // page to mark.
      if (leaf <= pageCount_) free[leaf] = true;
      ++named;
    }
    trunk = u32(p);
  }
  if (named == total) free_ = std::move(free);
}

const unsigned char* File::page(uint32_t n) const {
  if (n == 0 || n > pageCount_) return nullptr;
  // Widened before the multiplication, since the offset can pass 32 bits.
  return data_ + static_cast<size_t>(n - 1) * pageSize_;
}

std::optional<PageType> cellsOf(const File& file, uint32_t n, std::vector<Cell>& cells) {
  cells.clear();
  const unsigned char* p = file.page(n);
  if (!p) return std::nullopt;
  // On page 1 the b-tree header follows the file header, yet its cell pointers still count from
  // the page's start.
  const std::optional<PageHead> head = headOf(p, n == 1 ? static_cast<uint32_t>(kHeaderSize) : 0, file.usable());
  if (!head) return std::nullopt;
  // These cells hold only child numbers and rowids, no payload, so the type is returned with no
  // cells.
  if (head->type == kTableInterior) return kTableInterior;
  for (uint32_t i = 0; i < head->count; ++i) {
    const uint32_t at = u16(p + head->pointers + 2 * i);
    // A bad pointer costs only its own cell; the page's other cells are still read.
    if (at < head->pointers + 2 * head->count || at >= file.usable()) continue;
    if (std::optional<Cell> cell = cellAt(p, at, file.usable(), head->type)) cells.push_back(*cell);
  }
  return static_cast<PageType>(head->type);
}

Payload::Payload(const File& file, const Cell& cell)
    : file_(file), local_(cell.local), size_(cell.payloadSize), readable_(cell.local.size()) {
  if (cell.overflow == 0 || size_ <= local_.size()) return;
  const uint64_t perPage = file.usable() - 4;
  // Rounded up: 8184 bytes left over at 4092 a page need 2 pages, 8185 need 3.
  const uint64_t expected = (size_ - local_.size() + perPage - 1) / perPage;
  std::unordered_set<uint32_t> seen;
  uint32_t next = cell.overflow;
  for (uint64_t i = 0; i < expected; ++i) {
    const unsigned char* p = file.page(next);
    // A chain that ends early leads to page 0, for which page gives nullptr. Since seen admits
    // each page once, the file's page count bounds the loop even when a damaged payload size makes
    // expected huge.
    if (!p || next < 2 || file.isFree(next) || !seen.insert(next).second) break;
    const uint32_t after = u32(p);
    // A last page that names a further one is left out of the chain, so readable_ stops before its
    // bytes.
    if (i + 1 == expected && after != 0) break;
    chain_.push_back(next);
    next = after;
  }
  readable_ = std::min<uint64_t>(size_, local_.size() + chain_.size() * perPage);
}

bool Payload::read(uint64_t from, uint64_t n, std::string& out) const {
  out.clear();
  // Compared by subtraction, because from + n could overflow.
  if (from > readable_ || n > readable_ - from) return false;
  out.reserve(n);
  if (from < local_.size()) {
    const uint64_t here = std::min<uint64_t>(n, local_.size() - from);
    out.append(local_.substr(from, here));
    from += here;
    n -= here;
  }
  const uint64_t perPage = file_.usable() - 4;
  while (n > 0) {
    const uint64_t at = from - local_.size();
    // The first four bytes of an overflow page are its link. With 4092 bytes a page, at = 5000 is
    // byte 908 after the link in chain_[1].
    const unsigned char* p = file_.page(chain_[at / perPage]) + 4 + at % perPage;
    const uint64_t here = std::min<uint64_t>(n, perPage - at % perPage);
    out.append(reinterpret_cast<const char*>(p), here);
    from += here;
    n -= here;
  }
  return true;
}

bool columnsOf(const Payload& payload, std::string_view local, std::vector<Column>& columns) {
  columns.clear();
  const auto* p = reinterpret_cast<const unsigned char*>(local.data());
  uint64_t headerSize = 0;
  size_t n = varint(p, p + local.size(), &headerSize);
  // The header's size includes its own varint, so it cannot be less than n.
  if (n == 0 || headerSize < n || headerSize > local.size()) return false;
  const unsigned char* end = p + headerSize;
  uint64_t offset = headerSize;
  for (const unsigned char* q = p + n; q < end; q += n) {
    Column c;
    if ((n = varint(q, end, &c.type)) == 0) return false;
    const std::optional<uint64_t> size = valueSize(c.type);
    // No single value may be larger than the payload; the sum of them all is tested at the end.
    if (!size || *size > payload.size()) return false;
    c.offset = offset;
    c.size = *size;
    offset += *size;
    columns.push_back(c);
  }
  // A header of the bytes 3, 1, 15 puts a one-byte integer at 3 and a one-byte text at 4, so the
  // payload has to be 5 bytes.
  return offset == payload.size();
}

std::optional<int64_t> integerOf(const Payload& payload, const Column& column) {
  // These two types store no bytes, so they must be answered before bytes[0] is looked at.
  if (column.type == 8 || column.type == 9) return static_cast<int64_t>(column.type - 8);
  std::string bytes;
  if (!column.isInteger() || !payload.read(column.offset, column.size, bytes)) return std::nullopt;
  // Big-endian two's complement, sign-extended from its first byte.
  int64_t v = static_cast<signed char>(bytes[0]);
  // The bytes FF 38 start as -1 and become -256 + 56 = -200.
  for (size_t i = 1; i < bytes.size(); ++i) v = static_cast<int64_t>(static_cast<uint64_t>(v) << 8 | static_cast<unsigned char>(bytes[i]));
  return v;
}

}  // namespace rt::files::pages
