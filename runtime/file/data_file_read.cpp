// Reading keyed files: ordered scans by keyset ("the next record after (key, pointer)"),
// so a read touches only the rows it returns and never holds a statement open between
// operations; direct reads by key, pointer and position.
#include <algorithm>
#include <array>

#include "runtime/file/data_file_impl.h"
#include "runtime/file/file_error.h"
#include "runtime/file/key_codec.h"
#include "runtime/file/position.h"
#include "runtime/file/schema.h"

namespace rt {

void DataFile::Impl::prepareOrders() {
  const std::string select = "SELECT " + schema::rowColumns(layout);
  keyColumn = schema::kColMemos + static_cast<int>(layout.memos.size() + layout.blobs.size());
  orders.clear();
  OrderSql file;
  file.first = {select + " FROM records ORDER BY id", select + " FROM records ORDER BY id DESC"};
  file.beyond = {select + " FROM records WHERE id > ?1 ORDER BY id",
                 select + " FROM records WHERE id < ?1 ORDER BY id DESC"};
  file.from = {select + " FROM records WHERE id >= ?1 ORDER BY id",
               select + " FROM records WHERE id <= ?1 ORDER BY id DESC"};
  orders.push_back(file);
  for (size_t k = 0; k < layout.keys.size(); ++k) {
    const std::string col = schema::keyColumn(k);
    const std::string sel = select + ", " + col + " FROM records";
    OrderSql o;
    const std::string notNull = layout.keys[k]->optional ? " WHERE " + col + " IS NOT NULL" : "";
    o.first = {sel + notNull + " ORDER BY " + col + ", id",
               sel + notNull + " ORDER BY " + col + " DESC, id DESC"};
    o.eqAfter = {sel + " WHERE " + col + " = ?1 AND id > ?2 ORDER BY id",
                 sel + " WHERE " + col + " = ?1 AND id < ?2 ORDER BY id DESC"};
    o.eqFrom = {sel + " WHERE " + col + " = ?1 AND id >= ?2 ORDER BY id",
                sel + " WHERE " + col + " = ?1 AND id <= ?2 ORDER BY id DESC"};
    o.beyond = {sel + " WHERE " + col + " > ?1 ORDER BY " + col + ", id",
                sel + " WHERE " + col + " < ?1 ORDER BY " + col + " DESC, id DESC"};
    o.exact = sel + " WHERE " + col + " = ?1 ORDER BY id LIMIT 1";
    orders.push_back(o);
  }
}

void DataFile::Impl::load(const sql::Stmt& s, Record& into) const {
  std::string_view image = s.columnBlob(schema::kColRec);
  unsigned char* bytes = into.bytes();
  size_t n = std::min(image.size(), into.size());
  std::copy_n(image.data(), n, bytes);
  std::fill(bytes + n, bytes + into.size(), 0);
  int col = schema::kColMemos;
  for (std::string& m : into.memos()) m = std::string(s.columnBlob(col++));
  for (std::string& b : into.blobs()) b = std::string(s.columnBlob(col++));
}

void DataFile::Impl::makeCurrent(int64_t id, int64_t ver) {
  current = id;
  if (watchNext) {
    watchedId = id;
    watchedVer = ver;
  } else {
    watchedId = 0;
  }
  watchNext = false;
}

void DataFile::Impl::load(const ScanPoint::Row& row, Record& into) {
  unsigned char* bytes = into.bytes();
  size_t n = std::min(row.image.size(), into.size());
  std::copy_n(row.image.data(), n, bytes);
  std::fill(bytes + n, bytes + into.size(), 0);
  into.memos() = row.memos;
  into.blobs() = row.blobs;
}

void DataFile::Impl::take(ScanPoint::Row& row, Record& into) {
  unsigned char* bytes = into.bytes();
  size_t n = std::min(row.image.size(), into.size());
  std::copy_n(row.image.data(), n, bytes);
  std::fill(bytes + n, bytes + into.size(), 0);
  into.memos().swap(row.memos);
  into.blobs().swap(row.blobs);
}

int DataFile::Impl::locate(ScanPoint& scan) {
  const std::string col = schema::keyColumn(static_cast<size_t>(scan.order));
  sql::Stmt& s = db.cached("SELECT " + col + " FROM records WHERE id = ?1 AND " + col + " IS NOT NULL");
  if (!s) return db.extendedCode();
  sql::Use use(s);
  s.bindInt(1, scan.pointer);
  const int rc = s.step();
  if (rc == SQLITE_ROW) scan.key = std::string(s.columnBlob(0));
  else if (rc != SQLITE_DONE) return rc;
  scan.locate = false;
  return SQLITE_OK;
}

int DataFile::Impl::fetch(ScanPoint& scan, int dir, size_t wanted,
                          const std::function<bool(const Record&)>& accept) {
  // The statements of one fetch share one read of the file: one lock, one look at the
  // file's state, where each statement on its own would take its own.
  const bool own = !db.inTransaction() && db.exec("BEGIN") == SQLITE_OK;
  const int got = fetchRows(scan, dir, wanted, accept);
  if (own && db.inTransaction()) db.exec("COMMIT");
  return got;
}

int DataFile::Impl::fetchRows(ScanPoint& scan, int dir, size_t wanted,
                              const std::function<bool(const Record&)>& accept) {
  if (scan.locate) {
    if (int rc = locate(scan); rc != SQLITE_OK) {
      fail(rc);
      return -1;
    }
  }
  scan.aheadNext = 0;
  scan.aheadDir = dir;
  scan.aheadEpoch = epoch;
  const size_t w = dir > 0 ? 0 : 1;
  const OrderSql& q = sqlOf(scan.order);
  const bool keyed = scan.order >= 0;

  // The statements to run in turn from the scan point, with their bindings.
  struct Step {
    const std::string* text;
    bool bindKey;
    bool bindPointer;
  };
  std::array<Step, 2> steps{};
  size_t stepCount = 0;
  if (scan.at == ScanPoint::At::Start) {
    steps[stepCount++] = {&q.first[w], false, false};
  } else if (!keyed) {
    steps[stepCount++] = {scan.at == ScanPoint::At::Point ? &q.from[w] : &q.beyond[w], false, true};
  } else {
    steps[stepCount++] = {scan.at == ScanPoint::At::Point ? &q.eqFrom[w] : &q.eqAfter[w], true, true};
    steps[stepCount++] = {&q.beyond[w], true, false};
  }
  // Rows are read into the storage of the rows read before, so that a page read again
  // and again allocates nothing.
  auto assign = [](std::string& to, std::string_view from) { to.assign(from.data(), from.size()); };
  size_t rows = 0, accepted = 0;
  for (size_t i = 0; i < stepCount; ++i) {
    const Step& step = steps[i];
    sql::Stmt& s = db.cached(*step.text);
    if (!s) {
      scan.ahead.clear();
      fail(db.extendedCode());
      return -1;
    }
    sql::Use use(s);
    if (step.bindKey) s.bindBlob(1, scan.key);
    if (step.bindPointer) s.bindInt(keyed ? 2 : 1, scan.pointer);
    int rc = SQLITE_DONE;
    while (accepted < wanted && rows < kMaxFetchRows && (rc = s.step()) == SQLITE_ROW) {
      if (rows == scan.ahead.size()) scan.ahead.emplace_back();
      ScanPoint::Row& row = scan.ahead[rows++];
      row.pointer = s.columnInt(schema::kColId);
      row.version = s.columnInt(schema::kColVer);
      if (keyed) assign(row.key, s.columnBlob(keyColumn));
      assign(row.image, s.columnBlob(schema::kColRec));
      int col = schema::kColMemos;
      row.memos.resize(layout.memos.size());
      for (std::string& m : row.memos) assign(m, s.columnBlob(col++));
      row.blobs.resize(layout.blobs.size());
      for (std::string& b : row.blobs) assign(b, s.columnBlob(col++));
      row.accepted = true;
      if (accept) {
        load(row, scratch);
        row.accepted = accept(scratch);
      }
      accepted += row.accepted ? 1 : 0;
    }
    if (accepted >= wanted || rows >= kMaxFetchRows) break;
    if (rc != SQLITE_DONE) {
      scan.ahead.clear();
      fail(rc);
      return -1;
    }
  }
  scan.ahead.resize(rows);
  return rows == 0 ? 0 : 1;
}

bool DataFile::read(ScanPoint& scan, int dir, const std::function<bool(const Record&)>& accept) {
  Impl& d = *impl_;
  if (!isOpen()) {
    setError(kRecordNotAvailable);
    return false;
  }
  for (;;) {
    bool fresh = scan.aheadDir == dir && scan.aheadEpoch == d.epoch &&
                 scan.aheadNext < scan.ahead.size();
    if (!fresh) {
      int got = d.fetch(scan, dir, d.quickScan ? Impl::kQuickScanRows : 1, accept);
      if (got < 0) return false;
      if (got == 0) {
        setError(kRecordNotAvailable);
        return false;
      }
    }
    ScanPoint::Row& row = scan.ahead[scan.aheadNext++];
    // The scan moves past every row it steps over, accepted or not.
    scan.at = ScanPoint::At::Read;
    scan.pointer = row.pointer;
    if (scan.order >= 0) scan.key.swap(row.key);
    if (!row.accepted) continue;
    Impl::take(row, rec);
    d.makeCurrent(row.pointer, row.version);
    clearError();
    return true;
  }
}

void DataFile::setFileOrder() { scan_ = ScanPoint{ScanPoint::At::Start, -1, {}, 0}; }

void DataFile::setKey(const Key& key) {
  scan_ = ScanPoint{ScanPoint::At::Start, keyNumber(key), {}, 0};
}

void DataFile::setKeyValues(const Key& key, int32_t pointer) {
  scan_ = keyValuesPoint(keyNumber(key), pointer);
}

ScanPoint DataFile::keyValuesPoint(int order, int32_t pointer) const {
  ScanPoint p{ScanPoint::At::Point, order, {}, std::max<int64_t>(pointer, 0)};
  if (order >= 0) p.key = keys::encode(*layout_->keys[static_cast<size_t>(order)], rec.bytes());
  return p;
}

bool DataFile::next() { return read(scan_, +1, {}); }
bool DataFile::previous() { return read(scan_, -1, {}); }

namespace {

// The one row a direct read selected, loaded into the buffer as the current record; 33
// when there is none.
bool takeRow(DataFile::Impl& d, sql::Stmt& s, Record& rec) {
  const int rc = s.step();
  if (rc == SQLITE_ROW) {
    d.load(s, rec);
    d.makeCurrent(s.columnInt(schema::kColId), s.columnInt(schema::kColVer));
    clearError();
    return true;
  }
  if (rc == SQLITE_DONE) {
    setError(kRecordNotAvailable);
    return false;
  }
  return d.fail(rc);
}

}  // namespace

bool DataFile::get(const Key& key) {
  Impl& d = *impl_;
  int k = keyNumber(key);
  if (!isOpen() || k < 0 || keys::leavesOut(key, rec.bytes())) {
    setError(kRecordNotAvailable);
    return false;
  }
  std::string value = keys::encode(key, rec.bytes());
  sql::Stmt& s = d.db.cached(d.sqlOf(k).exact);
  if (!s) return d.fail(d.db.extendedCode());
  sql::Use use(s);
  s.bindBlob(1, value);
  return takeRow(d, s, rec);
}

bool DataFile::getByPointer(int32_t pointer) {
  Impl& d = *impl_;
  if (!isOpen() || pointer <= 0) {
    setError(kRecordNotAvailable);
    return false;
  }
  sql::Stmt& s = d.db.cached("SELECT " + schema::rowColumns(layout()) + " FROM records WHERE id = ?1");
  if (!s) return d.fail(d.db.extendedCode());
  sql::Use use(s);
  s.bindInt(1, pointer);
  return takeRow(d, s, rec);
}

int32_t DataFile::pointer() const { return static_cast<int32_t>(impl_->current); }

std::string DataFile::positionIn(int order) const {
  pos::Position p;
  p.order = order;
  p.pointer = impl_->current;
  if (order >= 0) p.key = keys::encode(*layout_->keys[static_cast<size_t>(order)], rec.bytes());
  return pos::format(p);
}

std::string DataFile::position(const Key& key) const { return positionIn(keyNumber(key)); }
std::string DataFile::position() const { return positionIn(pos::kFileOrder); }

bool DataFile::setPosition(ScanPoint& scan, int order, std::string_view text) {
  auto p = pos::parse(text);
  if (!isOpen() || !p || p->order != order ||
      (order >= 0 && static_cast<size_t>(order) >= layout_->keys.size())) {
    setError(kRecordNotAvailable);
    return false;
  }
  // The rows read ahead are gone with the old point; their storage is kept for the next.
  ScanPoint point{ScanPoint::At::Point, order, p->key, p->pointer};
  point.locate = order >= 0 && p->pointer > 0;
  point.ahead = std::move(scan.ahead);
  point.aheadDir = 0;
  scan = std::move(point);
  clearError();
  return true;
}

bool DataFile::reset(const Key& key, std::string_view position) {
  return setPosition(scan_, keyNumber(key), position);
}

bool DataFile::reset(std::string_view filePosition) {
  return setPosition(scan_, pos::kFileOrder, filePosition);
}

bool DataFile::reget(std::string_view position) {
  auto p = pos::parse(position);
  if (!p || p->pointer <= 0 || p->pointer > INT32_MAX) {
    setError(kRecordNotAvailable);
    return false;
  }
  return getByPointer(static_cast<int32_t>(p->pointer));
}

}  // namespace rt
