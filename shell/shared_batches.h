// Batches of writes to one data file that share a transaction for about 20 ms, for the
// batch work behind the "Progress..." window (imports, processes). A commit writes and
// syncs the journal and the file whatever it holds: measured 18 ms for one batch of 25
// names, 46 ms for the 150 or so names of 20 ms of batches (the names' index pages lie all
// over the file). An import of 100,000 names that commits every batch spends 120 s,
// nearly all of it in commits; with 20 ms of batches per transaction it takes 41 s, and
// another station that waits to write waits for those 20 ms and one commit. Longer
// transactions gain less and less (50 ms: 31 s, 100 ms: 27 s) and make the other
// stations wait longer.
//
// What makes a transaction hold the file past its 20 ms is that commit, and on a large
// file the keys: importing 1,000,000 names on a loaded machine (counted per batch of 25
// then), the batches ran 20 to 26 ms on average, but up to 700 ms when the names' index
// pages had to come from the disk, while the commits took 50 to 67 ms on average and up
// to 1.2 s while other programs kept the disk busy (some 1,000 pages to the journal and
// to the file, and their syncs). So a batch whose records can each take long asks due()
// after each record and ends there. Counting the commit's expected time into the 20 ms
// does not help: its syncs cost about as much for 25 names as for 150, so 100,000 names
// took 3,845 commits instead of 743, three times as long, and the longest still passed 1 s.
//
// The transaction never stays open while the window waits for input: another program
// thread may take its turn then, and would wait for the file in vain. On the virtual
// clock of tests, where the window waits for the next timer event between batches, each
// batch is committed before it returns; what was written is committed before a message
// is shown.
//
//   shell::SharedBatches shared(file, window);
//   if (!shared.begin()) return false;        // another station holds the file: the next timer tries again
//   do more = oneBatch(); while (more && shared.more());
//   if (!shared.commit()) ...                 // nothing since begin() is in the file
#pragma once

#include <chrono>
#include <cstdint>

#include "runtime/file/data_file.h"

namespace shell {

class ProgressWindow;

class SharedBatches {
 public:
  SharedBatches(rt::DataFile& file, const ProgressWindow& window) : file_(file), window_(window) {}
  // Commits what is still open.
  ~SharedBatches() { commit(); }
  SharedBatches(const SharedBatches&) = delete;
  SharedBatches& operator=(const SharedBatches&) = delete;

  // Opens the transaction, unless one is open. False when another station holds the file
  // beyond the wait (32); when the transaction cannot be had for another reason, each
  // write commits on its own.
  bool begin();
  bool open() const { return open_; }
  // True while another batch may join the open transaction: batches run back to back and
  // the transaction has been open for less than 20 ms.
  bool more() const;
  // True once batches back to back have held the open transaction for 20 ms: a batch
  // whose records can each take long (their keys' pages read from the disk) ends there.
  bool due() const;
  // Commits what is open; false when the commit failed (and what was written since
  // begin() is not in the file).
  bool commit();
  // The longest one transaction held the file, its commit included.
  std::chrono::microseconds longestHold() const { return longestHold_; }
  // The longest one transaction's batches ran before its commit.
  std::chrono::microseconds longestWork() const { return longestWork_; }
  // The transactions committed (or tried).
  int64_t commits() const { return commits_; }

 private:
  using Clock = std::chrono::steady_clock;

  rt::DataFile& file_;
  const ProgressWindow& window_;
  bool open_ = false;
  Clock::time_point began_;
  std::chrono::microseconds longestHold_{0}, longestWork_{0};
  int64_t commits_ = 0;
};

}  // namespace shell
