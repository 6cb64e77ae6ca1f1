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

std::vector<int32_t> DataFile::leftOutBy(const Key& key, const std::vector<int32_t>& pointers) {
  Impl& d = *impl_;
  std::vector<int32_t> out;
  const int k = keyNumber(key);
  if (!isOpen() || k < 0 || !key.optional || pointers.empty()) return out;
  sql::Stmt& s = d.db.cached("SELECT id FROM records WHERE id IN (SELECT value FROM json_each(?1)) AND " +
                             schema::keyColumn(static_cast<size_t>(k)) + " IS NULL ORDER BY id");
  if (!s) {
    d.fail(d.db.extendedCode());
    return out;
  }
  std::string list = "[";
  for (const int32_t p : pointers) list += std::to_string(p) + ',';
  list.back() = ']';
  sql::Use use(s);
  s.bindText(1, list);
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
