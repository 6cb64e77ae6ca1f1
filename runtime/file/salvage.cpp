#include "runtime/file/salvage.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "runtime/file/copy_aside.h"
#include "runtime/file/damage.h"
#include "runtime/file/data_file_impl.h"
#include "runtime/file/file_error.h"
#include "runtime/file/journal_copies.h"
#include "runtime/file/key_codec.h"
#include "runtime/file/schema.h"

namespace rt::files {

namespace {

struct Row {
  int64_t id = 0, ver = 0;
  std::string image;
  std::vector<std::string> extras;  // memos, then blobs
  bool partly = false;
};

// Reads what it can of the damaged file (a private copy, so nothing else changes it).
class Reader {
 public:
  Reader(sql::Db& db, const Layout& layout) : db_(db), layout_(layout) {}

  // Hands every row reachable through the table to `take`, in pointer order, stepping
  // over the parts that cannot be read. Every pointer met goes into `met`.
  int scan(const std::function<int(Row&)>& take, std::vector<int64_t>& met) {
    const std::string sqlText =
        "SELECT " + schema::rowColumns(layout_) + " FROM records WHERE id > ?1 ORDER BY id";
    int64_t after = 0;
    for (;;) {
      int rc;
      {
        sql::Stmt& s = db_.cached(sqlText);
        if (!s) return db_.extendedCode();
        sql::Use use(s);
        s.bindInt(1, after);
        while ((rc = s.step()) == SQLITE_ROW) {
          Row row = rowOf(s);
          after = row.id;
          met.push_back(row.id);
          if ((rc = take(row)) != SQLITE_OK) return rc;
        }
      }
      if (rc == SQLITE_DONE) return SQLITE_OK;
      if (!damage::isDamage(rc)) return rc;
      // The next row may still be found; its own values may be what could not be read.
      int64_t next = 0;
      rc = nextId(after, &next);
      if (rc == SQLITE_ROW) {
        met.push_back(next);
        if (std::optional<Row> row = readOne(next); row && (rc = take(*row)) != SQLITE_OK) return rc;
        after = next;
        continue;
      }
      if (rc == SQLITE_DONE) return SQLITE_OK;
      if (!damage::isDamage(rc)) return rc;
      // The pages after `after` cannot be read: look further and further ahead for the
      // first row that can be reached again.
      constexpr int64_t kLast = std::numeric_limits<int64_t>::max();
      bool found = false;
      for (int64_t step = 1; after <= kLast - step; step = step > kLast / 2 ? kLast : step * 2) {
        rc = nextId(after + step, &next);
        if (rc == SQLITE_ROW) {
          found = true;
          break;
        }
        if (rc == SQLITE_DONE || step == kLast) break;
        if (!damage::isDamage(rc)) return rc;
      }
      if (!found) return SQLITE_OK;
      after = next - 1;
    }
  }

  // The pointers that the keys know of, read from both ends of every key's index.
  void idsOfKeys(std::vector<int64_t>& ids) {
    for (size_t k = 0; k < layout_.keys.size(); ++k) {
      const std::string col = schema::keyColumn(k);
      const std::string where = layout_.keys[k]->optional ? " WHERE " + col + " IS NOT NULL" : "";
      for (const char* dir : {"", " DESC"}) {
        sql::Stmt s = db_.prepare("SELECT id FROM records INDEXED BY " + schema::indexName(k) + where +
                                  " ORDER BY " + col + dir);
        if (!s) break;
        while (s.step() == SQLITE_ROW) ids.push_back(s.columnInt(0));
      }
    }
  }

  // One record read part by part, so that a memo that cannot be read costs only itself.
  std::optional<Row> readOne(int64_t id) {
    Row row;
    row.id = id;
    {
      sql::Stmt& s = db_.cached("SELECT ver, rec FROM records WHERE id = ?1");
      if (!s) return std::nullopt;
      sql::Use use(s);
      s.bindInt(1, id);
      if (s.step() != SQLITE_ROW) return std::nullopt;
      row.ver = s.columnInt(0);
      row.image = std::string(s.columnBlob(1));
    }
    std::vector<std::string> columns;
    for (size_t m = 0; m < layout_.memos.size(); ++m) columns.push_back(schema::memoColumn(m));
    for (size_t b = 0; b < layout_.blobs.size(); ++b) columns.push_back(schema::blobColumn(b));
    for (const std::string& c : columns) {
      row.extras.emplace_back();
      sql::Stmt& s = db_.cached("SELECT " + c + " FROM records WHERE id = ?1");
      if (!s) return std::nullopt;
      sql::Use use(s);
      s.bindInt(1, id);
      if (s.step() == SQLITE_ROW) row.extras.back() = std::string(s.columnBlob(0));
      else row.partly = true;
    }
    return row;
  }

  // The highest pointer the file has ever given out, when it can be read.
  int64_t lastPointer() {
    sql::Stmt s = db_.prepare("SELECT seq FROM sqlite_sequence WHERE name = 'records'");
    return s && s.step() == SQLITE_ROW ? s.columnInt(0) : 0;
  }

 private:
  int nextId(int64_t after, int64_t* id) {
    sql::Stmt& s = db_.cached("SELECT id FROM records WHERE id > ?1 ORDER BY id LIMIT 1");
    if (!s) return db_.extendedCode();
    sql::Use use(s);
    s.bindInt(1, after);
    const int rc = s.step();
    if (rc == SQLITE_ROW) *id = s.columnInt(0);
    return rc;
  }

  Row rowOf(const sql::Stmt& s) const {
    Row row;
    row.id = s.columnInt(schema::kColId);
    row.ver = s.columnInt(schema::kColVer);
    row.image = std::string(s.columnBlob(schema::kColRec));
    const int extras = static_cast<int>(layout_.memos.size() + layout_.blobs.size());
    for (int c = 0; c < extras; ++c) row.extras.emplace_back(s.columnBlob(schema::kColMemos + c));
    return row;
  }

  sql::Db& db_;
  const Layout& layout_;
};

// Writes rows into the fresh file, with their keys computed again from their images.
class Writer {
 public:
  Writer(sql::Db& db, const Layout& layout) : db_(db), layout_(layout) {
    std::string cols = "id, ver, rec", vals = "?1, ?2, ?3";
    int i = 4;
    auto add = [&](const std::string& c) {
      cols += ", " + c;
      vals += ", ?" + std::to_string(i++);
    };
    for (size_t m = 0; m < layout.memos.size(); ++m) add(schema::memoColumn(m));
    for (size_t b = 0; b < layout.blobs.size(); ++b) add(schema::blobColumn(b));
    for (size_t k = 0; k < layout.keys.size(); ++k) add(schema::keyColumn(k));
    insert_ = "INSERT INTO records(" + cols + ") VALUES(" + vals + ")";
  }

  // SQLITE_OK when kept; a row that a unique key refuses is not kept, but the others go on.
  int put(const Row& row, RepairReport& counts) {
    sql::Stmt& s = db_.cached(insert_);
    if (!s) return db_.extendedCode();
    sql::Use use(s);
    s.bindInt(1, row.id);
    s.bindInt(2, row.ver);
    s.bindBlob(3, row.image);
    int i = 4;
    for (const std::string& e : row.extras) s.bindBlob(i++, e);
    std::vector<unsigned char> image(layout_.recordSize, 0);
    std::copy_n(row.image.begin(), std::min(row.image.size(), image.size()), image.begin());
    std::vector<std::optional<std::string>> stored;
    for (const Key* k : layout_.keys) stored.push_back(keys::stored(*k, image.data()));
    for (const auto& k : stored) {
      if (k) s.bindBlob(i++, *k);
      else s.bindNull(i++);
    }
    const int rc = s.step();
    if (sql::primary(rc) == SQLITE_CONSTRAINT) return SQLITE_OK;
    if (rc != SQLITE_DONE) return rc;
    kept_.push_back(row.id);
    ++counts.kept;
    if (row.partly) ++counts.partlyRead;
    return SQLITE_OK;
  }

  // Pointers never come back: the fresh file goes on after the highest one ever given.
  int keepPointersUnique(int64_t last) {
    sql::Stmt s = db_.prepare("UPDATE sqlite_sequence SET seq = max(seq, ?1) WHERE name = 'records'");
    if (!s) return db_.extendedCode();
    s.bindInt(1, last);
    if (int rc = s.step(); rc != SQLITE_DONE) return rc;
    if (db_.changes() > 0 || last == 0) return SQLITE_OK;
    return db_.exec("INSERT INTO sqlite_sequence(name, seq) VALUES('records', " + std::to_string(last) + ")");
  }

  // The pointers kept so far, in order.
  std::vector<int64_t> kept() const {
    std::vector<int64_t> ids = kept_;
    std::sort(ids.begin(), ids.end());
    return ids;
  }

 private:
  sql::Db& db_;
  const Layout& layout_;
  std::string insert_;
  std::vector<int64_t> kept_;  // in pointer order while the table is scanned
};

// Copies what can be read of `damaged` into `fresh` (inside its open transaction).
int copyReadable(sql::Db& damaged, sql::Db& fresh, const Layout& layout, RepairReport& counts) {
  Reader reader(damaged, layout);
  Writer writer(fresh, layout);
  std::vector<int64_t> met;
  int rc = reader.scan([&](Row& row) { return writer.put(row, counts); }, met);
  if (rc != SQLITE_OK) return rc;
  // Records that the table scan stepped over may still be reached one by one through the
  // pointers the keys hold; what none of them can reach is counted as lost.
  reader.idsOfKeys(met);
  std::sort(met.begin(), met.end());
  met.erase(std::unique(met.begin(), met.end()), met.end());
  const std::vector<int64_t> kept = writer.kept();
  for (int64_t id : met) {
    if (std::binary_search(kept.begin(), kept.end(), id)) continue;
    std::optional<Row> row = reader.readOne(id);
    if (row && (rc = writer.put(*row, counts)) != SQLITE_OK) return rc;
  }
  counts.unreadable = static_cast<int64_t>(met.size()) - counts.kept;
  return writer.keepPointersUnique(std::max(reader.lastPointer(), met.empty() ? 0 : met.back()));
}

// The fresh file, built beside the damaged one and removed when the repair ends.
struct FreshFile {
  explicit FreshFile(std::string p) : path(std::move(p)) { removeFiles(); }
  ~FreshFile() {
    db.close();
    removeFiles();
  }
  void removeFiles() const {
    ::unlink(path.c_str());
    ::unlink((path + "-journal").c_str());
  }
  std::string path;
  sql::Db db;
};

void setSqliteFailure(sql::Db& db, int rc) {
  if (sql::primary(rc) == SQLITE_BUSY || sql::primary(rc) == SQLITE_LOCKED) return setError(kFileLocked);
  setSqliteError(rc, db.isOpen() ? db.message() : std::string(), db.systemErrno());
}

}  // namespace

bool salvage(const std::string& path, const Layout& layout, int waitMs, RepairReport& out) {
  out = RepairReport{};
  out.salvaged = true;
  FreshFile fresh(path + ".repairing");
  sql::Db& f = fresh.db;
  int rc = f.open(fresh.path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
  // A file that only lives until the repair ends needs no journal of its own.
  if (rc == SQLITE_OK) rc = f.exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");
  if (rc == SQLITE_OK) rc = schema::createTables(f, layout);
  if (rc == SQLITE_OK) rc = f.exec("COMMIT");
  if (rc != SQLITE_OK) {
    setSqliteFailure(f, rc);
    return false;
  }

  sql::Db target;
  if ((rc = target.open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX)) != SQLITE_OK) {
    setSqliteFailure(target, rc);
    return false;
  }
  target.setBusyTimeout(waitMs);
  copyHotJournal(target, path);
  // SQLite refuses to open a file whose header counts more pages than the file holds
  // (one cut short, or played back from another copy's journal) unless its schema is
  // taken as it stands; the repair needs the file open all the same.
  target.exec("PRAGMA writable_schema = ON");
  // The copy into the damaged file takes its exclusive lock at its first step, which
  // copies nothing yet, and holds it until the fresh file is in place: from here on no
  // station writes the file, and what the repair reads is all there is.
  sqlite3_backup* into = sqlite3_backup_init(target.handle(), "main", f.handle(), "main");
  if (!into) {
    setSqliteFailure(target, target.extendedCode());
    return false;
  }
  // Leaves the damaged file as it was, with the thread's error already set.
  auto abandon = [&] {
    sqlite3_backup_finish(into);
    if (!out.damagedCopy.empty()) ::unlink(out.damagedCopy.c_str());
    out.damagedCopy.clear();
    return false;
  };
  auto fail = [&](sql::Db& db, int code) {
    setSqliteFailure(db, code);
    return abandon();
  };
  if ((rc = sqlite3_backup_step(into, 0)) != SQLITE_OK) return fail(target, rc);

  int err = 0;
  out.damagedCopy = copyAside(path, "damaged", &err);
  if (out.damagedCopy.empty()) {
    setErrnoError(err);
    return abandon();
  }
  sql::Db damaged;
  if ((rc = damaged.open(out.damagedCopy, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX)) != SQLITE_OK)
    return fail(damaged, rc);
  damaged.exec("PRAGMA writable_schema = ON");
  if ((rc = f.exec("BEGIN")) != SQLITE_OK) return fail(f, rc);
  if ((rc = copyReadable(damaged, f, layout, out)) != SQLITE_OK)
    return fail(f.extendedCode() == rc ? f : damaged, rc);
  if ((rc = f.exec("COMMIT")) != SQLITE_OK) return fail(f, rc);
  damaged.close();

  if ((rc = sqlite3_backup_step(into, -1)) != SQLITE_DONE) return fail(target, rc);
  if ((rc = sqlite3_backup_finish(into)) != SQLITE_OK) {
    setSqliteFailure(target, rc);
    return false;
  }
  damage::clear(path);
  return true;
}

}  // namespace rt::files
