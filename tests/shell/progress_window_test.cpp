// The batch window on the program's real clock: batches follow each other without
// waiting for the timer, and input that comes during a batch is taken before the next.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "runtime/headless/headless_presenter.h"
#include "runtime/window/program.h"
#include "shell/progress_window.h"

namespace {

constexpr int kTenMinutes = 60000;  // hundredths

struct BatchRun {
  shell::ProgressWindow::Outcome outcome = shell::ProgressWindow::Outcome::Ended;
  int batches = 0;
  bool backToBack = false;
  bool heldLast = false;
  std::chrono::steady_clock::duration afterLast{};  // from the last batch to the close
};

// Runs a progress window on the real clock whose timer would fire only after ten
// minutes; `batch` is called with the number of the batch. The program must end at once:
// a batch that waited for the timer would keep it from ending for ten minutes.
BatchRun runOnRealClock(const std::function<bool(shell::ProgressWindow&, int)>& batch) {
  BatchRun r;
  std::ostringstream transcript;
  rt::HeadlessPresenter presenter(transcript);
  rt::Program program(presenter, rt::Program::Options{false});
  program.start([&] {
    shell::ProgressWindow p;
    r.outcome = p.run(
        [&] {
          p.window().setTimer(kTenMinutes);
          r.backToBack = p.backToBack();
          return false;
        },
        [&] {
          const bool last = batch(p, ++r.batches);
          if (last) r.afterLast = -std::chrono::steady_clock::now().time_since_epoch();
          return last;
        });
    r.afterLast += std::chrono::steady_clock::now().time_since_epoch();
    r.heldLast = p.heldLastState();
  });
  // Only the hundredth after the last batch may pass idle; ten minutes never.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!program.ended() && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(program.ended()) << "the batches waited for the timer";
  program.stop();
  program.wait();
  EXPECT_EQ(program.failure(), "");
  return r;
}

TEST(ProgressWindow, BatchesRunBackToBackOnTheRealClock) {
  const BatchRun r = runOnRealClock([](shell::ProgressWindow&, int n) { return n == 300; });
  EXPECT_TRUE(r.backToBack);
  EXPECT_EQ(r.batches, 300);
  EXPECT_EQ(r.outcome, shell::ProgressWindow::Outcome::Completed);
}

// The last percentage is drawn before a window that was up long enough to be read goes:
// it stays a hundredth longer, even though its own timer would fire only after ten
// minutes. One that was up for a flash closes at once.
TEST(ProgressWindow, TheLastPercentageStaysOnlyWhereItCanBeRead) {
  const BatchRun read = runOnRealClock([](shell::ProgressWindow&, int n) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return n == 200;
  });
  EXPECT_EQ(read.outcome, shell::ProgressWindow::Outcome::Completed);
  EXPECT_TRUE(read.heldLast);
  EXPECT_GE(read.afterLast, std::chrono::milliseconds(10));
  const BatchRun flash = runOnRealClock([](shell::ProgressWindow&, int n) { return n == 3; });
  EXPECT_EQ(flash.outcome, shell::ProgressWindow::Outcome::Completed);
  EXPECT_FALSE(flash.heldLast);
}

// Cancel pressed while the fifth batch runs stops the run before a sixth begins.
TEST(ProgressWindow, CancelDuringABatchIsTakenBeforeTheNext) {
  const BatchRun r = runOnRealClock([](shell::ProgressWindow& p, int n) {
    if (n == 5) {
      const int cancel = p.window().byEquate("?ProgressCancel");
      rt::Program::current()->deliver(p.window().id(), rt::Event{rt::EventKind::Accepted, cancel});
    }
    return n == 1000;
  });
  EXPECT_EQ(r.batches, 5);
  EXPECT_EQ(r.outcome, shell::ProgressWindow::Outcome::Cancelled);
}

}  // namespace
