// Views: an ordered scan over one data file, in one key's order or in file order, that
// delivers only the records its filter accepts. A view reads into the file's record
// buffer and makes the record it read the file's current record, so watch, put and
// delete through the view act on it.
//
// Lists that show few of many records read only those:
// - a view restricted to a set of record pointers (the tagged records) reads those alone,
//   in its key's order, page by page;
// - a filter whose refusal depends only on leading components of the view's key (numbers
//   and dates, "(Mai:ContDay > 0)" over a key that begins with the contact date) steps
//   past every following record with the same leading components at once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/file/data_file.h"
#include "runtime/file/expression.h"

namespace rt {

class View {
 public:
  explicit View(DataFile& file);
  ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  DataFile& file() { return *file_; }

  // The order: a key of the file's layout, or file order.
  void setKey(const Key& key);
  void setFileOrder();
  // A filter expression over the record's bound names; blank means none. Parsed by open.
  void setFilter(std::string_view expression);
  // A condition written in C++ (tagged records only, say), tested after the expression.
  void setRecordFilter(std::function<bool(const Record&)> accept);
  // The names of the filter that are not the record's own (a report's saved values, the
  // program's globals).
  void setResolver(Expression::Resolver resolver);
  // Only the records with these pointers are read (nullptr: every record). It narrows
  // what is read, nothing more: a caller tests what it needs of each record as before.
  // Taken over by the next open.
  void restrictTo(std::shared_ptr<const std::vector<int32_t>> pointers);
  bool restricted() const { return setInUse_; }

  // Errors: 37 the file is not open, 801 the filter does not parse.
  bool open();
  void close();
  bool isOpen() const { return open_; }

  // Positioning; the next read in either direction starts there.
  void setToStart();
  // At the key fields now in the buffer (pointer: tie-break among equal keys).
  void setToKeyValues(int32_t pointer = 0);
  bool reset(std::string_view position);

  // 33 when no further record passes the filter.
  bool next();
  bool previous();

  // The current record's position in the view's order.
  std::string position() const;
  void watch() { file_->watch(); }
  bool reget(std::string_view position) { return file_->reget(position); }
  bool put() { return file_->put(); }
  bool erase() { return file_->erase(); }

  // Records the view read and refused since it was made, and how many of those refusals
  // stepped past a whole block of keys.
  int64_t refused() const { return refused_; }
  int64_t blocksSkipped() const { return blocks_; }

 private:
  bool read(int dir);
  bool ready();
  void toSet(ScanPoint point);
  int skippable() const;

  DataFile* file_;
  int id_;
  int order_ = -1;
  std::string filterText_;
  std::string parsedText_;  // the text filter_ was parsed from
  std::unique_ptr<Expression> filter_;
  std::function<bool(const Record&)> recordFilter_;
  Expression::Resolver resolver_;
  std::shared_ptr<const std::vector<int32_t>> pointers_;
  bool setInUse_ = false;
  bool setFilled_ = false;  // the file may hold this view's set
  int skip_ = 0;  // key components a refusal of the filter covers; 0 none
  RowTest test_;
  ScanPoint scan_;
  bool open_ = false;
  int64_t refused_ = 0, blocks_ = 0;
};

}  // namespace rt
