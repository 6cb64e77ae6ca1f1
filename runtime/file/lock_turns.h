// Fair turns at a data file's lock between stations. SQLite lets a waiting station try
// again only now and then, while a station that writes batch after batch takes the lock
// back within microseconds of its commit: the waiter would never get in. So a waiting
// station says that it waits, by a shared lock on a companion file "<data file>-wait"
// that it holds while it sleeps between tries, and a station that has just committed
// looks there and, while someone waits, holds back for a moment.
//
// The companion file is made by the first station that ever has to wait; it stays
// empty. Locks on it are per open file, so program threads of one process see each other
// as other stations do, and a station that dies lets go of its mark with its last file.
#pragma once

#include <string>

namespace rt::sql {

class LockTurns {
 public:
  LockTurns() = default;
  LockTurns(const LockTurns&) = delete;
  LockTurns& operator=(const LockTurns&) = delete;
  ~LockTurns() { close(); }

  // The data file whose turns these are; "" for none (nothing is then signalled).
  void setFile(const std::string& dataPath);
  void close();

  // This connection waits for the file's lock / has stopped waiting.
  void waiting();
  void doneWaiting();
  // Another connection waits for the file's lock now.
  bool othersWait();

  // After a commit: gives a waiting station the chance to take its turn.
  void giveWaitersATurn();

 private:
  bool openMark(bool create);

  std::string path_;
  int fd_ = -1;
  bool marked_ = false;
};

}  // namespace rt::sql
