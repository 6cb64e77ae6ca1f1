// A record buffer: the fixed byte image of one data file's record plus its memos and
// blobs. Memory, disk and export agree on this image byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value/decimal.h"
#include "runtime/value/layout.h"

namespace rt {

// Overflow rule: a value that does not fit its field (an amount with too many digits
// after rounding half up to the field's places, an integer beyond the range of LONG,
// SHORT or BYTE, a number whose plain text is wider than its text field) is refused:
// the setter returns false and the field keeps its previous value. Nothing is ever
// wrapped or cut to its low-order digits. A field that lies outside the record's bytes
// reads as blank or 0 and refuses every store.
class Record {
 public:
  explicit Record(const Layout& layout);

  const Layout& layout() const { return *layout_; }

  // Every text blank, every number and date 0, reserved bytes zero, memos blank,
  // blobs empty.
  void clear();

  // Texts are code-page bytes. get returns the whole blank-padded field; set cuts or
  // pads to the field's width.
  std::string getString(const Field& f) const;
  // The same without a copy, valid while the record is and its field unchanged.
  std::string_view stringView(const Field& f) const;
  void setString(const Field& f, std::string_view text);

  Decimal getDecimal(const Field& f) const;
  // Rounded half up to the field's places. Refused (false, field unchanged) when the
  // value does not fit: an amount too large is never stored cut or wrapped.
  bool setDecimal(const Field& f, const Decimal& value);

  int64_t getInt(const Field& f) const;  // Long, Short or Byte
  // Refused (false, field unchanged) when the value is out of the field's range.
  bool setInt(const Field& f, int64_t value);
  double getReal(const Field& f) const;
  void setReal(const Field& f, double value);

  // Any field as an exact number (texts read by the runtime's reading of a number) and
  // any field as text (numbers in plain form, texts clipped of trailing blanks).
  Decimal getNumber(const Field& f) const;
  std::string getText(const Field& f) const;
  // Stores a number into any field: integers drop the fraction, texts get the plain
  // form. Returns false, leaving the field unchanged, when it does not fit.
  bool setNumber(const Field& f, const Decimal& value);
  // Stores a text into any field: numeric fields read it as a number.
  bool setText(const Field& f, std::string_view text);

  const std::string& memo(const Memo& m) const { return memos_[m.index]; }
  // Cut to the memo's maximum length.
  void setMemo(const Memo& m, std::string_view text);
  const std::string& blob(const Blob& b) const { return blobs_[b.index]; }
  void setBlob(const Blob& b, std::string_view bytes) { blobs_[b.index] = std::string(bytes); }

  // Raw image access for the file layer and export.
  const unsigned char* bytes() const { return bytes_.data(); }
  unsigned char* bytes() { return bytes_.data(); }
  size_t size() const { return bytes_.size(); }
  // Exchanges the image with `image` (a row read ahead), which is first made the record's
  // size: a read hands its row over without copying it.
  void swapImage(std::vector<unsigned char>& image) {
    image.resize(bytes_.size());
    bytes_.swap(image);
  }
  std::vector<std::string>& memos() { return memos_; }
  const std::vector<std::string>& memos() const { return memos_; }
  std::vector<std::string>& blobs() { return blobs_; }
  const std::vector<std::string>& blobs() const { return blobs_; }

  // Same fixed image and memos (blobs compared only when asked).
  bool sameAs(const Record& other, bool withBlobs = false) const;

 private:
  const Layout* layout_;
  std::vector<unsigned char> bytes_;
  std::vector<std::string> memos_;
  std::vector<std::string> blobs_;
};

// Finds a field, memo or blob by its label or bound name, ignoring case ("Mai:ContDay").
const Field* findField(const Layout& layout, std::string_view name);
const Memo* findMemo(const Layout& layout, std::string_view name);
const Key* findKey(const Layout& layout, std::string_view name);
const Blob* findBlob(const Layout& layout, std::string_view name);

}  // namespace rt
