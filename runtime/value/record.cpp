// The record buffer: fixed image, memos and blobs; texts and the whole-record operations.
#include "runtime/value/record.h"

#include <algorithm>
#include <cstring>

#include "runtime/value/text.h"

namespace rt {

namespace {

// One more than the highest index, not the number of items, so that memos_[m.index] and
// blobs_[b.index] stay in range when the indexes have gaps: indexes 0 and 3 give 4 slots, an empty
// list gives 0.
size_t slotsFor(auto items) {
  size_t n = 0;
  for (const auto* item : items) n = std::max<size_t>(n, size_t{item->index} + 1);
  return n;
}

}  // namespace

Record::Record(const Layout& layout)
    : layout_(&layout),
      bytes_(layout.recordSize),
      memos_(slotsFor(layout.memos)),
      blobs_(slotsFor(layout.blobs)) {
  clear();
}

void Record::clear() {
  std::fill(bytes_.begin(), bytes_.end(), 0);
  // Has to follow the zero fill, since a blank text is made of spaces, not zero bytes. A text that
  // reaches past the image is skipped.
  for (const Field* f : layout_->fields) {
    if (f->type == FieldType::String && f->offset + size_t{f->size} <= bytes_.size()) {
      std::fill_n(bytes_.begin() + f->offset, f->size, ' ');
    }
  }
  for (std::string& m : memos_) m.clear();
  for (std::string& b : blobs_) b.clear();
}

std::string Record::getString(const Field& f) const { return std::string(stringView(f)); }

// The view points into bytes_, so after swapImage it refers to the vector handed away and no
// longer to this record.
std::string_view Record::stringView(const Field& f) const {
  if (f.offset + size_t{f.size} > bytes_.size()) return {};
  return {reinterpret_cast<const char*>(bytes_.data()) + f.offset, f.size};
}

void Record::setString(const Field& f, std::string_view text) {
  if (f.offset + size_t{f.size} > bytes_.size()) return;
  // padTo gives exactly f.size bytes, so the copy fills the field and nothing beyond it: at width
  // 5, "AB" gains three blanks and "ABCDEFG" becomes "ABCDE". The separate copy also lets text be
  // a view into this same record.
  const std::string padded = padTo(text, f.size);
  std::memcpy(bytes_.data() + f.offset, padded.data(), f.size);
}

void Record::setMemo(const Memo& m, std::string_view text) {
  if (m.index >= memos_.size()) return;
  memos_[m.index] = std::string(text.substr(0, m.maxLength));
}

bool Record::sameAs(const Record& other, bool withBlobs) const {
  // Reserved bytes take part in the comparison, and trailing blanks in a memo count as a
  // difference.
  return bytes_ == other.bytes_ && memos_ == other.memos_ && (!withBlobs || blobs_ == other.blobs_);
}

namespace {

// Labels and bound names are ASCII; case does not matter.
bool sameName(std::string_view a, std::string_view b) {
  // The length test has to come first: std::equal reads as many characters of b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
           return up(x) == up(y);
         });
}

template <typename T, typename Match>
const T* findIn(std::span<const T* const> items, Match match) {
  // The first match in layout order wins; no match gives null.
  const auto it = std::find_if(items.begin(), items.end(), [&](const T* item) { return match(*item); });
  return it == items.end() ? nullptr : *it;
}

}  // namespace

const Field* findField(const Layout& layout, std::string_view name) {
  return findIn(layout.fields, [&](const Field& f) { return sameName(f.label, name); });
}

const Memo* findMemo(const Layout& layout, std::string_view name) {
  return findIn(layout.memos,
                [&](const Memo& m) { return sameName(m.label, name) || sameName(m.boundAs, name); });
}

const Key* findKey(const Layout& layout, std::string_view name) {
  return findIn(layout.keys, [&](const Key& k) { return sameName(k.label, name); });
}

const Blob* findBlob(const Layout& layout, std::string_view name) {
  return findIn(layout.blobs, [&](const Blob& b) { return sameName(b.label, name); });
}

}  // namespace rt
