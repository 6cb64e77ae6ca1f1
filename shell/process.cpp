#include "shell/process.h"

#include <optional>

#include "runtime/file/file_error.h"
#include "runtime/window/procedure_state.h"
#include "shell/definition_checks.h"
#include "shell/record_update.h"
#include "shell/saved_error.h"
#include "shell/shared_batches.h"
#include "shell/warnings.h"

namespace shell {

Process::Process(ProcessSetup setup)
    : setup_(std::move(setup)), files_(setup_.files), file_(&dataFile(*setup_.file)), view_(*file_) {}

void Process::run() {
  request_ = rt::ProcedureRequest;
  response_ = rt::ResponseCancelled;
  rt::ProcedureRequest = 0;
  rt::ProcedureResponse = 0;
  // A progress window that cannot be built is said; nothing is done and the caller goes on.
  std::optional<ProgressWindow> built;
  if (!definitionsUsable([&] { built.emplace(setup_.procedure); })) {
    rt::ProcedureResponse = rt::ResponseCancelled;
    return;
  }
  ProgressWindow& window = *built;
  SharedBatches shared(file(), window);
  progress_ = &window;
  shared_ = &shared;
  files_.open();
  if (const RecordRoutines* r = routinesOf(*setup_.file)) r->snapshot();

  const BatchCount count = batchCount(setup_.total, file(), setup_.fixedTotal);
  total_ = count.total;
  weight_ = count.perRecord;
  window.setTitle(setup_.title);
  window.setUpper(setup_.upper);
  window.setLower("0% Completed");
  window.setPercent(0);

  file().send("QUICKSCAN=on");
  window.run([this] { return opened(); }, [this] { return batch(); });
  shared.commit();
  shared_ = nullptr;
  file().send("QUICKSCAN=off");
  view_.close();
  files_.close();
  progress_ = nullptr;
  rt::ProcedureResponse = response_ != 0 ? response_ : rt::ResponseCancelled;
}

// The view's writes share one transaction per 20 ms of batches (held beyond the wait by
// another station, the write fails with 32 as it would without). A process that writes
// through its file's update routine keeps the routine's own transaction per record: the
// routine rolls a refused write back, which would take the batches' earlier records with it.
bool Process::act() {
  if (!shared_->begin()) return false;
  if (setup_.action == ProcessAction::Delete) return view_.erase();
  change(file().rec);
  return view_.put();
}

// True: nothing to do, the window closes at once (the response stays 2).
bool Process::opened() {
  if (setup_.order) view_.setKey(*setup_.order);
  else view_.setFileOrder();
  view_.setFilter(setup_.filter);
  if (setup_.recordFilter) view_.setRecordFilter(setup_.recordFilter);
  if (!view_.open()) {
    // The run goes on over the whole file rather than not at all.
    ShowWarningNoText(36);
    view_.setFilter("");
    view_.open();
  }
  if (setup_.snapshot) {
    while (view_.next()) {
      taken_.push_back(file().pointer());
      taking(file().rec);
    }
    if (rt::errorCode() != rt::kRecordNotAvailable) ShowWarningWithText(35, labelWordOf(*setup_.file));
    takeLeftOut();
  }
  return !readNext();
}

// The records the order's optional key leaves out: after the others in a descending
// order, before them in an ascending one.
void Process::takeLeftOut() {
  const rt::Key* key = setup_.order;
  if (!setup_.withLeftOut || !key || !key->optional) return;
  const std::vector<int32_t> left = file().leftOutBy(*key);
  std::vector<int32_t> taken;
  for (int32_t p : left) {
    if (!file().getByPointer(p)) continue;  // gone since
    if (setup_.recordFilter && !setup_.recordFilter(file().rec)) continue;
    taken.push_back(p);
    taking(file().rec);
  }
  const bool descending = key->count > 0 && key->components[0].descending;
  taken_.insert(descending ? taken_.end() : taken_.begin(), taken.begin(), taken.end());
}

// Batch after batch while they share the open transaction; committed before the window
// waits again, and before a failed write is reported.
bool Process::batch() {
  bool ended;
  do ended = oneBatch();
  while (!ended && shared_->more());
  if (failed_) SaveFileError();  // the warning reports the failed write, not the commit
  settle();
  if (failed_) {
    // The records before the failed one keep their changes; the run did not get through.
    ShowWarning(31, "Process:View", setup_.action == ProcessAction::Put ? "Put" : "Delete");
    return true;
  }
  if (atEnd_) {
    response_ = rt::ResponseCompleted;
    progress().setLower("Process Completed");
  }
  return ended;
}

// True when the run ends: at the last record, at a failed write, or stopped.
bool Process::oneBatch() {
  inBatch_ = 0;
  while (inBatch_ < setup_.batchSize) {
    if (!setup_.actsOn || setup_.actsOn(file().rec)) {
      inBatch_ += weight_;
      const bool done = act();
      if (stopped_) return true;
      if (!done) return failed_ = true;
    }
    if (!readNext()) return atEnd_ = true;
  }
  return false;
}

// Commits what the batches wrote; a commit that fails is a failed write.
void Process::settle() {
  if (!shared_ || shared_->commit()) return;
  failed_ = true;
  writesLost();
}

// The next record the view yields; false at the end, or after a read error (warning 35),
// which ends the run as the end would.
bool Process::readView() {
  if (setup_.watchReads) view_.watch();
  if (view_.next()) return true;
  if (rt::errorCode() != rt::kRecordNotAvailable) {
    settle();  // before the message waits for the user
    ShowWarningWithText(35, labelWordOf(*setup_.file));
  }
  return false;
}

// The next record of the snapshot that is still there, read again as it now stands.
bool Process::readTaken() {
  while (nextTaken_ < taken_.size()) {
    file().watch();
    if (file().getByPointer(taken_[nextTaken_++])) return true;
    if (rt::errorCode() != rt::kRecordNotAvailable) {
      settle();  // before the message waits for the user
      ShowWarningWithText(35, labelWordOf(*setup_.file));
      return false;
    }
  }
  return false;
}

bool Process::readNext() {
  if (!(setup_.snapshot ? readTaken() : readView())) return false;
  processed_ += weight_;
  if (percent_ < 100) {
    percent_ = percentOf(processed_, total_);
    if (percent_ != shown_) {
      shown_ = percent_;
      progress().showPercent(percent_);
    }
  }
  return true;
}

}  // namespace shell
