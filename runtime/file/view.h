// Views: an ordered scan over one data file, in one key's order or in file order, that
// delivers only the records its filter accepts. A view reads into the file's record
// buffer and makes the record it read the file's current record, so watch, put and
// delete through the view act on it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/file/data_file.h"
#include "runtime/file/expression.h"

namespace rt {

class View {
 public:
  explicit View(DataFile& file);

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

 private:
  bool read(int dir);
  bool ready();

  DataFile* file_;
  int order_ = -1;
  std::string filterText_;
  std::unique_ptr<Expression> filter_;
  std::function<bool(const Record&)> recordFilter_;
  Expression::Resolver resolver_;
  std::function<bool(const Record&)> accept_;
  ScanPoint scan_;
  bool open_ = false;
};

}  // namespace rt
