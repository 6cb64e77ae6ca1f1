// The "Progress..." window behind which batch work runs: reports, processes, imports,
// exports, counting and clearing tags. The work runs in batches, and between two batches
// the window takes the user's input (Cancel, the close box) and the presenter redraws it,
// so it stays responsive and can be cancelled.
//
// Batches run back to back: the next one starts as soon as the input that came during
// the last one has been taken. The window's timer of a hundredth of a second is only the
// longest pause between them. On the virtual clock of scenarios and tests, where time
// passes only when the script says so, each timer event runs one batch instead, so that
// a script can act between batches.
//
//   shell::ProgressWindow p;
//   p.setTitle("Exporting Records");
//   p.setLower(shell::percentCompleted(0));
//   auto outcome = p.run([&] { return firstRecord(); }, [&] { return oneBatch(); });
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "runtime/file/data_file.h"
#include "runtime/window/window.h"

namespace shell {

// What a batch run's percentage counts against.
enum class BatchTotal {
  Records,  // the file's record count at the start; each record read counts 1
  Fixed,    // a fixed total the run gives; each record read counts 1
  Bytes,    // the file's size in bytes; each record read counts its record size
};
struct BatchCount {
  int64_t total = 0;      // what 100% stands for
  int64_t perRecord = 1;  // what one record read adds
};
BatchCount batchCount(BatchTotal kind, rt::DataFile& file, int64_t fixedTotal);

// part x 100 / whole with the fraction dropped, at most 100; 0 when whole is 0 or less.
int percentOf(int64_t part, int64_t whole);
// "  7% Completed": the percentage in three characters, blank-padded on the left.
std::string percentCompleted(int percent);

class ProgressWindow {
 public:
  enum class Outcome {
    Completed,  // a batch (or the open step) reported the end of the work
    Cancelled,  // the Cancel button or the close box
    Ended,      // the program is ending
  };

  ProgressWindow();
  // From a procedure's own stored definition ("vorna$VORNA078"), under "P1$PROGRESSWINDOW".
  // A definition that cannot be read, or lacks one of the window's four controls, throws
  // rt::DefinitionError (shell/definition_checks.h).
  explicit ProgressWindow(const std::string& procedure);
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

  rt::Window& window() { return window_; }
  void setTitle(const std::string& title) { window_.setText(0, title); }
  void setUpper(const std::string& text);
  void setLower(const std::string& text);
  // The bar, 0 to 100.
  void setPercent(int percent);
  // Shows the percentage on the bar and as "N% Completed" below it, only when it changed.
  void showPercent(int percent);
  void hideCancel(bool hidden);
  // While another station keeps the work from going on (its lock outlasted the wait),
  // the upper text says so; the window's own upper text comes back when the work goes on.
  void showWaiting(bool waiting);
  // The close box does not stop the work either (a count that must run to its end).
  void keepOpenOnClose(bool keep) { keepOpen_ = keep; }

  // Opens the window and runs it: `opened` once on OpenWindow (true: nothing to do, the
  // window closes at once), then `batch` after it, batch after batch, until it returns
  // true. The window is closed when run returns.
  Outcome run(const std::function<bool()>& opened, const std::function<bool()>& batch);
  // True when the next batch follows the last at once; false when it waits for the
  // timer (the virtual clock), so that work held open across batches must not wait.
  bool backToBack() const { return backToBack_; }
  // True when the window stayed after the last batch to show where the work ended.
  bool heldLastState() const { return heldLast_; }

 private:
  using Clock = std::chrono::steady_clock;
  void showLastState();

  rt::Window window_;
  int bar_, upper_, lower_, cancel_;
  int shown_ = -1;
  std::string upperText_;
  bool waiting_ = false;
  bool keepOpen_ = false;
  bool backToBack_ = false;
  bool heldLast_ = false;
  Clock::time_point opened_;
};

}  // namespace shell
