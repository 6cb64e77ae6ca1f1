// The browse's page: the view in the key of the sort order, rows read a page at a time in
// either direction, the two ways to position the list, rebuilding the page, and scrolling.
#include <algorithm>

#include "runtime/file/file_error.h"
#include "runtime/value/picture.h"
#include "runtime/window/program.h"
#include "shell/browse.h"
#include "shell/file_use.h"
#include "shell/record_update.h"
#include "shell/records/tagfile.h"
#include "shell/tagging.h"
#include "shell/warnings.h"

namespace shell {
namespace {

// Reads the `rows` records a fill wants at once, while it wants more than one: a page is
// then one read of the file, not one per row nor more than the page.
class QuickScan {
 public:
  QuickScan(rt::DataFile& file, int rows) : file_(rows > 1 ? &file : nullptr) {
    if (file_) file_->readAhead(static_cast<size_t>(rows));
  }
  ~QuickScan() {
    if (file_) file_->readAhead(0);
  }
  QuickScan(const QuickScan&) = delete;
  QuickScan& operator=(const QuickScan&) = delete;

 private:
  rt::DataFile* file_;
};

bool upward(rt::EventKind k) {
  return k == rt::EventKind::ScrollUp || k == rt::EventKind::PageUp || k == rt::EventKind::ScrollTop;
}

}  // namespace

const SortOrder& Browse::order() const {
  return setup_.orders[static_cast<size_t>(std::max(order_, 1) - 1)];
}

int Browse::pageSize() { return std::max(1, window().listRows(list_)); }

// The view closed and opened again in the order's key with its filter, and the tags as
// they are now.
bool Browse::setUpView() {
  knowTags();
  return openView(view_, order().key);
}

// A view of the file with the order's filter, along `key` (nullptr: in file order). A
// filter that does not take shows its warning and the view goes on without it.
bool Browse::openView(rt::View& view, const rt::Key* key) {
  view.close();
  if (key) view.setKey(*key);
  else view.setFileOrder();
  view.setFilter(order().parts.filter);
  // Only the tagged records show: while they are few, they alone are read.
  view.restrictTo(showTagged_ ? knownTags_ : nullptr);
  if (view.open()) return true;
  ShowWarningNoText(36);
  view.setFilter("");
  return view.open();
}

// One record of the view in `dir`; false at the end. Any other error shows its warning and
// closes the browse.
bool Browse::read(int dir) { return read(view_, dir); }

bool Browse::read(rt::View& view, int dir) {
  if (failed_) return false;
  if (dir > 0 ? view.next() : view.previous()) {
    ++reads_;
    return true;
  }
  if (rt::errorCode() == rt::kRecordNotAvailable) return false;
  failed_ = true;
  ShowWarningWithText(35, labelWordOf(file().layout()));
  if (windowOpen()) window().post(rt::EventKind::CloseWindow);
  return false;
}

// Showing the tagged records only, the list reads them alone however many they are.
void Browse::knowTags() {
  knownTags_ = showTagged_ ? AllTaggedPointers(setup_.tagTable) : FewTaggedPointers(setup_.tagTable);
}

bool Browse::tagged() const {
  if (setup_.tagTable == 0) return false;
  if (knownTags_) return std::binary_search(knownTags_->begin(), knownTags_->end(), file().pointer());
  return IsTagged(setup_.tagTable, file().pointer());
}

bool Browse::passes(bool isTagged) { return (!showTagged_ || isTagged) && acceptRecord(file().rec); }

void Browse::columnPictures() {
  const std::vector<rt::ListColumn>& defined = window().def().control(list_).columns;
  pictures_.clear();
  for (size_t i = 0; i < setup_.columns.size(); ++i) {
    const Column& c = setup_.columns[i];
    const std::string& picture = !c.picture.empty() ? c.picture : i < defined.size() ? defined[i].picture : c.picture;
    if (c.text) {
      if (picture.empty()) pictures_.emplace_back();
      else pictures_.push_back(rt::Picture::parse(picture));
    } else if (c.field) {
      pictures_.push_back(rt::fieldPicture(picture.empty() ? c.field->picture : picture, *c.field));
    } else {
      pictures_.emplace_back();
    }
  }
}

// The row of the current record, made in the storage of `row` (a row that left the list).
// The record's bytes go to the row by exchange: the buffer is left with the storage of a
// row gone by until the fill ends, and every fill ends in afterFill(), which copies the
// highlighted row back into it (or clears it).
void Browse::makeRow(Row& row, bool isTagged, rt::DayNumber today) {
  rt::DataFile& f = file();
  row.pointer = f.pointer();
  row.tagged = isTagged;
  row.tagAsked = true;
  const size_t columns = setup_.columns.size();
  if (pictures_.size() != columns) columnPictures();
  row.shown.cells.resize(columns);
  row.shown.icons.assign(columns, 0);
  row.shown.marked = false;
  // Every row of every page passes here, once per column: the tables are walked by
  // pointer, which a cell's formatting (a write through a string) would otherwise make
  // the compiler look up again for each column.
  const Column* const columnsOf = setup_.columns.data();
  const std::optional<rt::Picture>* const picturesOf = pictures_.data();
  std::string* const cells = row.shown.cells.data();
  int* const icons = row.shown.icons.data();
  for (size_t i = 0; i < columns; ++i) {
    const Column& c = columnsOf[i];
    std::string& text = cells[i];
    int& icon = icons[i];
    const std::optional<rt::Picture>& picture = picturesOf[i];
    if (c.mark) {
      if (isTagged) text.assign(1, 'X');
      else text.clear();
      icon = isTagged ? c.markIcon : c.unmarkedIcon;
      continue;
    }
    if (c.text) text = picture ? rt::formatValue(*picture, c.text(f.rec)) : c.text(f.rec);
    else if (c.field) rt::formatInto(text, *picture, f.rec, *c.field);
    else text.clear();
    if (c.icon) icon = c.icon(f.rec, today);
  }
  f.rec.swapImage(row.image);
}

rt::ListRow& Browse::cellsOf(Row& row) {
  if (row.onPage >= 0) row.shown = shownPage_[static_cast<size_t>(row.onPage)];
  row.onPage = -1;
  return row.shown;
}

// The rows leave the list; their storage is kept for the rows read next.
void Browse::dropRows() {
  for (Row& r : rows_) spare_.push_back(std::move(r));
  rows_.clear();
}

// The view set where a row stood when it was read: at its key as read and, among equal
// keys, at `pointer`. A record that moved or went since leaves the list where it was.
void Browse::startAt(const Row& row, int32_t pointer) {
  rt::Record& r = file().rec;
  std::copy_n(row.image.data(), std::min(row.image.size(), r.size()), r.bytes());
  view_.setToKeyValues(pointer);
}

// Just beyond a row in `dir`, so that the row's own record is not read again.
void Browse::startBeyond(const Row& row, int dir) { startAt(row, dir > 0 ? row.pointer + 1 : row.pointer - 1); }

// Reads up to `count` records that pass the filters in `dir` and adds their rows at that
// end, dropping rows at the other end of a full list. With rows in the list it goes on
// beyond the row at that end; `fromView` goes on from where the view stands. Returns how
// many records were not found.
int Browse::fill(int count, int dir, bool fromView) {
  if (count <= 0 || failed_) return std::max(count, 0);
  // Taken before the read: a change that lands during it moves the mark.
  const PageMade now = pageNow();
  if (rows_.empty()) {
    pageMade_ = now;
    atStart_ = atEnd_ = false;
  } else if (pageMade_ != now) {
    pageMade_.reset();
  }
  // A page that reached the view's end in `dir`, read from files that still stand as
  // they were, has nothing beyond it: PgUp on the first page reads nothing.
  if (!rows_.empty() && !fromView && pageMade_ && (dir > 0 ? atEnd_ : atStart_)) return count;
  QuickScan quick(file(), count);
  if (!rows_.empty() && !fromView) startBeyond(dir > 0 ? rows_.back() : rows_.front(), dir);
  const size_t page = static_cast<size_t>(pageSize());
  // With many tags, and all records shown, the tags of the page are asked for at once
  // when it is full, not record by record.
  const bool askLater = setup_.tagTable != 0 && !knownTags_ && !showTagged_;
  const rt::DayNumber today = rt::today();
  while (count > 0 && read(dir)) {
    const bool isTagged = !askLater && tagged();
    if (!passes(isTagged)) continue;
    // A row that left the list lends its storage to the new one.
    while (rows_.size() >= page) {
      spare_.push_back(std::move(dir > 0 ? rows_.front() : rows_.back()));
      if (dir > 0) rows_.pop_front();
      else rows_.pop_back();
      (dir > 0 ? atStart_ : atEnd_) = false;
    }
    Row row;
    if (!spare_.empty()) {
      row = std::move(spare_.back());
      spare_.pop_back();
    }
    makeRow(row, isTagged, today);
    row.onPage = -1;
    row.tagAsked = !askLater;
    if (dir > 0) rows_.push_back(std::move(row));
    else rows_.push_front(std::move(row));
    --count;
  }
  // Short of `count`: nothing passes beyond the row now at that end.
  if (!failed_) (dir > 0 ? atEnd_ : atStart_) = count > 0;
  return count;
}

void Browse::resetAtKeyValues() {
  setUpView();
  // In the file's own order there are no key values: the list starts at the file's
  // current record, or at the beginning when there is none.
  if (order().key) view_.setToKeyValues();
  else if (file().pointer() != 0) view_.reset(file().position());
  else view_.setToStart();
  reset();
}

// `justRead`: the record was read again from the file just now, so its key is the one in
// the buffer and the page is read from there at once. Otherwise the buffer may differ from
// what is stored, and the read looks up where the record stands now.
void Browse::resetAtRecord(bool justRead) {
  setUpView();
  if (justRead) {
    view_.setToKeyValues(file().pointer());
  } else {
    const SortOrder& o = order();
    view_.reset(o.key ? file().position(*o.key) : file().position());
  }
  reset();
}

// The list shown from the record the view stands at: that record highlighted, the page
// filled after it and, near the end, topped up from before it. Past the last record the
// list shows the last page with its last row highlighted.
void Browse::reset() {
  rt::BusyCursor busy;  // a filter may pass over many records before a page is full
  dropRows();
  int32_t found = 0;
  // The record and the page after it in one read.
  const int left = fill(pageSize(), +1, true);
  if (!rows_.empty()) {
    found = rows_.front().pointer;
    fill(left, -1);
  } else {
    view_.setToStart();
    fill(pageSize(), -1, true);
    atEnd_ = !failed_;
  }
  selected_ = rowCount();
  for (int i = 0; i < rowCount(); ++i)
    if (rows_[static_cast<size_t>(i)].pointer == found) selected_ = i + 1;
  afterFill();
  postNewSelection();
}

void Browse::refillKeepingPage() { refill(Refill::KeepPage); }

// In the file's own order, with the order's filter: what is added up does not depend on
// the order, and a plain scan of the file reads far faster than one along a key.
bool Browse::forEachRecord(const std::function<void(const rt::Record&)>& each) {
  if (failed_) return false;
  bool opened;
  {
    rt::View all(file());
    opened = openView(all, nullptr);
    QuickScan quick(file(), opened ? 32 : 0);
    if (opened) all.setToStart();
    while (opened && read(all, +1))
      if (passes(showTagged_ && tagged())) each(file().rec);
  }
  if (rows_.empty()) clearRecord();
  else copyRow();
  return opened && !failed_;
}

rt::Decimal Browse::sumOf(const rt::Field& field) {
  rt::BusyCursor busy;
  rt::Decimal sum;
  forEachRecord([&](const rt::Record& r) { sum += r.getDecimal(field); });
  return sum;
}

Browse::PageMade Browse::pageNow() {
  PageMade m{file().changeMark(), {}, order_, showTagged_, pageSize()};
  if (setup_.tagTable != 0) m.tags = dataFile(rec::TagFile_).changeMark();
  return m;
}

bool Browse::pageStands() { return !rows_.empty() && pageMade_ && *pageMade_ == pageNow(); }

void Browse::refill(Refill mode) {
  // After a window that changed nothing (a cancelled form, the list regaining the focus)
  // the rows read again would be the ones the list holds.
  if (mode == Refill::KeepPage && pageStands()) return afterFill();
  rt::BusyCursor busy;
  // The tags as they are now: others may have tagged or untagged meanwhile.
  if (showTagged_) setUpView();
  else knowTags();
  int32_t remembered = 0;
  int dir = +1;
  if (mode == Refill::KeepPage && !rows_.empty()) {
    // The highlighted record stays highlighted (the last row when it lies beyond the list).
    remembered = rows_[static_cast<size_t>(std::clamp(selected_, 1, rowCount()) - 1)].pointer;
    startAt(rows_.front(), rows_.front().pointer);
  } else {
    view_.setToStart();
    if (mode == Refill::FromEnd) dir = -1;
  }
  dropRows();
  const int left = fill(pageSize(), dir, true);
  if (remembered == 0) (dir > 0 ? atStart_ : atEnd_) = !failed_;  // read from that end
  if (remembered != 0 && left > 0) {
    if (rows_.empty()) view_.setToStart();
    fill(left, -dir);
  }
  selected_ = dir < 0 || remembered != 0 ? rowCount() : 1;
  for (int i = 0; i < rowCount() && remembered != 0; ++i)
    if (rows_[static_cast<size_t>(i)].pointer == remembered) selected_ = i + 1;
  afterFill();
}

// With rows: the highlighted row into the buffer, the buttons for a record enabled.
// Without: a blank buffer and those buttons disabled.
void Browse::afterFill() {
  askPageTags();
  if (rows_.empty()) {
    selected_ = 0;
    clearRecord();
  } else {
    selected_ = std::clamp(selected_, 1, rowCount());
    copyRow();
  }
  enableForRows();
  showRows();
}

// A row made since the last page lends its cells to the new page rather than copying them;
// a row the last page showed copies its cells from there.
void Browse::showRows() {
  shown_.resize(rows_.size());
  for (size_t i = 0; i < rows_.size(); ++i) {
    Row& row = rows_[i];
    if (row.onPage >= 0) shown_[i] = shownPage_[static_cast<size_t>(row.onPage)];
    else std::swap(shown_[i], row.shown);
    row.onPage = static_cast<int>(i);
  }
  window().swapRows(list_, shown_, selected_);
  shownPage_ = window().page(list_);
  pageShown_ = pageSize();
  // The scroll bar only while there is more than the list can show at once.
  window().setScrollBar(list_, rowCount() >= pageSize());
}

void Browse::copyRow() {
  if (rows_.empty() || selected_ < 1 || selected_ > rowCount()) return;
  const std::vector<unsigned char>& image = rows_[static_cast<size_t>(selected_ - 1)].image;
  rt::Record& r = file().rec;
  std::copy_n(image.data(), std::min(image.size(), r.size()), r.bytes());
}

void Browse::clearRecord() { file().rec.clear(); }

void Browse::scroll(rt::EventKind kind) {
  using K = rt::EventKind;
  if (rows_.empty() || failed_) return;
  selected_ = std::clamp(window().selectedRow(list_), 1, rowCount());
  const int page = pageSize();
  int left = 0;
  bool fetched = true;
  switch (kind) {
    case K::ScrollUp:
      if (selected_ > 1) {
        --selected_;
        fetched = false;
      } else {
        left = fill(1, -1);
      }
      break;
    case K::ScrollDown:
      if (selected_ < rowCount()) {
        ++selected_;
        fetched = false;
      } else {
        left = fill(1, +1);
        selected_ = rowCount();
      }
      break;
    case K::PageUp:
      left = fill(page, -1);
      selected_ -= left;
      break;
    case K::PageDown:
      left = fill(page, +1);
      selected_ += left;
      break;
    case K::ScrollTop:
    case K::ScrollBottom:
      dropRows();
      view_.setToStart();
      left = fill(page, kind == K::ScrollTop ? +1 : -1, true);
      (kind == K::ScrollTop ? atStart_ : atEnd_) = !failed_;
      selected_ = kind == K::ScrollTop ? 1 : rowCount();
      break;
    default:
      return;
  }
  afterFill();
  postNewSelection();
  if (order().parts.locator != Locator::Step) orders_[static_cast<size_t>(order_ - 1)].locator.clear();
  if (fetched) setNoStopsThumb(kind, left);
}

// Without thumb stops the thumb only tells whether the list stands at an end: 0 for a
// list that is not full or that reached the top, 100 at the bottom, 50 in between. A move
// inside the page leaves it where it was.
void Browse::setNoStopsThumb(rt::EventKind kind, int left) {
  using K = rt::EventKind;
  if (order().parts.stops != Stops::None) return;
  if (rowCount() < pageSize()) thumb_ = 0;
  else if (kind == K::ScrollTop || (upward(kind) && left > 0)) thumb_ = 0;
  else if (kind == K::ScrollBottom || (!upward(kind) && left > 0)) thumb_ = 100;
  else thumb_ = 50;
}

}  // namespace shell
