#include "runtime/file/view.h"

#include "runtime/file/file_error.h"
#include "runtime/value/text.h"

namespace rt {

View::View(DataFile& file) : file_(&file) {}

void View::setKey(const Key& key) {
  order_ = file_->keyNumber(key);
  scan_ = ScanPoint{ScanPoint::At::Start, order_, {}, 0};
}

void View::setFileOrder() {
  order_ = -1;
  scan_ = ScanPoint{ScanPoint::At::Start, -1, {}, 0};
}

void View::setFilter(std::string_view expression) {
  filterText_ = std::string(trim(expression));
  filter_.reset();
}

void View::setRecordFilter(std::function<bool(const Record&)> accept) {
  recordFilter_ = std::move(accept);
}

void View::setResolver(Expression::Resolver resolver) { resolver_ = std::move(resolver); }

bool View::open() {
  open_ = false;
  if (!file_->isOpen()) {
    setError(kFileNotOpen);
    return false;
  }
  filter_.reset();
  if (!filterText_.empty()) {
    filter_ = Expression::parse(filterText_);
    if (!filter_) {
      setError(kInvalidFilter);
      return false;
    }
  }
  accept_ = nullptr;
  if (filter_ || recordFilter_) {
    accept_ = [this](const Record& r) {
      return (!filter_ || (resolver_ ? filter_->test(r, resolver_) : filter_->test(r))) &&
             (!recordFilter_ || recordFilter_(r));
    };
  }
  scan_ = ScanPoint{ScanPoint::At::Start, order_, {}, 0};
  open_ = true;
  clearError();
  return true;
}

void View::close() {
  open_ = false;
  filter_.reset();
  accept_ = nullptr;
}

bool View::ready() {
  if (open_ && file_->isOpen()) return true;
  setError(kFileNotOpen);
  return false;
}

void View::setToStart() { scan_ = ScanPoint{ScanPoint::At::Start, order_, {}, 0}; }

void View::setToKeyValues(int32_t pointer) { scan_ = file_->keyValuesPoint(order_, pointer); }

bool View::reset(std::string_view position) {
  if (!ready()) return false;
  return file_->setPosition(scan_, order_, position);
}

bool View::read(int dir) {
  if (!ready()) return false;
  return file_->read(scan_, dir, accept_);
}

bool View::next() { return read(+1); }
bool View::previous() { return read(-1); }

std::string View::position() const { return file_->positionIn(order_); }

}  // namespace rt
