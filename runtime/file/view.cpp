#include "runtime/file/view.h"

#include <algorithm>
#include <atomic>

#include "runtime/file/file_error.h"
#include "runtime/value/text.h"

namespace rt {
namespace {

std::atomic<int> gViews{0};

}  // namespace

View::View(DataFile& file) : file_(&file), id_(++gViews) {}

View::~View() {
  if (setFilled_) file_->dropPointerSet(id_);
}

void View::setKey(const Key& key) {
  order_ = file_->keyNumber(key);
  setToStart();
}

void View::setFileOrder() {
  order_ = -1;
  setToStart();
}

void View::setFilter(std::string_view expression) {
  const std::string_view text = trim(expression);
  if (text == filterText_) return;  // parsed already, when it was opened with it
  filterText_ = std::string(text);
  filter_.reset();
}

void View::setRecordFilter(std::function<bool(const Record&)> accept) {
  recordFilter_ = std::move(accept);
}

void View::setResolver(Expression::Resolver resolver) { resolver_ = std::move(resolver); }

void View::restrictTo(std::shared_ptr<const std::vector<int32_t>> pointers) { pointers_ = std::move(pointers); }

// How many leading components of the key decide what the filter says: every name it
// reads is a number or date among them (a text compares with its case, which the key
// ignores, and a memo is no part of any key). 0 when the filter reads anything else.
int View::skippable() const {
  if (!filter_ || order_ < 0) return 0;
  const Layout& layout = file_->layout();
  const Key& key = *layout.keys[static_cast<size_t>(order_)];
  int components = 0;
  for (const std::string& name : filter_->names()) {
    const Field* f = findField(layout, name);
    if (!f) {
      if (findMemo(layout, name)) return 0;
      continue;  // no field of the record: the same for every record
    }
    if (f->type == FieldType::String) return 0;
    const auto parts = key.parts();
    const auto at = std::find_if(parts.begin(), parts.end(), [f](const KeyComponent& c) { return c.field == f; });
    if (at == parts.end()) return 0;
    components = std::max(components, static_cast<int>(at - parts.begin()) + 1);
  }
  return components;
}

bool View::open() {
  open_ = false;
  if (!file_->isOpen()) {
    setError(kFileNotOpen);
    return false;
  }
  // A list opens its view again at every locate, with the filter it was parsed from.
  if (filterText_.empty()) filter_.reset();
  else if (!filter_) filter_ = Expression::parse(filterText_);
  if (!filterText_.empty() && !filter_) {
    setError(kInvalidFilter);
    return false;
  }
  skip_ = skippable();
  test_ = nullptr;
  if (filter_ || recordFilter_) {
    test_ = [this](const Record& r) {
      if (filter_ && !(resolver_ ? filter_->test(r, resolver_) : filter_->test(r))) {
        ++refused_;
        blocks_ += skip_ > 0 ? 1 : 0;
        return Verdict{false, skip_};
      }
      if (recordFilter_ && !recordFilter_(r)) {
        ++refused_;
        return Verdict{false, 0};
      }
      return Verdict{true, 0};
    };
  }
  // A set that cannot be kept leaves the view reading every record. An unrestricted
  // opening leaves the set with the file, for the next restricted one to find as it was.
  setInUse_ = pointers_ && file_->fillPointerSet(id_, pointers_);
  setFilled_ = setFilled_ || setInUse_;
  setToStart();
  open_ = true;
  clearError();
  return true;
}

void View::close() {
  open_ = false;
  test_ = nullptr;
}

bool View::ready() {
  if (open_ && file_->isOpen()) return true;
  setError(kFileNotOpen);
  return false;
}

void View::toSet(ScanPoint point) {
  scan_.restart(std::move(point));
  scan_.set = setInUse_ ? id_ : 0;
}

void View::setToStart() { toSet(ScanPoint{ScanPoint::At::Start, order_, {}, 0}); }

void View::setToKeyValues(int32_t pointer) { toSet(file_->keyValuesPoint(order_, pointer)); }

bool View::reset(std::string_view position) {
  if (!ready()) return false;
  const bool ok = file_->setPosition(scan_, order_, position);
  scan_.set = setInUse_ ? id_ : 0;
  return ok;
}

bool View::read(int dir) {
  if (!ready()) return false;
  return file_->read(scan_, dir, test_);
}

bool View::next() { return read(+1); }
bool View::previous() { return read(-1); }

std::string View::position() const { return file_->positionIn(order_); }

}  // namespace rt
