#include "runtime/file/salvage.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/file/copy_aside.h"
#include "runtime/file/damage.h"
#include "runtime/file/data_file_impl.h"
#include "runtime/file/file_error.h"
#include "runtime/file/journal_copies.h"
#include "runtime/file/key_codec.h"
#include "runtime/file/salvage_reader.h"
#include "runtime/file/schema.h"

namespace rt::files {

namespace {

using Row = SalvageRow;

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

 private:
  sql::Db& db_;
  const Layout& layout_;
  std::string insert_;
};

// Copies what can be read of `damaged` into `fresh` (inside its open transaction). Every
// pointer up to the highest the file gave out is a record it held, unless its place in the
// file reads sound and empty: kept and could-not-be-read add up to what the file held.
int copyReadable(sql::Db& damaged, sql::Db& fresh, const Layout& layout, RepairReport& counts) {
  SalvageReader reader(damaged, layout);
  Writer writer(fresh, layout);
  const SalvageReader::Take put = [&](Row& row) { return writer.put(row, counts); };
  int rc = reader.scan(put);
  // Rows the table scan stepped over may still be reached through the keys' pointers,
  // or by looking each stretch of pointers up in the table.
  if (rc == SQLITE_OK) rc = reader.readKeyed(put);
  if (rc == SQLITE_OK) rc = reader.probeTheRest(put);
  if (rc != SQLITE_OK) return rc;
  counts.unreadable = static_cast<int64_t>(reader.met().size()) - counts.kept;
  int64_t last = reader.highestPointer();
  for (int64_t id : reader.met()) last = std::max(last, id);
  return writer.keepPointersUnique(last);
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
