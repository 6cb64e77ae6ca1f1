// Reading keyed files: ordered scans by keyset ("the next record after (key, pointer)"),
// so a read touches only the rows it returns and never holds a statement open between
// operations; direct reads by key, pointer and position.
#include <algorithm>

#include "runtime/file/data_file_impl.h"
#include "runtime/file/file_error.h"
#include "runtime/file/key_codec.h"
#include "runtime/file/position.h"
#include "runtime/file/schema.h"

namespace rt {

void DataFile::Impl::prepareOrders() {
  keyColumn = schema::kColMemos + static_cast<int>(layout.memos.size() + layout.blobs.size());
  orders = ordersOver("records");
}

std::vector<OrderSql> DataFile::Impl::ordersOver(const std::string& from) const {
  const std::string select = "SELECT " + schema::rowColumns(layout);
  std::vector<OrderSql> out;
  OrderSql file;
  file.first = {select + " FROM " + from + " ORDER BY id", select + " FROM " + from + " ORDER BY id DESC"};
  file.beyond = {select + " FROM " + from + " WHERE id > ?1 ORDER BY id",
                 select + " FROM " + from + " WHERE id < ?1 ORDER BY id DESC"};
  file.from = {select + " FROM " + from + " WHERE id >= ?1 ORDER BY id",
               select + " FROM " + from + " WHERE id <= ?1 ORDER BY id DESC"};
  out.push_back(file);
  for (size_t k = 0; k < layout.keys.size(); ++k) {
    const std::string col = schema::keyColumn(k);
    const std::string sel = select + ", " + col + " FROM " + from;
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
    out.push_back(o);
  }
  return out;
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

namespace {

// The statements to run in turn from a scan point, with their bindings.
struct Step {
  const std::string* text;
  bool bindKey;
  bool bindPointer;
};

std::vector<Step> stepsFrom(const OrderSql& q, ScanPoint::At at, bool keyed, size_t w) {
  if (at == ScanPoint::At::Start) return {{&q.first[w], false, false}};
  if (!keyed) return {{at == ScanPoint::At::Point ? &q.from[w] : &q.beyond[w], false, true}};
  return {{at == ScanPoint::At::Point ? &q.eqFrom[w] : &q.eqAfter[w], true, true}, {&q.beyond[w], true, false}};
}

}  // namespace

int DataFile::Impl::fetch(ScanPoint& scan, int dir, size_t wanted, const RowTest& test) {
  scan.ahead.clear();
  scan.aheadNext = 0;
  scan.aheadDir = dir;
  scan.aheadEpoch = epoch;
  const size_t w = dir > 0 ? 0 : 1;
  const OrderSql& q = sqlOf(scan);
  const bool keyed = scan.order >= 0;
  const Key* key = keyed ? layout.keys[static_cast<size_t>(scan.order)] : nullptr;

  // Where the statements start: the scan point, moved on by each step past a refused
  // block of keys.
  ScanPoint::At at = scan.at;
  std::string from = scan.key;
  int64_t pointer = scan.pointer;
  size_t accepted = 0;
  const auto full = [&] { return accepted >= wanted || scan.ahead.size() >= kMaxFetchRows; };
  bool seek = true;
  while (seek && !full()) {
    seek = false;
    for (const Step& step : stepsFrom(q, at, keyed, w)) {
      sql::Stmt& s = db.cached(*step.text);
      if (!s) {
        fail(db.extendedCode());
        return -1;
      }
      sql::Use use(s);
      if (step.bindKey) s.bindBlob(1, from);
      if (step.bindPointer) s.bindInt(keyed ? 2 : 1, pointer);
      int rc = SQLITE_DONE;
      while (!seek && !full() && (rc = s.step()) == SQLITE_ROW) {
        ScanPoint::Row row;
        row.pointer = s.columnInt(schema::kColId);
        row.version = s.columnInt(schema::kColVer);
        if (keyed) row.key = std::string(s.columnBlob(keyColumn));
        row.image = std::string(s.columnBlob(schema::kColRec));
        int col = schema::kColMemos;
        for (size_t m = 0; m < layout.memos.size(); ++m) row.memos.emplace_back(s.columnBlob(col++));
        for (size_t b = 0; b < layout.blobs.size(); ++b) row.blobs.emplace_back(s.columnBlob(col++));
        if (test) {
          load(row, scratch);
          const Verdict v = test(scratch);
          row.accepted = v.accepted;
          if (!v.accepted && v.skip > 0 && key) {
            // Forward: on at the first key past the block; backward: before its first key.
            const std::string block = keys::encodePrefix(*key, scratch.bytes(), static_cast<size_t>(v.skip));
            row.resume = dir > 0 ? keys::successor(block) : block;
            if (!row.resume.empty()) {
              at = ScanPoint::At::Point;
              from = row.resume;
              pointer = 0;
              seek = true;
            }
          }
        }
        accepted += row.accepted ? 1 : 0;
        scan.ahead.push_back(std::move(row));
      }
      if (seek || full()) break;
      if (rc != SQLITE_DONE) {
        scan.ahead.clear();
        fail(rc);
        return -1;
      }
    }
  }
  return scan.ahead.empty() ? 0 : 1;
}

bool DataFile::read(ScanPoint& scan, int dir, const RowTest& test) {
  Impl& d = *impl_;
  if (!isOpen()) {
    setError(kRecordNotAvailable);
    return false;
  }
  for (;;) {
    bool fresh = scan.aheadDir == dir && scan.aheadEpoch == d.epoch &&
                 scan.aheadNext < scan.ahead.size();
    if (!fresh) {
      int got = d.fetch(scan, dir, d.quickScan ? Impl::kQuickScanRows : 1, test);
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
    if (scan.order >= 0) scan.key = row.key;
    if (!row.resume.empty()) {
      scan.at = ScanPoint::At::Point;
      scan.key = row.resume;
      scan.pointer = 0;
    }
    if (!row.accepted) continue;
    Impl::load(row, rec);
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
  Impl& d = *impl_;
  auto p = pos::parse(text);
  if (!isOpen() || !p || p->order != order ||
      (order >= 0 && static_cast<size_t>(order) >= layout_->keys.size())) {
    setError(kRecordNotAvailable);
    return false;
  }
  scan = ScanPoint{ScanPoint::At::Point, order, p->key, p->pointer};
  if (order >= 0 && p->pointer > 0) {
    // While the record is there, it is where the scan resumes, wherever its key now is.
    std::string col = schema::keyColumn(static_cast<size_t>(order));
    sql::Stmt& s = d.db.cached("SELECT " + col + " FROM records WHERE id = ?1 AND " + col +
                               " IS NOT NULL");
    if (!s) return d.fail(d.db.extendedCode());
    sql::Use use(s);
    s.bindInt(1, p->pointer);
    int rc = s.step();
    if (rc == SQLITE_ROW) scan.key = std::string(s.columnBlob(0));
    else if (rc != SQLITE_DONE) return d.fail(rc);
  }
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
