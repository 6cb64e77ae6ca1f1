// Reading keyed files: ordered scans by keyset ("the next record after (key, pointer)"),
// so a read touches only the rows it returns and never holds a statement open between
// operations; direct reads by key, pointer and position.
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "runtime/file/data_file_impl.h"
#include "runtime/file/file_error.h"
#include "runtime/file/key_codec.h"
#include "runtime/file/position.h"
#include "runtime/file/schema.h"

namespace rt {

namespace {

// One counter per file label, made on first use; the map never drops an entry, so a
// counter's address stays valid for the callers that keep it.
struct LabelCounters {
  std::mutex guard;
  std::map<std::string, std::atomic<int64_t>, std::less<>> counters;

  std::atomic<int64_t>& of(std::string_view label) {
    std::lock_guard<std::mutex> lock(guard);
    auto it = counters.find(label);
    if (it == counters.end()) it = counters.try_emplace(std::string(label), 0).first;
    return it->second;
  }
};

}  // namespace

std::atomic<int64_t>& readCounter(std::string_view label) {
  static LabelCounters rows;
  return rows.of(label);
}

std::atomic<int64_t>& statementCounter(std::string_view label) {
  static LabelCounters statements;
  return statements.of(label);
}

std::atomic<int64_t>& keyWriteCounter(std::string_view label) {
  static LabelCounters written;
  return written.of(label);
}

int64_t keysWrittenTo(std::string_view label) { return keyWriteCounter(label).load(std::memory_order_relaxed); }

int64_t readStatementsOn(std::string_view label) {
  return statementCounter(label).load(std::memory_order_relaxed);
}

int64_t rowsReadFrom(std::string_view label) { return readCounter(label).load(std::memory_order_relaxed); }

void DataFile::Impl::prepareOrders() {
  keyColumn = schema::kColMemos + static_cast<int>(layout.memos.size() + layout.blobs.size());
  orders = ordersOver("records");
  byPointerText = "SELECT " + schema::rowColumns(layout) + " FROM records WHERE id = ?1";
}

std::vector<OrderSql> DataFile::Impl::ordersOver(const std::string& from, const std::string& only) const {
  const std::string select = "SELECT " + schema::rowColumns(layout);
  // Every statement's conditions, with `only` (a condition every row must meet) among them.
  const auto where = [&only](const std::string& cond) {
    if (only.empty()) return cond.empty() ? std::string() : " WHERE " + cond;
    return " WHERE " + (cond.empty() ? only : only + " AND " + cond);
  };
  std::vector<OrderSql> out;
  OrderSql file;
  const std::string rows = select + " FROM " + from;
  file.first = {rows + where("") + " ORDER BY id", rows + where("") + " ORDER BY id DESC"};
  file.beyond = {rows + where("id > ?1") + " ORDER BY id", rows + where("id < ?1") + " ORDER BY id DESC"};
  file.from = {rows + where("id >= ?1") + " ORDER BY id", rows + where("id <= ?1") + " ORDER BY id DESC"};
  out.push_back(file);
  for (size_t k = 0; k < layout.keys.size(); ++k) {
    const std::string col = schema::keyColumn(k);
    const std::string sel = select + ", " + col + " FROM " + from;
    OrderSql o;
    const std::string notNull = layout.keys[k]->optional ? col + " IS NOT NULL" : "";
    o.first = {sel + where(notNull) + " ORDER BY " + col + ", id",
               sel + where(notNull) + " ORDER BY " + col + " DESC, id DESC"};
    o.eqAfter = {sel + where(col + " = ?1 AND id > ?2") + " ORDER BY id",
                 sel + where(col + " = ?1 AND id < ?2") + " ORDER BY id DESC"};
    o.eqFrom = {sel + where(col + " = ?1 AND id >= ?2") + " ORDER BY id",
                sel + where(col + " = ?1 AND id <= ?2") + " ORDER BY id DESC"};
    o.beyond = {sel + where(col + " > ?1") + " ORDER BY " + col + ", id",
                sel + where(col + " < ?1") + " ORDER BY " + col + " DESC, id DESC"};
    o.keyFrom = {sel + where(col + " >= ?1") + " ORDER BY " + col + ", id", o.beyond[1]};
    o.exact = sel + where(col + " = ?1") + " ORDER BY id LIMIT 1";
    o.keyOf = "SELECT " + col + " FROM records WHERE id = ?1 AND " + col + " IS NOT NULL";
    out.push_back(o);
  }
  return out;
}

namespace {

// A stored image into `size` fixed bytes; what the image lacks (a field added since it was
// written) is zero.
void loadImage(std::string_view image, unsigned char* bytes, size_t size) {
  const size_t n = std::min(image.size(), size);
  if (n) std::memcpy(bytes, image.data(), n);
  if (n < size) std::memset(bytes + n, 0, size - n);
}

}  // namespace

void DataFile::Impl::load(const sql::Stmt& s, Record& into) const {
  loadImage(s.columnBlob(schema::kColRec), into.bytes(), into.size());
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

void DataFile::Impl::take(ScanPoint::Row& row, Record& into) {
  into.swapImage(row.image);
  into.memos().swap(row.memos);
  into.blobs().swap(row.blobs);
}

int DataFile::Impl::locate(ScanPoint& scan) {
  sql::Stmt& s = db.cached(sqlOf(scan.order).keyOf);
  if (!s) return db.extendedCode();
  sql::Use use(s);
  s.bindInt(1, scan.pointer);
  asked();
  const int rc = s.step();
  if (rc == SQLITE_ROW) scan.key = std::string(s.columnBlob(0));
  else if (rc != SQLITE_DONE) return rc;
  scan.locate = false;
  return SQLITE_OK;
}

int DataFile::Impl::fetch(ScanPoint& scan, int dir, size_t wanted, const RowTest& test) {
  // The statements of one fetch share one read of the file: one lock, one look at the
  // file's state, where each statement on its own would take its own.
  // BEGIN and COMMIT stay compiled: a list's page is a fetch or two, where compiling them
  // each time would cost as much as reading the rows.
  const auto run = [this](const char* sql) {
    sql::Stmt& s = db.cached(sql);
    if (!s) return db.exec(sql);
    sql::Use use(s);
    const int rc = s.step();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  };
  const bool own = !db.inTransaction() && run("BEGIN") == SQLITE_OK;
  const int got = fetchRows(scan, dir, wanted, test);
  if (own && db.inTransaction()) run("COMMIT");
  return got;
}

namespace {

// The statements to run in turn from a scan point, with their bindings.
struct Step {
  const std::string* text;
  bool bindKey;
  bool bindPointer;
};

struct Steps {
  std::array<Step, 2> step{};
  size_t count = 0;
};

// Interrupts the connection's statements once they have taken `budget` steps, while it
// stands (none when 0): a walk along a key that found too little by then gives way.
class WalkBound {
 public:
  WalkBound(sql::Db& db, int budget) : db_(budget > 0 ? &db : nullptr) {
    if (db_) sqlite3_progress_handler(db_->handle(), budget, &WalkBound::stop, this);
  }
  ~WalkBound() { end(); }
  WalkBound(const WalkBound&) = delete;
  WalkBound& operator=(const WalkBound&) = delete;
  // True when the bound, still standing, stopped a statement.
  bool gaveWay() const { return db_ && spent_; }
  void end() {
    if (db_) sqlite3_progress_handler(std::exchange(db_, nullptr)->handle(), 0, nullptr, nullptr);
  }

 private:
  static int stop(void* self) {
    static_cast<WalkBound*>(self)->spent_ = true;
    return 1;
  }
  sql::Db* db_;
  bool spent_ = false;
};

Steps stepsFrom(const OrderSql& q, ScanPoint::At at, bool keyed, int64_t pointer, size_t w) {
  if (at == ScanPoint::At::Start) return {{{{&q.first[w], false, false}}}, 1};
  if (!keyed) return {{{{at == ScanPoint::At::Point ? &q.from[w] : &q.beyond[w], false, true}}}, 1};
  // At key values with no pointer (a locator, a thumb stop): one statement, not two.
  if (at == ScanPoint::At::Point && pointer <= 0) return {{{{&q.keyFrom[w], true, false}}}, 1};
  return {{{{at == ScanPoint::At::Point ? &q.eqFrom[w] : &q.eqAfter[w], true, true}, {&q.beyond[w], true, false}}}, 2};
}

}  // namespace

int DataFile::Impl::fetchRows(ScanPoint& scan, int dir, size_t wanted, const RowTest& test) {
  scan.aheadToEnd = false;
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
  // A driving set dense along the key walks the key first, within a budget (see walkBudget).
  const int budget = walkBudget(scan, wanted);
  const OrderSql* q = budget > 0 ? &walkOf(scan) : &sqlOf(scan);
  WalkBound bound(db, budget);
  const bool keyed = scan.order >= 0;
  const Key* key = keyed ? layout.keys[static_cast<size_t>(scan.order)] : nullptr;

  // Where the statements start: the scan point, moved on by each step past a refused
  // block of keys.
  ScanPoint::At at = scan.at;
  std::string from = scan.key;
  int64_t pointer = scan.pointer;
  // Rows are read into the storage of the rows read before, so that a page read again
  // and again allocates nothing.
  auto assign = [](std::string& to, std::string_view v) {
    if (v.empty()) to.clear();
    else to.assign(v.data(), v.size());
    return v.size();
  };
  // Exchanges a row's image, memos and blobs with a record's; twice gives them back.
  auto lend = [](ScanPoint::Row& row, Record& r) {
    r.swapImage(row.image);
    r.memos().swap(row.memos);
    r.blobs().swap(row.blobs);
  };
  size_t rows = 0, accepted = 0, bytes = 0;
  // The rows read are counted once, on every way out.
  struct Count {
    std::atomic<int64_t>& to;
    const size_t& rows;
    ~Count() { to.fetch_add(static_cast<int64_t>(rows), std::memory_order_relaxed); }
  } count{reads, rows};
  const size_t maxRows = std::max(kMaxFetchRows, wanted);
  bool last = false;  // the test wants nothing beyond the row read last
  const auto full = [&] { return last || accepted >= wanted || rows >= maxRows || bytes >= kMaxFetchBytes; };
  bool seek = true;
  while (seek && !full()) {
    seek = false;
    const Steps steps = stepsFrom(*q, at, keyed, pointer, w);
    for (size_t i = 0; i < steps.count; ++i) {
      const Step& step = steps.step[i];
      sql::Stmt& s = db.cached(*step.text);
      if (!s) {
        scan.ahead.clear();
        fail(db.extendedCode());
        return -1;
      }
      sql::Use use(s);
      asked();
      if (step.bindKey) s.bindBlob(1, from);
      if (step.bindPointer) s.bindInt(keyed ? 2 : 1, pointer);
      int rc = SQLITE_DONE;
      const size_t stepRows = rows;
      while (!seek && !full() && (rc = s.step()) == SQLITE_ROW) {
        if (rows == scan.ahead.size()) {
          if (scan.spare.empty()) {
            scan.ahead.emplace_back();
          } else {
            scan.ahead.push_back(std::move(scan.spare.back()));
            scan.spare.pop_back();
          }
        }
        ScanPoint::Row& row = scan.ahead[rows++];
        row.pointer = s.columnInt(schema::kColId);
        row.version = s.columnInt(schema::kColVer);
        if (keyed) assign(row.key, s.columnBlob(keyColumn));
        // Read at the record's size, so that the row is handed to the buffer by exchange.
        const std::string_view image = s.columnBlob(schema::kColRec);
        row.image.resize(layout.recordSize);
        loadImage(image, row.image.data(), row.image.size());
        bytes += image.size();
        int col = schema::kColMemos;
        row.memos.resize(layout.memos.size());
        for (std::string& m : row.memos) bytes += assign(m, s.columnBlob(col++));
        row.blobs.resize(layout.blobs.size());
        for (std::string& b : row.blobs) bytes += assign(b, s.columnBlob(col++));
        row.accepted = true;
        row.resume.clear();
        if (test) {
          // The row is lent to the candidate, not copied.
          lend(row, scratch);
          const Verdict v = test(scratch);
          lend(row, scratch);
          row.accepted = v.accepted;
          last = v.last;
          if (!v.accepted && !v.last && v.skip > 0 && key) {
            // Forward: on at the first key past the block; backward: before its first key.
            const std::string block = keys::encodePrefix(*key, row.image.data(), static_cast<size_t>(v.skip));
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
      }
      if (seek || full()) break;
      if (rc == SQLITE_INTERRUPT && bound.gaveWay()) {
        // The walk found too little for its budget: the set drives on from its last row.
        bound.end();
        q = &sqlOf(scan);
        if (rows > stepRows) {
          const ScanPoint::Row& last = scan.ahead[rows - 1];
          at = ScanPoint::At::Read;
          from = last.key;
          pointer = last.pointer;
        }
        seek = true;
        break;
      }
      if (rc != SQLITE_DONE) {
        scan.ahead.clear();
        fail(rc);
        return -1;
      }
    }
  }
  while (scan.ahead.size() > rows) {
    scan.spare.push_back(std::move(scan.ahead.back()));
    scan.ahead.pop_back();
  }
  // Over a view's set, where each statement looks up the whole set however few rows it
  // finds, the end is taken as found. Other scans ask at the end, for what came meanwhile.
  scan.aheadToEnd = scan.set != 0 && rows > 0 && !full();
  return rows == 0 ? 0 : 1;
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
    if (!fresh && scan.aheadToEnd && scan.aheadDir == dir && scan.aheadEpoch == d.epoch) {
      // The read that handed these rows over found none beyond them: no need to ask again.
      // Only once: a scan read again at its end asks the file, for what was added since.
      scan.aheadToEnd = false;
      setError(kRecordNotAvailable);
      return false;
    }
    if (!fresh) {
      size_t wanted = 1;
      if (d.quickScan) {
        // Rows read ahead and all used: the scan goes on, so it reads more at once. Rows
        // dropped unused (a write, another direction) start it again at a page.
        const bool usedUp = scan.aheadDir == dir && scan.aheadEpoch == d.epoch && !scan.ahead.empty();
        scan.batch = usedUp ? std::min(std::max(scan.batch, size_t{1}) * 2, Impl::kBatchRows) : d.quickScan;
        wanted = scan.batch;
        // A set that drives its scan is looked up and sorted whole by every fetch, however
        // few rows it keeps: a quick scan takes it in one (unless a walk along the key
        // finds what it wants for less).
        if (scan.set != 0 && d.walkBudget(scan, wanted) == 0)
          if (auto it = d.setOrders.find(scan.set); it != d.setOrders.end() && !it->second.probed)
            wanted = std::max(wanted, it->second.size);
      }
      int got = Impl::kNotServed;
      if (scan.set != 0) got = d.fromWholeSet(*this, scan, dir, test);
      if (got == Impl::kNotServed) got = d.fetch(scan, dir, wanted, test);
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
    if (!row.resume.empty()) {
      scan.at = ScanPoint::At::Point;
      scan.key = row.resume;
      scan.pointer = 0;
    }
    if (!row.accepted) continue;
    Impl::take(row, rec);
    d.makeCurrent(row.pointer, row.version);
    clearError();
    return true;
  }
}

void DataFile::setFileOrder() { scan_.restart(ScanPoint{ScanPoint::At::Start, -1, {}, 0}); }

void DataFile::setKey(const Key& key) {
  scan_.restart(ScanPoint{ScanPoint::At::Start, keyNumber(key), {}, 0});
}

void DataFile::setKeyValues(const Key& key, int32_t pointer) {
  scan_.restart(keyValuesPoint(keyNumber(key), pointer));
}

ScanPoint DataFile::keyValuesPoint(int order, int32_t pointer) const {
  ScanPoint p{ScanPoint::At::Point, order, {}, std::max<int64_t>(pointer, 0)};
  if (order >= 0) p.key = keys::encode(*layout_->keys[static_cast<size_t>(order)], rec.bytes());
  return p;
}

bool DataFile::next() { return read(scan_, +1, {}); }
bool DataFile::next(const RowTest& test) { return read(scan_, +1, test); }
bool DataFile::previous() { return read(scan_, -1, {}); }

namespace {

// The one row a direct read selected, loaded into the buffer as the current record; 33
// when there is none.
bool takeRow(DataFile::Impl& d, sql::Stmt& s, Record& rec) {
  d.asked();
  const int rc = s.step();
  if (rc == SQLITE_ROW) {
    d.reads.fetch_add(1, std::memory_order_relaxed);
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
  sql::Stmt& s = d.db.cached(d.byPointerText);
  if (!s) return d.fail(d.db.extendedCode());
  sql::Use use(s);
  s.bindInt(1, pointer);
  return takeRow(d, s, rec);
}

std::vector<bool> DataFile::keysFound(const Key& key, size_t count, const std::function<void(size_t)>& fill) {
  Impl& d = *impl_;
  const int k = keyNumber(key);
  if (!isOpen() || k < 0) {
    setError(kRecordNotAvailable);
    return {};
  }
  std::vector<std::optional<std::string>> values(count);
  for (size_t i = 0; i < count; ++i) {
    fill(i);
    if (!keys::leavesOut(key, rec.bytes())) values[i] = keys::encode(key, rec.bytes());
  }
  std::vector<bool> found(count, false);
  if (count == 0) {
    clearError();
    return found;
  }
  // One statement per number of values, so that a list's pages share one.
  const std::string col = schema::keyColumn(static_cast<size_t>(k));
  std::string text = "SELECT DISTINCT " + col + " FROM records WHERE " + col + " IN (";
  for (size_t i = 0; i < count; ++i) text += (i ? ", ?" : "?") + std::to_string(i + 1);
  sql::Stmt& s = d.db.cached(text + ")");
  if (!s) {
    d.fail(d.db.extendedCode());
    return {};
  }
  sql::Use use(s);
  for (size_t i = 0; i < count; ++i) {
    if (values[i]) s.bindBlob(static_cast<int>(i + 1), *values[i]);
    else s.bindNull(static_cast<int>(i + 1));
  }
  d.asked();
  int rc;
  while ((rc = s.step()) == SQLITE_ROW) {
    d.reads.fetch_add(1, std::memory_order_relaxed);
    const std::string_view there = s.columnBlob(0);
    for (size_t i = 0; i < count; ++i)
      if (values[i] && *values[i] == there) found[i] = true;
  }
  if (rc != SQLITE_DONE) {
    d.fail(rc);
    return {};
  }
  clearError();
  return found;
}

namespace {

// The change counter in the file's header, read straight from the disk without a lock:
// every commit moves it, and writes page 1, which holds it, before any other page.
bool readChangeCounter(sqlite3* db, uint32_t& counter) {
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
    return false;
  unsigned char b[4];
  if (file->pMethods->xRead(file, b, 4, 24) != SQLITE_OK) return false;
  counter = uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
  return true;
}

}  // namespace

// While the counter is what it was before the last mark was read, nothing has been
// committed since, and the mark stands without a read transaction (locks, a look for a
// journal) on every refresh. The counter is read before the mark: a commit in between
// leaves the two apart, and the next call reads the mark again.
ChangeMark DataFile::changeMark() {
  Impl& d = *impl_;
  if (!isOpen()) return {};
  uint32_t counter = 0;
  const bool counted = !d.db.inTransaction() && readChangeCounter(d.db.handle(), counter);
  if (counted && d.seenMark.connection == d.connection && counter == d.seenCounter)
    return {d.connection, d.seenMark.others, d.ownChanges};
  sql::Stmt& s = d.db.cached("PRAGMA data_version");
  if (!s) return {};
  sql::Use use(s);
  if (s.step() != SQLITE_ROW) return {};
  const ChangeMark mark{d.connection, s.columnInt(0), d.ownChanges};
  if (counted) {
    d.seenMark = mark;
    d.seenCounter = counter;
  }
  return mark;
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
  ScanPoint point{ScanPoint::At::Point, order, p->key, p->pointer};
  point.locate = order >= 0 && p->pointer > 0;
  scan.restart(std::move(point));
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
