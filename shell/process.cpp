#include "shell/process.h"

#include "runtime/file/file_error.h"
#include "runtime/window/procedure_state.h"
#include "shell/record_update.h"
#include "shell/warnings.h"

namespace shell {

Process::Process(ProcessSetup setup)
    : setup_(std::move(setup)), files_(setup_.files), file_(&dataFile(*setup_.file)), view_(*file_) {}

void Process::run() {
  ProgressWindow window(setup_.procedure);
  progress_ = &window;
  request_ = rt::ProcedureRequest;
  response_ = rt::ResponseCancelled;
  rt::ProcedureRequest = 0;
  rt::ProcedureResponse = 0;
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
  file().send("QUICKSCAN=off");
  view_.close();
  files_.close();
  progress_ = nullptr;
  rt::ProcedureResponse = response_ != 0 ? response_ : rt::ResponseCancelled;
}

bool Process::act() {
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
    while (view_.next()) taken_.push_back(file().pointer());
    if (rt::errorCode() != rt::kRecordNotAvailable) ShowWarningWithText(35, labelWordOf(*setup_.file));
  }
  return !readNext();
}

bool Process::batch() {
  inBatch_ = 0;
  while (inBatch_ < setup_.batchSize) {
    if (!setup_.actsOn || setup_.actsOn(file().rec)) {
      inBatch_ += weight_;
      const bool done = act();
      if (stopped_) return true;
      if (!done) {
        // The records before this one keep their changes; the run did not get through.
        ShowWarning(31, "Process:View", setup_.action == ProcessAction::Put ? "Put" : "Delete");
        return true;
      }
    }
    if (!readNext()) return finish();
  }
  return false;
}

bool Process::finish() {
  response_ = rt::ResponseCompleted;
  progress().setLower("Process Completed");
  return true;
}

// The next record the view yields; false at the end, or after a read error (warning 35),
// which ends the run as the end would.
bool Process::readView() {
  if (setup_.watchReads) view_.watch();
  if (view_.next()) return true;
  if (rt::errorCode() != rt::kRecordNotAvailable) ShowWarningWithText(35, labelWordOf(*setup_.file));
  return false;
}

// The next record of the snapshot that is still there, read again as it now stands.
bool Process::readTaken() {
  while (nextTaken_ < taken_.size()) {
    file().watch();
    if (file().getByPointer(taken_[nextTaken_++])) return true;
    if (rt::errorCode() != rt::kRecordNotAvailable) {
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
