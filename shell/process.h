// The process pattern: records of one file changed or deleted in batches behind the
// "Progress..." window. A view reads the file in a key's order (or the file's own) through
// a filter; the run acts on the records a batch at a time and writes each back through the
// view; the bar shows how far the run has come. The view's writes of the batches that
// follow each other within about 20 ms share one transaction (shell/shared_batches.h),
// committed before the window waits again. Cancel stops between batches and keeps what
// was done. A failed write shows warning 31 and ends the run, without claiming it
// completed; the records written before it are committed first and stay.
//
//   class ResetNumbers : public shell::Process {
//    public:
//     ResetNumbers() : Process({.files = {&rec::BLANK}, .file = &rec::BLANK,
//                               .order = &rec::CHE1_KEYCHECKNUMBER}) {}
//    protected:
//     void change(rt::Record& r) override { r.setString(rec::CHE1_CHECKNUMBER, "0"); }
//   };
//   void VORNA078() { ResetNumbers().run(); }
//
// The response is 1 when the run went through every record, 2 when it was cancelled,
// found no record, or stopped at a failed write.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/file/view.h"
#include "shell/file_use.h"
#include "shell/progress_window.h"
#include "shell/shared_batches.h"

namespace shell {

enum class ProcessAction { Put, Delete };

using ProcessTotal = BatchTotal;

struct ProcessSetup {
  std::vector<const rt::Layout*> files;  // opened in this order
  const rt::Layout* file = nullptr;      // the file the view reads and writes
  const rt::Key* order = nullptr;        // nullptr: the file's own order
  std::string filter;                    // the view's filter expression; blank: none
  std::function<bool(const rt::Record&)> recordFilter;  // a further test in code, or none
  // The records the run acts on, when not all: the others are read and count toward the
  // bar, but are neither written nor counted toward a batch.
  std::function<bool(const rt::Record&)> actsOn;
  // Each record is read under watch, so that an act() writing through the file's update
  // routine is refused when another station wrote the record after it was read.
  bool watchReads = false;
  ProcessAction action = ProcessAction::Put;
  std::string title = "Processing Records";
  std::string upper;  // the process's own line above the bar
  ProcessTotal total = ProcessTotal::Records;
  int64_t fixedTotal = 100;
  int64_t batchSize = 25;  // per batch, in the units of `total` (1000 for bytes)
  // The records to act on are taken, in order, before the first write, and each is read
  // again (under watch) when its turn comes: a change that moves a record further on in
  // the order does not bring it round a second time. A record gone meanwhile is skipped.
  bool snapshot = false;
  // With a snapshot in the order of an optional key: the records the key leaves out are
  // taken too, where its order would put them (blank and zero sort lowest); only
  // `recordFilter` tests them, not `filter`.
  bool withLeftOut = false;
  // The stored definition holding the progress window; by default the shared one.
  std::string procedure = "PROGRESS";
};

class Process {
 public:
  explicit Process(ProcessSetup setup);
  virtual ~Process() = default;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // The whole run: entry, files, progress window, batches, close.
  void run();

 protected:
  // Put: changes the record's fields before it is written back.
  virtual void change(rt::Record& record) { (void)record; }
  // The action on the current record: by default change() and a write through the view,
  // or a delete through the view. False when it failed (warning 31 follows); a process
  // that writes through its file's update routine does so here.
  virtual bool act();

  // Each record as the snapshot takes it, before the first act().
  virtual void taking(const rt::Record& record) { (void)record; }
  // The shared transaction's commit failed: nothing written since its begin() is in the
  // file (a failed write is reported next).
  virtual void writesLost() {}

  // Called from act(): the run ends before the current record, neither completed nor
  // with warning 31 (the process has said why).
  void stop() { stopped_ = true; }

  rt::DataFile& file() { return *file_; }
  rt::View& view() { return view_; }
  // The transaction the run's writes share; an act() of its own joins it with begin().
  SharedBatches& batches() { return *shared_; }
  ProgressWindow& progress() { return *progress_; }
  int32_t request() const { return request_; }
  const ProcessSetup& setup() const { return setup_; }

 private:
  bool opened();
  bool batch();
  bool oneBatch();
  void settle();
  bool readNext();
  bool readView();
  bool readTaken();
  void takeLeftOut();

  ProcessSetup setup_;
  ProcedureFiles files_;
  rt::DataFile* file_;
  rt::View view_;
  ProgressWindow* progress_ = nullptr;
  int32_t request_ = 0, response_ = 2;
  int64_t total_ = 0, processed_ = 0, inBatch_ = 0, weight_ = 1;
  int percent_ = 0, shown_ = 0;
  bool stopped_ = false;
  bool failed_ = false;
  bool atEnd_ = false;
  SharedBatches* shared_ = nullptr;
  std::vector<int32_t> taken_;  // the snapshot's records
  size_t nextTaken_ = 0;
};

}  // namespace shell
