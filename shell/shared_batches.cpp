/*
 * Times one transaction across several batches: begin() starts the clock that more() and due()
 * read, and commit() stops it.
 */
#include "shell/shared_batches.h"

#include <algorithm>

#include "runtime/file/file_error.h"
#include "shell/progress_window.h"

namespace shell {
namespace {

constexpr auto kShareFor = std::chrono::milliseconds(20);

}  // namespace

bool SharedBatches::begin() {
  if (open_) return true;
  open_ = file_.stream();
  if (open_) began_ = Clock::now();
  // After any failure but a lock the caller goes on with open_ false, so commit() then returns
  // true without flushing.
  return open_ || rt::errorCode() != rt::kFileLocked;
}

bool SharedBatches::more() const { return open_ && window_.backToBack() && Clock::now() - began_ < kShareFor; }

bool SharedBatches::due() const { return open_ && window_.backToBack() && Clock::now() - began_ >= kShareFor; }

bool SharedBatches::commit() {
  if (!open_) return true;
  // Cleared before the flush, so the destructor does not retry a failed commit.
  open_ = false;
  const Clock::time_point committing = Clock::now();
  const bool ok = file_.flush();
  ++commits_;
  using std::chrono::duration_cast, std::chrono::microseconds;
  longestWork_ = std::max(longestWork_, duration_cast<microseconds>(committing - began_));
  // Batches of 21 ms and a flush of 18 make work 21, hold 39.
  longestHold_ = std::max(longestHold_, duration_cast<microseconds>(Clock::now() - began_));
  return ok;
}

}  // namespace shell
