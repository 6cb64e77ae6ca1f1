// The SQLite side of a DataFile, shared by its implementation files.
#pragma once

#include <sys/stat.h>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/file/data_file.h"
#include "runtime/file/sqlite_db.h"

namespace rt {

// The statements that read one order: index 0 reads forward, 1 backward.
struct OrderSql {
  std::array<std::string, 2> first;    // from the start (or the end)
  std::array<std::string, 2> eqAfter;  // same key, pointer beyond ?2 (key orders)
  std::array<std::string, 2> eqFrom;   // same key, pointer ?2 or beyond (key orders)
  std::array<std::string, 2> keyFrom;  // key ?1 or beyond from its first pointer (key orders)
  std::array<std::string, 2> beyond;   // key (file order: pointer) beyond ?1
  std::array<std::string, 2> from;     // file order only: pointer ?1 or beyond
  std::string exact;                   // key orders: the first record with key ?1
  std::string keyOf;                   // key orders: the key of the record ?1, if it has one
};

struct DataFile::Impl {
  explicit Impl(const Layout& l)
      : layout(l),
        reads(readCounter(l.label)),
        asks(statementCounter(l.label)),
        keysWritten(keyWriteCounter(l.label)),
        scratch(l) {}

  const Layout& layout;
  // Kept after close for the next opening by this thread (one connection per file per
  // thread), as long as it is connected to the same file on disk.
  sql::Db db;
  bool open = false;
  dev_t device = 0;  // the file the connection was opened on
  ino_t inode = 0;
  std::string path;  // the disk file's absolute name while open
  OpenFindings opened;
  RepairReport repair;
  bool readOnly = false;
  size_t quickScan = 0;  // rows a quick scan's first fetch reads; 0 one row at a time
  std::vector<OrderSql> orders;  // [0] file order, [k + 1] key k
  // The write statements' texts, made once: a write would otherwise spend as long making
  // its text as SQLite spends finding the statement compiled from it.
  std::string insertText, storedKeysText;
  std::string byPointerText;  // the record ?1 (made with the orders)
  std::array<std::string, 2> updateTexts;  // [1] watched
  std::map<uint64_t, std::string> narrowTexts;  // by the keys rewritten
  // The same over a view's pointer set, and whether the set drives them (few pointers)
  // or is probed along the order (many).
  struct SetOrders {
    bool probed = false;
    size_t size = 0;  // pointers filled
    std::vector<OrderSql> orders;
    // What the set was filled from, while a rollback cannot have taken it back.
    std::shared_ptr<const std::vector<int32_t>> kept;
    // A driving set's orders probed along the key instead: where the set is dense along
    // the key, a page is found a few keys on, before the lookups of every pointer would end.
    std::vector<OrderSql> walks;
    int64_t fileRows = 0;    // the file's highest pointer at the filling: its size, near enough
    // A set no larger than a page, read whole in one order while the file stood at
    // `wholeMark`: reads in either direction from any point are served from it.
    std::vector<ScanPoint::Row> whole;
    int wholeOrder = 0;
    ChangeMark wholeMark;
    bool wholeRead = false;
  };
  std::map<int, SetOrders> setOrders;
  int keyColumn = 0;             // where a key order's key column is read
  std::atomic<int64_t>& reads;   // rows read from files of this name, by every station's thread here
  std::atomic<int64_t>& asks;    // statements run to read them
  std::atomic<int64_t>& keysWritten;  // index entries written by adds and puts
  uint64_t connection = 0;       // which connection (this process's count) db is
  int64_t ownChanges = 0;        // writes and rollbacks through this instance
  // The last change mark read through SQLite, and the file's change counter read before it.
  ChangeMark seenMark;
  uint32_t seenCounter = 0;
  // The record count as last counted, and the file's change mark read before it.
  int64_t counted = -1;
  ChangeMark countedAt;

  int64_t current = 0;  // the current record's pointer, 0 for none
  bool watchNext = false;
  int64_t watchedId = 0;
  int64_t watchedVer = 0;
  // The watch as it stood when the transaction began, for a rollback to return to.
  int64_t heldWatchedId = 0;
  int64_t heldWatchedVer = 0;

  // What keeps the SQLite transaction open; it ends when nothing does.
  enum Holder : unsigned { kLogout = 1, kLocked = 2, kStreaming = 4, kAlone = 8 };
  unsigned holders = 0;

  Record scratch;  // a candidate row tested against a view's filter
  // Moves on whenever rows read ahead may no longer be what the file holds.
  uint64_t epoch = 1;

  // Rows an ordered read fetches at once: one, or a page ahead in quick-scan mode. A scan
  // that goes on past what it read ahead (a search, a report, an export) reads twice as
  // many each time, up to kBatchRows: several hundred rows per read of the file, each
  // read in a transaction of its own, so that no lock is held between them.
  static constexpr size_t kQuickScanRows = 32;
  static constexpr size_t kBatchRows = 512;
  // The most rows one fetch steps over looking for rows a filter accepts.
  static constexpr size_t kMaxFetchRows = 256;
  // A fetch ends once the rows it read hold this many bytes (pictures, long memos).
  static constexpr size_t kMaxFetchBytes = size_t{4} << 20;

  static constexpr int kBusyMs = 2000;

  // The connection of an earlier opening can serve this one.
  bool keepsConnectionTo(const std::string& file, bool readOnlyOpen, const struct stat& st) const;
  void prepareOrders();
  // Drops the pointer sets of the views that read the file (when it closes).
  void dropPointerSets();
  // The statements of every order over the rows of `from` ("records", or a pointer set
  // joined to it), each row also meeting `only` when it is not blank.
  std::vector<OrderSql> ordersOver(const std::string& from, const std::string& only = "") const;
  const OrderSql& sqlOf(int order) const { return orders[static_cast<size_t>(order + 1)]; }
  const OrderSql& sqlOf(const ScanPoint& scan) const;
  // The work (SQLite's virtual machine steps) a page of `wanted` rows may spend walking
  // along the key of a scan over a driving set before the set drives it instead; 0 when the
  // set is too sparse along the file for a walk to pay (or the scan reads no such set).
  int walkBudget(const ScanPoint& scan, size_t wanted) const;
  const OrderSql& walkOf(const ScanPoint& scan) const;
  // The rows of a scan over a set no larger than the rows a read wants, from the set read
  // whole once while `file` has not changed since: 1 rows served, 0 none that way, -1 an
  // error, kNotServed where the set is read as any other scan.
  static constexpr int kNotServed = -2;
  int fromWholeSet(DataFile& file, ScanPoint& scan, int dir, const RowTest& test);

  // Records an SQLite failure as the thread's error; always false. Damage marks the file.
  bool fail(int rc);
  // True (with error 90 set) when the file was seen damaged: it takes no more writes.
  bool refuseWrite();
  // Loads the row the statement stands on into `into`.
  void load(const sql::Stmt& s, Record& into) const;
  // Loads a row read ahead that is served now: its memos and blobs move into the buffer.
  static void take(ScanPoint::Row& row, Record& into);
  // Fetches the rows that follow the scan point in `dir` into scan.ahead: at most
  // `wanted` rows the filter accepts. 1 when any row came, 0 at the end, -1 on error.
  int fetch(ScanPoint& scan, int dir, size_t wanted, const RowTest& test);
  int fetchRows(ScanPoint& scan, int dir, size_t wanted, const RowTest& test);
  // Takes a positioned scan's key from its record as it stands now (when it is there).
  int locate(ScanPoint& scan);
  // Makes the row the current record, watched when watch() was called before the read.
  void makeCurrent(int64_t id, int64_t ver);

  void asked() { asks.fetch_add(1, std::memory_order_relaxed); }

  // Opens a transaction held for `why`, waiting up to waitMs for other stations.
  bool hold(Holder why, const char* begin, int waitMs);
  // Drops one holder; the transaction is committed once nothing holds it.
  bool release(Holder why);
  // Ends the transaction now, whoever holds it.
  bool finish(bool commit);
  void undoOwnWrites();

  // Runs a write statement; the caller has bound it.
  int runWrite(sql::Stmt& s);
  // An add or delete that no transaction holds gets one of its own, so that the file's
  // count of its records moves with it. False (the error set) when it cannot begin.
  bool beginAlone(bool* alone);
  // Ends that transaction: committed when `ok`, else rolled back (the error already set).
  bool endAlone(bool alone, bool ok);
  bool putChangedKeys(const Record& rec, bool watched, int& rc);
};

// Called when a file closes: a thread transaction over it ends with it.
void transactionFileClosing(DataFile& file);

// Error 90 with SQLite's code and text, and the system's errno when there is one; a file
// that cannot be opened at all is reported by the system's reason alone.
void setSqliteError(int rc, const std::string& message, int sysErrno);
// Error 90 with the system's errno and its text.
void setErrnoError(int err);
// Why the file at `path` cannot be written, or its folder cannot take its journal (or,
// while it is missing, the file itself): the system's errno (read-only file system, permission), or 0 when it can.
int whyNotWritable(const std::string& path);

}  // namespace rt
