// Keyed record files. A DataFile is one program thread's instance of one data file: its
// open state, its record buffer `rec`, the current record and a scan position. Every
// operation sets the thread's error state (runtime/file/file_error.h): 0 on success.
//
// Files are shared with other stations (processes, perhaps on other machines) and other
// program threads; nothing is locked while a record is edited. A write of a record read
// under watch() fails with 89 when anyone else wrote that record since it was read.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value/layout.h"
#include "runtime/value/record.h"

namespace rt {

// Open modes: the low half is the access (0 read, 1 write, 2 read/write), the high half
// what others are denied. Files are always shared; only the access half is honoured.
enum OpenMode : uint8_t {
  kReadOnlyDenyNone = 0x40,
  kReadWriteDenyNone = 0x42,
};

// Where a scan stands: at the start of its order, at a point that the next read in
// either direction may return (set to key values, reset to a position), or just past the
// record it read last. Remembering the key read, not the record's current key, lets a
// scan go on from a record whose key was changed or that was deleted meanwhile.
struct ScanPoint {
  enum class At { Start, Point, Read };
  At at = At::Start;
  int order = -1;  // key number in the layout; -1 for file order
  std::string key;
  int64_t pointer = 0;
  // Set to a position: while the record at `pointer` is there, the scan resumes where it
  // stands now, wherever its key has gone; its key is looked up by the next read.
  bool locate = false;
  int set = 0;  // a view's own set of record pointers that alone are read; 0: every record

  // Rows read ahead in one direction, served before the file is asked again. Any write,
  // watch or command through the file drops them.
  struct Row {
    int64_t pointer = 0;
    int64_t version = 0;
    std::string key;
    std::vector<unsigned char> image;  // the record's size, what the stored image lacks zero
    std::vector<std::string> memos, blobs;
    bool accepted = true;
    // A refused row whose whole block of keys is refused: the scan goes on from this key
    // point instead of from the row.
    std::string resume;
  };
  std::vector<Row> ahead;
  // The storage of rows a fetch read fewer of than the one before: a list that jumps far
  // and back reads into it instead of allocating again.
  std::vector<Row> spare;
  size_t aheadNext = 0;
  size_t batch = 0;  // rows the last fetch wanted
  int aheadDir = 0;
  uint64_t aheadEpoch = 0;
  // The statements that read the rows ahead over a view's set ran out: the scan ends
  // after them.
  bool aheadToEnd = false;

  // Becomes `point`. The rows read ahead are gone with the old point; their storage is
  // kept for the next fetch, so that a list moved again and again allocates nothing per row.
  void restart(ScanPoint point) {
    point.ahead = std::move(ahead);
    point.spare = std::move(spare);
    point.aheadNext = 0;
    point.aheadDir = 0;
    *this = std::move(point);
  }
};

// What an open found besides its result, for the warning that follows a failure.
struct OpenFindings {
  // Copies of the file and of a journal left beside it, kept before the journal was
  // played back (the file's first); the errno when they could not be made.
  std::vector<std::string> journalCopies;
  int journalCopiesRefused = 0;
  // A journal left beside the file that the failed opening could not play back (nothing
  // was played back, the file is as it was), or could not remove once it was played back
  // (every opening plays it back again and fails the same way).
  bool journalNotPlayedBack = false;
  bool journalNotRemoved = false;
  // What stands where the file's journal belongs when it is no file ("a folder"): the
  // file cannot be opened or created while it stands there (error 90).
  std::string journalInTheWay;
  // SQLite's text and code for the damage behind an open that failed with 46
  // ("database disk image is malformed (11)"); empty when only the keys are wrong.
  std::string damage;
};

// What a build did: rebuilt the keys, or, for a file whose records themselves are
// damaged, saved every record that could be read into a fresh file in its place.
struct RepairReport {
  bool salvaged = false;
  int64_t kept = 0;
  // Records the file held that could not be read or kept: its own count of its records
  // less those kept.
  int64_t unreadable = 0;
  // The file's count of its records could not be read: `unreadable` is then the records
  // whose pointers the file still names but that could not be read, the least lost.
  bool countLost = false;
  // Kept records whose memo or blob could not be read and is kept empty.
  int64_t partlyRead = 0;
  std::string damagedCopy;  // the damaged file, kept beside the fresh one
};
// What a view's test says of a row it read: taken, or refused. A refusal may cover every
// row whose key begins with the same `skip` components as this row's: the scan then steps
// past all of them at once instead of reading them. `last`: the reader wants nothing beyond
// this row (a key range it has passed), so a read ahead stops there.
struct Verdict {
  bool accepted = true;
  int skip = 0;
  bool last = false;
};
using RowTest = std::function<Verdict(const Record&)>;

// Rows this process read from files of this name (a layout's label), rows a view's filter
// refused included: what a list, a search or a report costs, whatever reads it.
int64_t rowsReadFrom(std::string_view label);
std::atomic<int64_t>& readCounter(std::string_view label);
// Statements this process ran to read files of this name: what a page costs in trips to
// the file, however many rows each brought.
int64_t readStatementsOn(std::string_view label);
std::atomic<int64_t>& statementCounter(std::string_view label);
// Key entries this process's adds and rewrites wrote into files of this name: what a write
// costs beyond the record itself.
int64_t keysWrittenTo(std::string_view label);
std::atomic<int64_t>& keyWriteCounter(std::string_view label);

// What a file looked like at one moment: equal marks of one instance mean that nobody (this
// thread or any other thread or station) changed the file in between.
struct ChangeMark {
  uint64_t connection = 0;
  int64_t others = -1;  // moves with every commit of another connection
  int64_t own = 0;      // moves with every write of this instance
  bool operator==(const ChangeMark&) const = default;
};

class DataFile {
 public:
  explicit DataFile(const Layout& layout);
  ~DataFile();
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  const Layout& layout() const { return *layout_; }
  // The disk name: the label + ".KVD" in the current directory, unless the layout names it.
  std::string diskName() const;
  // The name shown in warnings: the label, or the disk name when the layout gives one.
  std::string name() const;

  // The record buffer; it lives as long as this instance, across open and close.
  Record rec;

  // --- Opening ---
  // Errors: 2 missing, 32 locked by another station, 46 keys must be rebuilt (or the file
  // is damaged: openFindings() says so), 47 written with another layout, 52 already open
  // here, 90 anything else (not a data file). A journal that is to be played back is
  // copied aside first; a file seen damaged before, or just played back, is checked whole.
  bool open(uint8_t mode = kReadWriteDenyNone);
  // Creates the file empty. An existing file of this layout is kept as it is (another
  // station may just have created it); an existing file of anything else is refused.
  bool create();
  // Rebuilds every key from the records (after 46). Works on a closed file too. When the
  // records themselves are damaged (seen so in this run or an earlier one, or the file
  // fails SQLite's check, or the keys cannot be rebuilt), saves every record that can
  // still be read into a fresh file in its place (lastRepair() tells what was kept).
  bool build();
  const OpenFindings& openFindings() const;
  const RepairReport& lastRepair() const;
  void close();
  bool isOpen() const;

  // --- Reading in order ---
  void setFileOrder();
  void setKey(const Key& key);
  // The next read returns the first record whose key is not below the key fields now in
  // the buffer (and, among equal keys, whose pointer is not below `pointer`); previous
  // returns the last record before that point.
  void setKeyValues(const Key& key, int32_t pointer = 0);
  // 33 at the end of the order. After a set to the start, previous reads the last record.
  bool next();
  bool previous();
  // next() with `test` shown each row read, ahead of its turn too: a row it refuses is
  // passed over, and one it calls the last ends what is read ahead.
  bool next(const RowTest& test);

  // --- Direct reads ---
  // The first record (by pointer) whose key equals the key fields now in the buffer.
  bool get(const Key& key);
  bool getByPointer(int32_t pointer);
  // Which of `count` values of a key have a record: `fill(i)` sets the key fields of the
  // i-th value into the buffer. One statement asks for all of them; the buffer is left
  // as the last fill set it. Empty on an error (the error is set).
  std::vector<bool> keysFound(const Key& key, size_t count, const std::function<void(size_t)>& fill);
  // The file's state now (an empty mark when it is closed or cannot be read).
  ChangeMark changeMark();
  // The current record's pointer (never 0 for a record); 0 when there is none.
  int32_t pointer() const;
  // The position of the current record in a key's order (its key taken from the buffer),
  // or in file order; at most 512 characters.
  std::string position(const Key& key) const;
  std::string position() const;
  // The next read (either direction) returns the positioned record, or its neighbour in
  // that direction when it is gone.
  bool reset(const Key& key, std::string_view position);
  bool reset(std::string_view filePosition);
  // Reads exactly the positioned record (even if its key changed since), or fails with 33;
  // never a neighbour.
  bool reget(std::string_view position);

  // --- Writing ---
  // Once damage has been seen on the file in this run, every write (and lock, stream and
  // transaction) fails at once with 90 and the text that the file must be repaired.
  // Adds the buffer as a new record, which becomes the current one. 40 names the key.
  bool add();
  // Rewrites the current record from the buffer; 89 when it was read under watch and
  // someone else wrote it since (the stored record stays as the other wrote it).
  bool put();
  // Deletes the current record.
  bool erase();
  // The next read arms change detection for the record it reads.
  void watch();
  // Would the buffer duplicate another record's value of this key? The current record
  // does not count: it is the one the buffer would rewrite.
  bool wouldDuplicate(const Key& key);

  // --- Locks, stream mode, bulk ---
  // Holds the file against other stations' writes; false (32) when not granted in time.
  bool lock(int waitSeconds);
  void unlock();
  // Writes go into one transaction until flush() (or unlock(), when also locked).
  bool stream();
  bool flush();
  // Deletes every record (record pointers still never come back).
  bool empty();
  int64_t records();
  int64_t bytes();
  // Driver commands: "QUICKSCAN=on"/"off" (on: ordered reads fetch rows ahead, which
  // may then not show another station's change made meanwhile), "Recover=N"
  // (waits up to N seconds for a stale lock to clear; never breaks a live lock).
  std::string send(std::string_view command);
  // Quick-scan mode whose first fetch reads `rows` rows ahead (the page a list fills), and
  // twice as many each time the scan goes on past them; 0 ends it. "QUICKSCAN=on" starts
  // it with a fetch of 32 rows.
  void readAhead(size_t rows);

  // --- Used by views and transactions ---
  // Reads the next record in `dir` (+1 or -1) from `scan` that `test` takes (all when
  // empty), loads it into the buffer and makes it current.
  bool read(ScanPoint& scan, int dir, const RowTest& test);
  // A view's set of record pointers (numbered by the view), kept with the open file for
  // scans whose `set` names it. False when it cannot be kept (the scan then reads all).
  // The same vector filled before, outside a transaction, is kept as it stands.
  bool fillPointerSet(int set, const std::shared_ptr<const std::vector<int32_t>>& pointers);
  void dropPointerSet(int set);
  // The pointers of the records an optional key leaves out (none for another key), in
  // file order; SQLite finds them without handing the records over.
  std::vector<int32_t> leftOutBy(const Key& key);
  // The key number of a key of this layout; -1 when the key is not one of them.
  int keyNumber(const Key& key) const;
  bool setPosition(ScanPoint& scan, int order, std::string_view position);
  // The point of the key fields now in the buffer (file order: of `pointer` alone).
  ScanPoint keyValuesPoint(int order, int32_t pointer) const;
  std::string positionIn(int order) const;
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  const Layout* layout_;
  std::unique_ptr<Impl> impl_;
  ScanPoint scan_;
};

}  // namespace rt
