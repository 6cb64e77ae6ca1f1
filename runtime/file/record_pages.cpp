#include "runtime/file/record_pages.h"

#include <algorithm>
#include <charconv>

#include "runtime/file/key_codec.h"

namespace rt::files {

namespace {

using pages::Column;
using pages::Payload;

size_t extrasOf(const Layout& layout) { return layout.memos.size() + layout.blobs.size(); }

bool readable(const Payload& payload, const Column& column) {
  return column.offset + column.size <= payload.readable();
}

// A leaf cell read as a row of the records table: id (kept as the cell's rowid, so NULL
// in the row), change counter, image, memos, blobs, keys.
struct RecordCell {
  Payload payload;
  std::vector<Column> columns;
  int64_t ver = 0;

  const Column& image() const { return columns[2]; }
};

// The keys stored at the row's end agree with its image. They come after every memo and
// blob, so where the payload runs on through overflow pages, keys that disagree say that
// the chain went astray into another record's pages (a page exchanged for another).
bool keysAgree(const RecordCell& r, const Layout& layout) {
  std::string image, stored;
  if (!r.payload.read(r.image().offset, r.image().size, image)) return true;
  const auto* bytes = reinterpret_cast<const unsigned char*>(image.data());
  const size_t first = 3 + extrasOf(layout);
  for (size_t k = 0; k < layout.keys.size(); ++k) {
    const Column& c = r.columns[first + k];
    if (!readable(r.payload, c)) return true;
    const std::optional<std::string> expected = keys::stored(*layout.keys[k], bytes);
    if (c.isNull() != !expected) return false;
    if (expected && (!r.payload.read(c.offset, c.size, stored) || stored != *expected)) return false;
  }
  return true;
}

std::optional<RecordCell> asRecord(const pages::File& file, const pages::Cell& cell, const Layout& layout) {
  RecordCell r{Payload(file, cell), {}, 0};
  if (!pages::columnsOf(r.payload, cell.local, r.columns)) return std::nullopt;
  const std::vector<Column>& c = r.columns;
  if (c.size() != 3 + extrasOf(layout) + layout.keys.size()) return std::nullopt;
  if (!c[0].isNull() || !c[1].isInteger() || !c[2].isBlob() || c[2].size != layout.recordSize) return std::nullopt;
  for (size_t i = 3; i < c.size(); ++i)
    if (!c[i].isBlob() && !c[i].isNull()) return std::nullopt;
  const std::optional<int64_t> ver = pages::integerOf(r.payload, c[1]);
  if (!ver) return std::nullopt;
  r.ver = *ver;
  if (cell.overflow != 0 && !keysAgree(r, layout)) r.payload.trustLocalOnly();
  return r;
}

int lostExtras(const RecordCell& r, const Layout& layout) {
  int lost = 0;
  for (size_t i = 3; i < 3 + extrasOf(layout); ++i) lost += readable(r.payload, r.columns[i]) ? 0 : 1;
  return lost;
}

// A number stored as an integer, or as the text of one (a column of text affinity).
std::optional<int64_t> numberOf(const Payload& payload, const Column& c) {
  if (c.isInteger()) return pages::integerOf(payload, c);
  std::string text;
  if (!c.isText() || !payload.read(c.offset, c.size, text)) return std::nullopt;
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return v;
}

}  // namespace

void RecordPages::survey() {
  for (uint32_t page = 1; page <= file_.pageCount(); ++page) surveyPage(page, false);
  tidyKeyPointers();
  for (const auto& [id, copy] : onFreePages_)
    if (!chosen_.count(id) && std::binary_search(keyPointers_.begin(), keyPointers_.end(), id)) chosen_[id] = copy;
  onFreePages_.clear();
  if (counts_.empty()) counts_ = std::move(countsOnFreePages_);
}

bool RecordPages::holdsAny() {
  for (uint32_t page = 1; page <= file_.pageCount() && !sawRecord_; ++page) surveyPage(page, true);
  return sawRecord_;
}

void RecordPages::surveyPage(uint32_t page, bool stopAtRecord) {
  const bool onFree = file_.isFree(page);
  std::vector<pages::Cell> cells;
  const std::optional<pages::PageType> type = pages::cellsOf(file_, page, cells);
  if (!type || *type == pages::kTableInterior) return;
  for (uint32_t i = 0; i < cells.size() && !(stopAtRecord && sawRecord_); ++i) {
    if (*type != pages::kTableLeaf) {
      if (!onFree) takeKeyEntry(cells[i]);
    } else if (!takeRecord(page, i, cells[i], onFree ? onFreePages_ : chosen_)) {
      takeRow(cells[i], onFree);
    }
  }
}

bool RecordPages::takeRecord(uint32_t page, uint32_t index, const pages::Cell& cell, Copies& into) {
  const std::optional<RecordCell> r = asRecord(file_, cell, layout_);
  if (!r) return false;
  sawRecord_ = true;
  highest_ = std::max(highest_, cell.rowid);
  const Copy copy{r->ver, page, index, readable(r->payload, r->image()), lostExtras(*r, layout_)};
  auto [at, first] = into.try_emplace(cell.rowid, copy);
  if (first) return true;
  const Copy& held = at->second;
  const bool better = copy.ver != held.ver                       ? copy.ver > held.ver
                      : copy.imageReadable != held.imageReadable ? copy.imageReadable
                                                                 : copy.lost < held.lost;
  if (better) at->second = copy;
  return true;
}

// The rows the file keeps about itself: its layout text and count (name, value) and the
// highest pointer given out ("records", number).
void RecordPages::takeRow(const pages::Cell& cell, bool onFreePage) {
  const Payload payload(file_, cell);
  std::vector<Column> c;
  std::string name;
  if (!pages::columnsOf(payload, cell.local, c) || c.size() != 2 || !c[0].isText() ||
      !payload.read(c[0].offset, c[0].size, name))
    return;
  if (name == "records" && c[1].isInteger()) {
    if (const std::optional<int64_t> seq = pages::integerOf(payload, c[1])) highest_ = std::max(highest_, *seq);
  } else if (name == "count") {
    if (const std::optional<int64_t> n = numberOf(payload, c[1])) (onFreePage ? countsOnFreePages_ : counts_).push_back(*n);
  } else if (name == "layout" && c[1].isText() && (layoutText_.empty() || !onFreePage)) {
    std::string text;
    if (payload.read(c[1].offset, c[1].size, text)) layoutText_ = std::move(text);
  }
}

// An entry of a key's index: the key's bytes and the record's pointer.
void RecordPages::takeKeyEntry(const pages::Cell& cell) {
  const Payload payload(file_, cell);
  std::vector<Column> c;
  if (!pages::columnsOf(payload, cell.local, c) || c.size() != 2 || !c[0].isBlob() || !c[1].isInteger()) return;
  const std::optional<int64_t> id = pages::integerOf(payload, c[1]);
  if (!id) return;
  highest_ = std::max(highest_, *id);
  keyPointers_.push_back(*id);
  if (keyPointers_.size() >= tidyAt_) tidyKeyPointers();
}

// Every key names every record again: each pointer is kept once.
void RecordPages::tidyKeyPointers() {
  std::sort(keyPointers_.begin(), keyPointers_.end());
  keyPointers_.erase(std::unique(keyPointers_.begin(), keyPointers_.end()), keyPointers_.end());
  tidyAt_ = std::max(tidyAt_, keyPointers_.size() * 2);
}

std::optional<int64_t> RecordPages::count() const {
  if (counts_.empty()) return std::nullopt;
  // Copies that disagree (an old page of the file's own kept among its live ones) leave
  // the count unknown.
  for (int64_t n : counts_)
    if (n != counts_.front()) return std::nullopt;
  return counts_.front();
}

int64_t RecordPages::pointersNamed() const {
  int64_t named = static_cast<int64_t>(keyPointers_.size());
  for (const auto& entry : chosen_)
    if (!std::binary_search(keyPointers_.begin(), keyPointers_.end(), entry.first)) ++named;
  return named;
}

int RecordPages::handOut(const std::function<int(SalvageRow&)>& take) const {
  std::vector<bool> holds(static_cast<size_t>(file_.pageCount()) + 1, false);
  for (const auto& entry : chosen_)
    if (entry.second.imageReadable) holds[entry.second.page] = true;
  std::vector<pages::Cell> cells;
  for (uint32_t page = 1; page <= file_.pageCount(); ++page) {
    if (!holds[page] || pages::cellsOf(file_, page, cells) != pages::kTableLeaf) continue;
    for (uint32_t i = 0; i < cells.size(); ++i) {
      const auto at = chosen_.find(cells[i].rowid);
      if (at == chosen_.end() || at->second.page != page || at->second.cell != i) continue;
      const std::optional<RecordCell> r = asRecord(file_, cells[i], layout_);
      SalvageRow row;
      if (!r || !r->payload.read(r->image().offset, r->image().size, row.image)) continue;
      row.id = cells[i].rowid;
      row.ver = r->ver;
      for (size_t e = 0; e < extrasOf(layout_); ++e) {
        const Column& c = r->columns[3 + e];
        row.extras.emplace_back();
        if (!c.isNull() && !r->payload.read(c.offset, c.size, row.extras.back())) row.partly = true;
      }
      if (const int rc = take(row); rc != 0) return rc;
    }
  }
  return 0;
}

}  // namespace rt::files
