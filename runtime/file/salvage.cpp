#include "runtime/file/salvage.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "runtime/file/copy_aside.h"
#include "runtime/file/damage.h"
#include "runtime/file/data_file_impl.h"
#include "runtime/file/fd.h"
#include "runtime/file/file_error.h"
#include "runtime/file/journal_copies.h"
#include "runtime/file/key_codec.h"
#include "runtime/file/record_pages.h"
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
    std::vector<std::optional<std::string>> stored;
    const auto* image = reinterpret_cast<const unsigned char*>(row.image.data());
    for (const Key* k : layout_.keys) stored.push_back(keys::stored(*k, image));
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

  // The fresh file's own count of its records: those kept.
  int count(const RepairReport& counts) { return schema::countBy(db_, counts.kept); }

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

// Copies every record the damaged file's pages hold into `fresh` (inside its open
// transaction) and counts what could not be read: the records the file held by its own
// count, less those kept. Without that count, only the records whose pointers the pages
// still name are known to have been held: at least those of them not kept were lost.
int copyReadable(const RecordPages& found, sql::Db& fresh, const Layout& layout, RepairReport& counts) {
  Writer writer(fresh, layout);
  if (int rc = found.handOut([&](Row& row) { return writer.put(row, counts); }); rc != SQLITE_OK) return rc;
  const int64_t named = found.pointersNamed();
  const std::optional<int64_t> held = found.count();
  // A count below what the pages name is not this file's last word on itself.
  counts.countLost = !held || *held < named || *held < counts.kept;
  counts.unreadable = counts.countLost ? named - counts.kept : *held - counts.kept;
  const int rc = writer.count(counts);
  return rc == SQLITE_OK ? writer.keepPointersUnique(found.highestPointer()) : rc;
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

// A plain header in place of one that is gone, so that SQLite can lock the file while the
// repair puts the fresh file in its place; the rest of the first page stays as it was.
// Nothing is written when the file has a sound header again (another station's repair
// came first). 0 or an errno.
int writeHeader(const std::string& path, uint32_t pageSize) {
  Fd fd{::open(path.c_str(), O_RDWR | O_CLOEXEC)};
  if (fd.fd < 0) return errno;
  unsigned char now[pages::kHeaderSize] = {};
  if (::pread(fd.fd, now, sizeof now, 0) == static_cast<ssize_t>(sizeof now) && pages::headerSound(now)) return 0;
  const std::array<unsigned char, pages::kHeaderSize> h = pages::plainHeader(pageSize);
  if (::pwrite(fd.fd, h.data(), h.size(), 0) != static_cast<ssize_t>(h.size())) return errno ? errno : EIO;
  return ::fsync(fd.fd) == 0 ? 0 : errno;
}

// The two files hold the same bytes past the header: nothing changed the file since it
// was copied aside.
bool sameBeyondHeader(const std::string& a, const std::string& b) {
  Fd fa{::open(a.c_str(), O_RDONLY | O_CLOEXEC)}, fb{::open(b.c_str(), O_RDONLY | O_CLOEXEC)};
  if (fa.fd < 0 || fb.fd < 0) return false;
  std::vector<char> ba(1 << 20), bb(1 << 20);
  for (off_t at = pages::kHeaderSize;; at += static_cast<off_t>(ba.size())) {
    const ssize_t na = ::pread(fa.fd, ba.data(), ba.size(), at), nb = ::pread(fb.fd, bb.data(), bb.size(), at);
    if (na < 0 || na != nb) return false;
    if (na == 0) return true;
    if (std::memcmp(ba.data(), bb.data(), static_cast<size_t>(na)) != 0) return false;
  }
}

// Holds the damaged file's exclusive lock from the first step of copying the fresh file
// into it, which copies nothing yet, until the fresh file is in place: from then on no
// station writes the file, and what the repair reads is all there is.
class Replacement {
 public:
  Replacement(sql::Db& target, sql::Db& fresh) : target_(target), fresh_(fresh) {}
  ~Replacement() { cancel(); }
  int lock() {
    cancel();
    into_ = sqlite3_backup_init(target_.handle(), "main", fresh_.handle(), "main");
    if (!into_) return target_.extendedCode();
    return sqlite3_backup_step(into_, 0);
  }
  int complete() {
    const int rc = sqlite3_backup_step(into_, -1);
    const int end = sqlite3_backup_finish(into_);
    into_ = nullptr;
    return rc != SQLITE_DONE ? rc : end;
  }
  void cancel() {
    if (into_) sqlite3_backup_finish(into_);
    into_ = nullptr;
  }

 private:
  sql::Db& target_;
  sql::Db& fresh_;
  sqlite3_backup* into_ = nullptr;
};

// Is there anything of this layout to repair? Not when the file's note of its layout
// names another (rows of the same shape are then another declaration's records), nor when
// the pages hold no record and no note of the layout or count: the thread's error then
// says why.
bool anythingToRepair(const RecordPages& found, const Layout& layout) {
  if (!found.layoutText().empty() && found.layoutText() != schema::signature(layout)) {
    setError(kInvalidRecordDeclaration);
    return false;
  }
  if (found.recordsFound() > 0 || !found.layoutText().empty() || found.count()) return true;
  setFileSystemError(std::to_string(SQLITE_NOTADB), "nothing in it can be read as a record");
  return false;
}

// The fresh file, with the layout's tables and nothing in them.
bool makeFresh(FreshFile& fresh, const Layout& layout) {
  sql::Db& f = fresh.db;
  int rc = f.open(fresh.path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
  // A file that only lives until the repair ends needs no journal of its own.
  if (rc == SQLITE_OK) rc = f.exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");
  if (rc == SQLITE_OK) rc = schema::createTables(f, layout);
  if (rc == SQLITE_OK) rc = f.exec("COMMIT");
  if (rc != SQLITE_OK) setSqliteFailure(f, rc);
  return rc == SQLITE_OK;
}

// The repair proper; `again` when it is to start over (the file changed under it).
bool repair(const std::string& path, const Layout& layout, int waitMs, RepairReport& out, bool* again) {
  *again = false;
  out = RepairReport{};
  out.salvaged = true;
  FreshFile fresh(path + ".repairing");
  if (!makeFresh(fresh, layout)) return false;
  sql::Db& f = fresh.db;
  sql::Db target;
  int rc = target.open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
  if (rc != SQLITE_OK) {
    setSqliteFailure(target, rc);
    return false;
  }
  target.setBusyTimeout(waitMs);
  copyHotJournal(target, path);
  // SQLite refuses to open a file whose header counts more pages than the file holds
  // (one cut short, or played back from another copy's journal) unless its schema is
  // taken as it stands; the repair needs the file open all the same.
  target.exec("PRAGMA writable_schema = ON");
  Replacement replacement(target, f);
  // Leaves the damaged file as it was, with the thread's error already set.
  auto abandon = [&] {
    replacement.cancel();
    if (!out.damagedCopy.empty()) ::unlink(out.damagedCopy.c_str());
    out.damagedCopy.clear();
    return false;
  };
  auto fail = [&](sql::Db& db, int code) {
    setSqliteFailure(db, code);
    return abandon();
  };
  // A file whose header is gone cannot be locked; no station can read or write it either,
  // so it is copied and read as it stands, and locked once it has a header again.
  rc = replacement.lock();
  const bool headerGone = rc == SQLITE_NOTADB;
  if (!headerGone && rc != SQLITE_OK) return fail(target, rc);

  int err = 0;
  out.damagedCopy = copyAside(path, "damaged", &err);
  pages::File file;
  if (out.damagedCopy.empty() || !file.open(out.damagedCopy, &err)) {
    setErrnoError(err);
    return abandon();
  }
  RecordPages found(file, layout);
  found.survey();
  if (!anythingToRepair(found, layout)) return abandon();
  if (headerGone) {
    if ((err = writeHeader(path, file.pageSize())) != 0) {
      setErrnoError(err);
      return abandon();
    }
    if ((rc = replacement.lock()) != SQLITE_OK) return fail(target, rc);
    // Another station's repair may have come first and the file taken writes since.
    if (!sameBeyondHeader(path, out.damagedCopy)) {
      *again = true;
      return abandon();
    }
  }

  if ((rc = f.exec("BEGIN")) != SQLITE_OK) return fail(f, rc);
  if ((rc = copyReadable(found, f, layout, out)) != SQLITE_OK) return fail(f, rc);
  if ((rc = f.exec("COMMIT")) != SQLITE_OK) return fail(f, rc);
  if ((rc = replacement.complete()) != SQLITE_OK) return fail(target, rc);
  damage::clear(path);
  return true;
}

}  // namespace

bool salvage(const std::string& path, const Layout& layout, int waitMs, RepairReport& out) {
  bool again = false;
  bool done = repair(path, layout, waitMs, out, &again);
  if (again) done = repair(path, layout, waitMs, out, &again);
  return done;
}

bool holdsRecordsOf(const std::string& path, const Layout& layout) {
  // The file is no copy of this station's own: another station's repair may replace it
  // meanwhile. A record or the note of the layout lies near the start of any data file.
  constexpr size_t kMost = size_t{16} << 20;
  pages::File file;
  int err = 0;
  if (!file.read(path, kMost, &err)) return false;
  RecordPages found(file, layout);
  const bool any = found.holdsAny();
  return found.layoutText().empty() ? any : found.layoutText() == schema::signature(layout);
}

}  // namespace rt::files
