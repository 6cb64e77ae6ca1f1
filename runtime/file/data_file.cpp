// Opening, creating, rebuilding and closing keyed files; SQLite errors as runtime errors.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <atomic>
#include <filesystem>
#include <optional>

#include "runtime/file/checked_files.h"
#include "runtime/file/damage.h"
#include "runtime/file/data_file_impl.h"
#include "runtime/file/file_error.h"
#include "runtime/file/journal_copies.h"
#include "runtime/file/salvage.h"
#include "runtime/file/schema.h"

namespace rt {

void setErrnoError(int err) { setFileSystemError(std::to_string(err), std::strerror(err)); }

void setSqliteError(int rc, const std::string& message, int sysErrno) {
  if (sql::primary(rc) == SQLITE_CANTOPEN && sysErrno != 0) return setErrnoError(sysErrno);
  std::string text = message.empty() ? sqlite3_errstr(rc) : message;
  if (sysErrno != 0) text += " (errno " + std::to_string(sysErrno) + ": " + std::strerror(sysErrno) + ")";
  setFileSystemError(std::to_string(rc), text);
}

int whyNotWritable(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd >= 0) ::close(fd);
  else if (errno != ENOENT) return errno;
  // Its journal (or, while it is missing, the file itself) is made in its folder: a name
  // of this thread's own, made and removed at once.
  const std::string probe = path + ".probe-" + std::to_string(::gettid());
  fd = ::open(probe.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno == EEXIST ? 0 : errno;
  ::close(fd);
  ::unlink(probe.c_str());
  return 0;
}

namespace {

// SQLite says of a file it cannot write only that it cannot open it, that it is read
// only, or that it could not remove its journal, and its own errno is that of the last
// call it tried ("No such file" for a file it could not create): the system's own reason
// names the cause.
bool setWriteRefusal(int rc, const std::string& path) {
  if (sql::primary(rc) != SQLITE_CANTOPEN && sql::primary(rc) != SQLITE_READONLY && rc != SQLITE_IOERR_DELETE)
    return false;
  const int why = whyNotWritable(path);
  if (why != 0) setErrnoError(why);
  return why != 0;
}

constexpr int kOpenFlags = SQLITE_OPEN_NOMUTEX;

// Checks that the disk file is there and is a plain file: 2 or 90 otherwise.
bool diskFileThere(const std::string& path, struct stat& st) {
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) setError(kFileNotFound);
    else setErrnoError(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    setErrnoError(EISDIR);
    return false;
  }
  return true;
}

}  // namespace

DataFile::DataFile(const Layout& layout)
    : rec(layout), layout_(&layout), impl_(std::make_unique<Impl>(layout)) {}

DataFile::~DataFile() { close(); }

std::string DataFile::diskName() const {
  if (!layout_->diskName.empty()) return std::string(layout_->diskName);
  return std::string(layout_->label) + ".KVD";
}

std::string DataFile::name() const {
  return layout_->diskName.empty() ? std::string(layout_->label) : diskName();
}

bool DataFile::isOpen() const { return impl_->open; }

int DataFile::keyNumber(const Key& key) const {
  for (size_t k = 0; k < layout_->keys.size(); ++k)
    if (layout_->keys[k] == &key) return static_cast<int>(k);
  return -1;
}

bool DataFile::Impl::fail(int rc) {
  switch (sql::primary(rc)) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: setError(kFileLocked); break;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
      if (!path.empty() && setWriteRefusal(rc, path)) break;
      [[fallthrough]];
    default:
      if (damage::isDamage(rc) && db.isOpen() && !path.empty()) {
        const damage::Seen seen{rc, db.message()};
        damage::mark(path, rc, seen.text);
        setFileSystemError(std::to_string(rc), damage::damagedText(path, seen));
      } else if (rc == SQLITE_CORRUPT_INDEX) {
        setError(kKeyFileMustBeRebuilt);
      } else {
        setSqliteError(rc, db.isOpen() ? db.message() : std::string(), db.systemErrno());
      }
  }
  return false;
}

bool DataFile::Impl::refuseWrite() {
  if (path.empty() || !damage::markedInThisRun(path)) return false;
  const std::optional<damage::Seen> seen = damage::seen(path);
  if (!seen) return false;
  setFileSystemError(std::to_string(seen->rc), damage::damagedText(path, *seen));
  return true;
}

namespace {

// The file's name as the damage marks know it, whatever the current folder is later.
std::string absoluteName(const std::string& name) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(name, ec);
  return ec ? name : p.lexically_normal().string();
}

// Why an open's checks failed, as the thread's error. A file whose pages are damaged is
// repaired as keys are (46), by a build that keeps what can still be read, also when its
// header is gone if its pages still hold records; a file that is no database at all (a
// foreign file, random bytes) is not one of ours to repair.
void setOpenCheckError(DataFile::Impl& d, schema::Check check, int rc) {
  if (check == schema::Check::NotThisLayout) return setError(kInvalidRecordDeclaration);
  if (check == schema::Check::KeysDamaged) return setError(kKeyFileMustBeRebuilt);
  if (damage::isDamage(rc) && (sql::primary(rc) != SQLITE_NOTADB || files::holdsRecordsOf(d.path, d.layout))) {
    const std::string text = d.db.extendedCode() == rc ? d.db.message() : sqlite3_errstr(rc);
    damage::mark(d.path, rc, text);
    d.opened.damage = text + " (" + std::to_string(rc) + ")";
    return setError(kKeyFileMustBeRebuilt);
  }
  if (sql::primary(rc) == SQLITE_BUSY || sql::primary(rc) == SQLITE_LOCKED) return setError(kFileLocked);
  // A journal that cannot be played back in a folder that cannot be written: the system's
  // reason, not SQLite's "readonly database".
  if (setWriteRefusal(rc, d.path)) return;
  setSqliteError(rc, d.db.message(), d.db.systemErrno());
}

// A folder (or anything but a file) where the file's journal belongs: named, and the
// file left alone, rather than the journal taken for one that cannot be read.
bool journalInTheWay(const std::string& name, OpenFindings& found) {
  const files::NotAJournal in = files::notAJournal(name);
  if (in.what.empty()) return false;
  found.journalInTheWay = in.what;
  setErrnoError(in.err);
  return true;
}

}  // namespace

namespace {

int readSchemaVersion(sql::Db& db, int64_t* version) {
  sql::Stmt& s = db.cached("PRAGMA schema_version");
  if (!s) return db.extendedCode();
  sql::Use use(s);
  const int rc = s.step();
  if (rc != SQLITE_ROW) return rc;
  *version = s.columnInt(0);
  return SQLITE_OK;
}

// A file made before files counted their records starts counting at the first opening in
// a run that checks it and can write it. A station writing the file meanwhile, or a folder
// that takes no journal, leaves that to a later run: the file opens as it did.
void countOnce(DataFile::Impl& d) {
  d.db.setBusyTimeout(100);
  int rc = d.db.exec("BEGIN IMMEDIATE");
  d.db.setBusyTimeout(DataFile::Impl::kBusyMs);
  if (rc == SQLITE_OK) rc = schema::startCounting(d.db);
  if (rc == SQLITE_OK) rc = d.db.exec("COMMIT");
  if (rc != SQLITE_OK && d.db.inTransaction()) d.db.exec("ROLLBACK");
}

}  // namespace

bool DataFile::Impl::keepsConnectionTo(const std::string& file, bool readOnlyOpen, const struct stat& st) const {
  return db.isOpen() && path == file && readOnly == readOnlyOpen && device == st.st_dev && inode == st.st_ino;
}

bool DataFile::open(uint8_t mode) {
  if (isOpen()) {
    setError(kFileAlreadyOpen);
    return false;
  }
  Impl& d = *impl_;
  d.opened = OpenFindings{};
  const std::string name = diskName();
  struct stat st {};
  if (!diskFileThere(name, st) || journalInTheWay(name, d.opened)) return false;
  const bool readOnly = (mode & 0x0f) == 0;
  const std::string path = absoluteName(name);
  // A file seen damaged, by this run or by a station that left its note, is checked whole
  // through a connection of its own, whose cache holds nothing read before.
  const bool damageNoted = damage::seen(path).has_value();
  // The connection of the last opening (its statements compiled, its cache warm) serves
  // again while it is still connected to this very file.
  if (damageNoted || !d.keepsConnectionTo(path, readOnly, st)) d.db.close();
  d.readOnly = readOnly;
  d.path = path;
  int rc = SQLITE_OK;
  const bool fresh = !d.db.isOpen();
  if (fresh) {
    rc = d.db.open(name, kOpenFlags | (d.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE));
    if (rc != SQLITE_OK) {
      setSqliteError(rc, d.db.message(), d.db.systemErrno());
      d.db.close();
      return false;
    }
    static std::atomic<uint64_t> connections{0};
    d.connection = ++connections;
    d.device = st.st_dev;
    d.inode = st.st_ino;
    d.db.setBusyTimeout(Impl::kBusyMs);
  }
  // Before anything reads the file: a statement, even a pragma, would play a journal back.
  const files::JournalCopies journal = files::copyHotJournal(d.db, name);
  // Room for the upper levels of every key index; allocated only as pages are read.
  if (fresh) d.db.exec("PRAGMA cache_size = -8192");
  d.opened.journalCopies = journal.copies;
  d.opened.journalCopiesRefused = journal.refused;
  // The keys are sampled at the first opening in a run and after the schema changed; a
  // file that a run saw damaged, or that a journal has just been played back into, is
  // checked whole.
  const bool checkWhole = journal.hotJournal || damageNoted;
  // One read transaction makes the checks see one state of the file; it also rolls back
  // what a station that died in the middle of a transaction left in the journal.
  rc = d.db.exec("BEGIN");
  files::SchemaState state{st.st_dev, st.st_ino, -1};
  if (rc == SQLITE_OK) rc = readSchemaVersion(d.db, &state.schemaVersion);
  if (rc == SQLITE_OK && state.schemaVersion == 0) {
    // No table was ever made in it: a station that found the file missing has only just
    // created it on disk and is about to make its tables, or one stopped before it could.
    // Either way it holds no record, and the opener's create() waits for that station's
    // tables or makes them.
    files::forgetChecked(path);
    d.db.exec("ROLLBACK");
    d.db.close();
    setError(kFileNotFound);
    return false;
  }
  schema::Check check = schema::Check::Failed;
  bool uncounted = false;
  if (rc == SQLITE_OK && !checkWhole && files::checkedAs(path, *layout_, state)) {
    check = schema::Check::Ok;
  } else if (rc == SQLITE_OK) {
    files::countSchemaCheck();
    check = schema::verify(d.db, *layout_, &rc);
    if (check == schema::Check::Ok && checkWhole && (rc = schema::quickCheck(d.db)) != SQLITE_OK)
      check = schema::Check::Failed;
    if (check == schema::Check::Ok) {
      files::noteChecked(path, *layout_, state);
      uncounted = !schema::counted(d.db);
    }
  }
  if (check != schema::Check::Ok) {
    files::forgetChecked(path);
    if (journal.hotJournal && files::journalWaiting(name)) {
      // SQLite writes nothing into a file it cannot write; it plays a journal back first
      // and removes it last.
      d.opened.journalNotPlayedBack = sql::primary(rc) == SQLITE_READONLY || sql::primary(rc) == SQLITE_CANTOPEN;
      d.opened.journalNotRemoved = rc == SQLITE_IOERR_DELETE;
    }
    // The error's text is taken before the rollback, which would replace it.
    setOpenCheckError(d, check, rc);
    d.db.exec("ROLLBACK");
    d.db.close();
    return false;
  }
  d.db.exec("ROLLBACK");
  if (checkWhole) damage::clear(d.path);
  if (uncounted && !readOnly) countOnce(d);
  if (d.orders.empty()) d.prepareOrders();
  ++d.epoch;
  d.current = 0;
  d.watchNext = false;
  d.watchedId = 0;
  d.holders = 0;
  d.quickScan = 0;
  d.open = true;
  scan_ = ScanPoint{};
  clearError();
  return true;
}

bool DataFile::create() {
  if (isOpen()) {
    setError(kFileAlreadyOpen);
    return false;
  }
  if (journalInTheWay(diskName(), impl_->opened)) return false;
  sql::Db db;
  int rc = db.open(diskName(), kOpenFlags | SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  auto failWith = [&](int code) {
    setSqliteError(code, db.isOpen() ? db.message() : std::string(), db.systemErrno());
    if (sql::primary(code) == SQLITE_BUSY) setError(kFileLocked);
    setWriteRefusal(code, diskName());
    db.exec("ROLLBACK");
    return false;
  };
  if (rc != SQLITE_OK) return failWith(rc);
  db.setBusyTimeout(Impl::kBusyMs);
  if ((rc = db.exec("BEGIN EXCLUSIVE")) != SQLITE_OK) return failWith(rc);
  // Another station may have created the file since this one found it missing.
  int tables = 0;
  {
    sql::Stmt s = db.prepare("SELECT count(*) FROM sqlite_schema", &rc);
    if (!s) return failWith(rc);
    if ((rc = s.step()) != SQLITE_ROW) return failWith(rc);
    tables = static_cast<int>(s.columnInt(0));
  }
  if (tables > 0) {
    schema::Check check = schema::verify(db, *layout_, &rc);
    db.exec("ROLLBACK");
    if (check == schema::Check::NotThisLayout) {
      setError(kInvalidRecordDeclaration);
      return false;
    }
    if (check == schema::Check::Failed) return failWith(rc);
    clearError();
    return true;
  }
  if ((rc = schema::createTables(db, *layout_)) != SQLITE_OK) return failWith(rc);
  if ((rc = db.exec("COMMIT")) != SQLITE_OK) return failWith(rc);
  clearError();
  return true;
}

bool DataFile::build() {
  Impl& d = *impl_;
  ++d.epoch;
  d.repair = RepairReport{};
  if (isOpen() && d.holders != 0) {
    setError(kLogoutAlreadyActive);
    return false;
  }
  const std::string name = diskName();
  struct stat st {};
  if (!diskFileThere(name, st)) return false;
  const std::string path = absoluteName(name);
  // Whatever the build does, the file is checked again at its next opening; a closed
  // file's kept connection goes, since a repair puts a fresh file in its place.
  files::forgetChecked(path);
  if (!isOpen()) d.db.close();
  sql::Db own;
  sql::Db* db = &d.db;
  if (!isOpen()) {
    int rc = own.open(name, kOpenFlags | SQLITE_OPEN_READWRITE);
    if (rc != SQLITE_OK) {
      setSqliteError(rc, own.message(), own.systemErrno());
      return false;
    }
    own.setBusyTimeout(Impl::kBusyMs);
    files::copyHotJournal(own, name);
    db = &own;
  }
  auto failWith = [&](int rc) {
    if (sql::primary(rc) == SQLITE_BUSY) setError(kFileLocked);
    else setSqliteError(rc, db->message(), db->systemErrno());
    db->exec("ROLLBACK");
    return false;
  };
  // Rebuilding keys mends a file whose records are sound; one whose records are damaged
  // has them saved into a fresh file instead.
  bool damaged = damage::seen(path).has_value();
  int rc = db->exec("BEGIN EXCLUSIVE");
  if (rc != SQLITE_OK && !damage::isDamage(rc)) return failWith(rc);
  schema::Check check = schema::Check::Failed;
  if (rc == SQLITE_OK) check = schema::verify(*db, *layout_, &rc);
  if (check == schema::Check::NotThisLayout) {
    db->exec("ROLLBACK");
    setError(kInvalidRecordDeclaration);
    return false;
  }
  if (!damaged && check == schema::Check::Failed) {
    if (!damage::isDamage(rc)) return failWith(rc);
    damaged = true;
  }
  if (!damaged && (rc = schema::quickCheck(*db)) != SQLITE_OK) {
    if (!damage::isDamage(rc)) return failWith(rc);
    damaged = true;
  }
  if (!damaged) {
    db->clearCache();
    int failedKey = -1;
    rc = schema::rebuildKeys(*db, *layout_, &failedKey);
    if (rc == SQLITE_OK) rc = db->exec("COMMIT");
    if (rc == SQLITE_OK) {
      clearError();
      return true;
    }
    if (failedKey >= 0) {
      db->exec("ROLLBACK");
      setDuplicateKeyError(layout_->keys[static_cast<size_t>(failedKey)]->label);
      return false;
    }
    if (!damage::isDamage(rc)) return failWith(rc);
  }
  db->exec("ROLLBACK");
  db->clearCache();
  own.close();
  if (!files::salvage(path, *layout_, Impl::kBusyMs, d.repair)) return false;
  ++d.epoch;
  clearError();
  return true;
}

const OpenFindings& DataFile::openFindings() const { return impl_->opened; }
const RepairReport& DataFile::lastRepair() const { return impl_->repair; }

void DataFile::close() {
  Impl& d = *impl_;
  if (!d.open) return;
  transactionFileClosing(*this);
  if (d.holders != 0) d.finish(true);
  d.dropPointerSets();
  // The connection stays, holding no lock and no transaction, for the next opening of
  // the file by this thread: its compiled statements and its cache of the upper levels
  // of the keys are what an opening would otherwise spend its time on.
  d.open = false;
  ++d.epoch;
  d.current = 0;
  d.watchNext = false;
  d.watchedId = 0;
  scan_ = ScanPoint{};
}

bool DataFile::Impl::hold(Holder why, const char* begin, int waitMs) {
  if (refuseWrite()) return false;
  if (holders != 0) {
    holders |= why;
    return true;
  }
  db.setBusyTimeout(waitMs);
  int rc = db.exec(begin);
  db.setBusyTimeout(kBusyMs);
  if (rc != SQLITE_OK) {
    fail(rc);
    if (db.inTransaction()) db.exec("ROLLBACK");
    return false;
  }
  holders = why;
  heldWatchedId = watchedId;
  heldWatchedVer = watchedVer;
  return true;
}

void DataFile::Impl::undoOwnWrites() {
  // The record's stored version is back where it was, so this station's rolled-back
  // write must not count as a change of another's at the next write.
  if (watchedId != 0 && watchedId == heldWatchedId) watchedVer = heldWatchedVer;
}

bool DataFile::Impl::release(Holder why) {
  if (!(holders & why)) return true;
  if (holders != static_cast<unsigned>(why)) {
    holders &= ~static_cast<unsigned>(why);
    return true;
  }
  return finish(true);
}

bool DataFile::Impl::finish(bool commit) {
  holders = 0;
  ++epoch;
  if (!db.inTransaction()) return true;
  if (!commit) {
    ++ownChanges;
    db.exec("ROLLBACK");
    undoOwnWrites();
    return true;
  }
  int rc = db.exec("COMMIT");
  if (rc == SQLITE_OK) {
    db.giveWaitersATurn();
    return true;
  }
  // A commit that cannot complete leaves nothing half written.
  ++ownChanges;
  fail(rc);
  db.exec("ROLLBACK");
  undoOwnWrites();
  return false;
}

bool DataFile::Impl::beginAlone(bool* alone) {
  *alone = holders == 0 && !db.inTransaction();
  return !*alone || hold(kAlone, "BEGIN IMMEDIATE", kBusyMs);
}

bool DataFile::Impl::endAlone(bool alone, bool ok) {
  if (!alone) return ok;
  if (!ok) {
    finish(false);
    return false;
  }
  return release(kAlone);
}

int DataFile::Impl::runWrite(sql::Stmt& s) {
  ++epoch;
  ++ownChanges;
  int rc = s.step();
  if (rc != SQLITE_DONE) return rc;
  // A write outside a transaction is committed by itself.
  if (!db.inTransaction()) db.giveWaitersATurn();
  return SQLITE_OK;
}

}  // namespace rt
