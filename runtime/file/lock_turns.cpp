#include "runtime/file/lock_turns.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace rt::sql {

namespace {

using Clock = std::chrono::steady_clock;

// How long a station that has just committed holds back at most while others wait, and
// how often it looks again. A waiter tries every millisecond (sqlite_db.cpp), so a few
// milliseconds let it in even on a busy machine; the pause costs only when someone waits.
constexpr auto kLongestTurn = std::chrono::milliseconds(5);
constexpr auto kLookAgain = std::chrono::microseconds(200);

flock markRange(short type) {
  flock l{};
  l.l_type = type;
  l.l_whence = SEEK_SET;
  l.l_start = 0;
  l.l_len = 1;
  return l;
}

}  // namespace

void LockTurns::setFile(const std::string& dataPath) {
  close();
  path_ = dataPath.empty() ? std::string() : dataPath + "-wait";
}

void LockTurns::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  marked_ = false;
}

bool LockTurns::openMark(bool create) {
  if (fd_ >= 0) return true;
  if (path_.empty()) return false;
  fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
  return fd_ >= 0;
}

void LockTurns::waiting() {
  if (marked_ || !openMark(true)) return;
  flock l = markRange(F_RDLCK);
  marked_ = ::fcntl(fd_, F_OFD_SETLK, &l) == 0;
}

void LockTurns::doneWaiting() {
  if (!marked_) return;
  flock l = markRange(F_UNLCK);
  ::fcntl(fd_, F_OFD_SETLK, &l);
  marked_ = false;
}

bool LockTurns::othersWait() {
  // Until some station has had to wait, there is no mark file and nothing to look at.
  if (!openMark(false)) return false;
  flock l = markRange(F_WRLCK);
  if (::fcntl(fd_, F_OFD_GETLK, &l) != 0) return false;
  return l.l_type != F_UNLCK;
}

void LockTurns::giveWaitersATurn() {
  if (!othersWait()) return;
  const auto until = Clock::now() + kLongestTurn;
  do std::this_thread::sleep_for(kLookAgain);
  while (othersWait() && Clock::now() < until);
  // The waiter lets go of its mark just before it tries; leave it the moment to try.
  std::this_thread::sleep_for(kLookAgain);
}

}  // namespace rt::sql
