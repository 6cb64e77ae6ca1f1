// A view's set of record pointers: the records a view reads when only a few of many are
// wanted (the tagged ones). The set is a temporary table of the file's own connection,
// joined to the records so that SQLite hands them over in the view's key order; reading
// a page then costs what the set holds, not what the file holds.
#include <algorithm>
#include <cstdint>

#include "runtime/file/data_file_impl.h"
#include "runtime/file/file_error.h"
#include "runtime/file/schema.h"

namespace rt {
namespace {

std::string setTable(int set) { return "temp.zr_set" + std::to_string(set); }

}  // namespace

namespace {

// Up to this many pointers the set drives the scan (each looked up, then sorted into the
// order); beyond, the scan runs along the order and asks the set of each row, since
// sorting the whole set for every page would cost what the set holds.
constexpr size_t kSetDrives = 4096;

// What walking along a key costs beside looking a pointer up: one lookup (and its share of
// sorting what the lookups found) costs about what probing this many key entries does, and
// SQLite takes about this many steps to probe one.
constexpr int64_t kEntriesPerLookup = 4;
constexpr int64_t kStepsPerEntry = 8;
// The steps a row found takes besides, handing over its columns.
constexpr int64_t kStepsPerRow = 64;

}  // namespace

const OrderSql& DataFile::Impl::sqlOf(const ScanPoint& scan) const {
  if (scan.set != 0)
    if (auto it = setOrders.find(scan.set); it != setOrders.end())
      return it->second.orders[static_cast<size_t>(scan.order + 1)];
  return sqlOf(scan.order);
}

const OrderSql& DataFile::Impl::walkOf(const ScanPoint& scan) const {
  return setOrders.at(scan.set).walks[static_cast<size_t>(scan.order + 1)];
}

int DataFile::Impl::walkBudget(const ScanPoint& scan, size_t wanted) const {
  // File order needs no walk: the set hands its pointers over in that order already.
  if (scan.set == 0 || scan.order < 0) return 0;
  const auto it = setOrders.find(scan.set);
  if (it == setOrders.end() || it->second.walks.empty() || it->second.size == 0) return 0;
  const auto size = static_cast<int64_t>(it->second.size);
  const int64_t lookups = size * kEntriesPerLookup;
  // Spread evenly along the key, the set shows a page this many entries on; a walk that
  // would not find it within what the lookups cost is not tried.
  const int64_t expected = static_cast<int64_t>(std::max<size_t>(wanted, 1)) * it->second.fileRows / size;
  if (expected > lookups) return 0;
  const int64_t budget = lookups * kStepsPerEntry + static_cast<int64_t>(wanted) * kStepsPerRow;
  return static_cast<int>(std::min<int64_t>(budget, INT32_MAX));
}

bool DataFile::fillPointerSet(int set, const std::shared_ptr<const std::vector<int32_t>>& pointers) {
  Impl& d = *impl_;
  if (!isOpen() || set <= 0 || !pointers) return false;
  const std::string table = setTable(set);
  Impl::SetOrders& orders = d.setOrders[set];
  if (orders.kept == pointers && !orders.orders.empty()) {
    clearError();
    return true;
  }
  orders.kept = nullptr;
  orders.wholeRead = false;
  orders.size = pointers->size();
  const bool probed = pointers->size() > kSetDrives;
  if (orders.orders.empty() || orders.probed != probed) {
    orders.probed = probed;
    std::vector<OrderSql> along = d.ordersOver("records", "EXISTS (SELECT 1 FROM " + table + " AS s WHERE s.ptr = records.id)");
    if (probed) {
      orders.orders = std::move(along);
      orders.walks.clear();
    } else {
      orders.orders = d.ordersOver(table + " AS s CROSS JOIN records ON records.id = s.ptr");
      orders.walks = std::move(along);
    }
  }
  orders.fileRows = 0;
  if (!probed) {
    sql::Stmt& last = d.db.cached("SELECT max(id) FROM records");
    if (last) {
      sql::Use use(last);
      d.asked();
      if (last.step() == SQLITE_ROW) orders.fileRows = last.columnInt(0);
    }
  }
  // Kept in memory where the connection allows it (not inside a transaction): it is small.
  const bool inTransaction = d.db.inTransaction();
  if (!inTransaction) d.db.exec("PRAGMA temp_store = MEMORY");
  if (d.db.exec("CREATE TABLE IF NOT EXISTS " + table + "(ptr INTEGER PRIMARY KEY); SAVEPOINT zr_set; DELETE FROM " +
                table) != SQLITE_OK)
    return d.fail(d.db.extendedCode());
  bool ok = true;
  {
    sql::Stmt& s = d.db.cached("INSERT OR IGNORE INTO " + table + "(ptr) VALUES (?1)");
    ok = static_cast<bool>(s);
    for (size_t i = 0; ok && i < pointers->size(); ++i) {
      sql::Use use(s);
      s.bindInt(1, (*pointers)[i]);
      ok = s.step() == SQLITE_DONE;
    }
  }
  const int rc = d.db.exec(ok ? "RELEASE zr_set" : "ROLLBACK TO zr_set; RELEASE zr_set");
  ++d.epoch;  // rows read ahead came from another set
  if (!ok || rc != SQLITE_OK) return d.fail(d.db.extendedCode());
  // A set filled inside a transaction goes with the transaction's rollback: filled again.
  if (!inTransaction) orders.kept = pointers;
  clearError();
  return true;
}

namespace {

// Where a row stands against a scan point in the point's order: below 0 before it, 0 at
// it (a key value with no pointer covers every record of that key), above 0 after it.
int against(const ScanPoint::Row& row, const ScanPoint& point) {
  if (point.order >= 0) {
    if (const int c = row.key.compare(point.key); c != 0) return c;
    if (point.at == ScanPoint::At::Point && point.pointer <= 0) return 0;
  }
  return row.pointer < point.pointer ? -1 : row.pointer > point.pointer ? 1 : 0;
}

// Whether the rows at the point itself are read from it in `dir`: a read goes on past its
// row; a key value alone is where reading forward starts and backward ends.
bool takesItsOwn(const ScanPoint& point, int dir) {
  if (point.at != ScanPoint::At::Point) return false;
  return point.order < 0 || point.pointer > 0 || dir > 0;
}

}  // namespace

int DataFile::Impl::fromWholeSet(DataFile& file, ScanPoint& scan, int dir, const RowTest& test) {
  const auto it = setOrders.find(scan.set);
  // A filter or a watched read wants what the file holds row by row; inside a transaction
  // the rows are the transaction's.
  if (it == setOrders.end() || test || watchNext || db.inTransaction()) return kNotServed;
  SetOrders& set = it->second;
  if (set.probed || set.size == 0) return kNotServed;
  // Taken before the set is read: a change landing during the read moves it.
  const ChangeMark now = file.changeMark();
  if (!(set.wholeRead && set.wholeOrder == scan.order && now.others >= 0 && set.wholeMark == now)) {
    // Read whole only where that is what the read wants anyway: a page that holds the set.
    if (quickScan == 0 || set.size > quickScan) return kNotServed;
    set.wholeRead = false;
    ScanPoint all{ScanPoint::At::Start, scan.order, {}, 0};
    all.set = scan.set;
    all.ahead = std::move(set.whole);
    const int got = fetch(all, +1, set.size + 1, {});
    set.whole = std::move(all.ahead);
    if (got < 0) return -1;
    if (got == 0) set.whole.clear();
    // Rows too large for one fetch: the set is read as any other scan.
    else if (!all.aheadToEnd) return kNotServed;
    set.wholeRead = now.others >= 0;
    set.wholeOrder = scan.order;
    set.wholeMark = now;
  }
  if (scan.locate) {
    const auto row = std::find_if(set.whole.begin(), set.whole.end(),
                                  [&](const ScanPoint::Row& r) { return r.pointer == scan.pointer; });
    if (row != set.whole.end() && scan.order >= 0) {
      scan.key = row->key;
      scan.locate = false;
    } else if (const int rc = locate(scan); rc != SQLITE_OK) {
      fail(rc);
      return -1;
    }
  }
  const bool all = scan.at == ScanPoint::At::Start;
  const bool own = takesItsOwn(scan, dir);
  size_t n = 0;
  const auto give = [&](const ScanPoint::Row& row) {
    const int c = all ? 1 : against(row, scan) * dir;
    if (c < 0 || (c == 0 && !own)) return;
    if (n == scan.ahead.size()) scan.ahead.emplace_back();
    scan.ahead[n++] = row;
  };
  if (dir > 0) std::for_each(set.whole.begin(), set.whole.end(), give);
  else std::for_each(set.whole.rbegin(), set.whole.rend(), give);
  scan.ahead.resize(n);
  scan.aheadNext = 0;
  scan.aheadDir = dir;
  scan.aheadEpoch = epoch;
  scan.aheadToEnd = n > 0;
  return n == 0 ? 0 : 1;
}

std::vector<int32_t> DataFile::leftOutBy(const Key& key) {
  Impl& d = *impl_;
  std::vector<int32_t> out;
  const int k = keyNumber(key);
  if (!isOpen() || k < 0 || !key.optional) return out;
  sql::Stmt& s = d.db.cached("SELECT id FROM records WHERE " + schema::keyColumn(static_cast<size_t>(k)) +
                             " IS NULL ORDER BY id");
  if (!s) {
    d.fail(d.db.extendedCode());
    return out;
  }
  sql::Use use(s);
  int rc;
  while ((rc = s.step()) == SQLITE_ROW) out.push_back(static_cast<int32_t>(s.columnInt(0)));
  if (rc != SQLITE_DONE) d.fail(rc);
  return out;
}

void DataFile::Impl::dropPointerSets() {
  for (const auto& entry : setOrders) db.exec("DROP TABLE IF EXISTS " + setTable(entry.first));
  setOrders.clear();
}

void DataFile::dropPointerSet(int set) {
  Impl& d = *impl_;
  d.setOrders.erase(set);
  if (isOpen()) d.db.exec("DROP TABLE IF EXISTS " + setTable(set));
}

}  // namespace rt
