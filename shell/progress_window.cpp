#include "shell/progress_window.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "runtime/window/program.h"
#include "shell/definition_checks.h"

namespace shell {

BatchCount batchCount(BatchTotal kind, rt::DataFile& file, int64_t fixedTotal) {
  switch (kind) {
    case BatchTotal::Records: return {file.records(), 1};
    case BatchTotal::Fixed: return {fixedTotal, 1};
    case BatchTotal::Bytes: return {file.bytes(), file.layout().recordSize};
  }
  return {};
}

int percentOf(int64_t part, int64_t whole) {
  if (whole <= 0 || part <= 0) return 0;
  return static_cast<int>(std::min<int64_t>(100, part * 100 / whole));
}

std::string percentCompleted(int percent) {
  char text[32];
  std::snprintf(text, sizeof text, "%3d%% Completed", percent);
  return text;
}

ProgressWindow::ProgressWindow() : ProgressWindow("PROGRESS") {}

ProgressWindow::ProgressWindow(const std::string& procedure)
    : window_(procedure, "P1$PROGRESSWINDOW"),
      bar_(requiredControl(window_, procedure, "?ProgressThermometer", {rt::ControlKind::Progress})),
      upper_(requiredControl(window_, procedure, "?ProgressUserString", {rt::ControlKind::String})),
      lower_(requiredControl(window_, procedure, "?ProgressPctText", {rt::ControlKind::String})),
      cancel_(requiredControl(window_, procedure, "?ProgressCancel", {rt::ControlKind::Button})) {}

void ProgressWindow::setUpper(const std::string& text) {
  upperText_ = text;
  if (!waiting_) window_.setText(upper_, text);
}

void ProgressWindow::showWaiting(bool waiting) {
  if (waiting == waiting_) return;
  waiting_ = waiting;
  window_.setText(upper_, waiting ? "Waiting for another station..." : upperText_);
}
void ProgressWindow::setLower(const std::string& text) { window_.setText(lower_, text); }
void ProgressWindow::setPercent(int percent) { window_.setText(bar_, std::to_string(percent)); }
void ProgressWindow::hideCancel(bool hidden) { window_.setHidden(cancel_, hidden); }

void ProgressWindow::showPercent(int percent) {
  if (percent == shown_) return;
  shown_ = percent;
  setPercent(percent);
  setLower(percentCompleted(percent));
}

ProgressWindow::Outcome ProgressWindow::run(const std::function<bool()>& opened,
                                            const std::function<bool()>& batch) {
  backToBack_ = !rt::clockIsVirtual();
  opened_ = Clock::now();
  window_.open();
  Outcome outcome = Outcome::Ended;
  bool done = false;
  // The next batch is queued behind whatever input came meanwhile, which is taken first.
  auto goOn = [&] {
    if (backToBack_) window_.post(rt::EventKind::Timer);
  };
  while (!done && window_.accept()) {
    switch (window_.kind()) {
      case rt::EventKind::OpenWindow:
        if (opened && opened()) outcome = Outcome::Completed, done = true;
        else goOn();
        break;
      case rt::EventKind::Timer:
        if (batch()) outcome = Outcome::Completed, done = true, showLastState();
        else goOn();
        break;
      case rt::EventKind::Accepted:
        if (window_.control() == cancel_) outcome = Outcome::Cancelled, done = true;
        break;
      case rt::EventKind::CloseWindow:
        if (keepOpen_) window_.cycle();
        else outcome = Outcome::Cancelled, done = true;
        break;
      default:
        break;
    }
  }
  window_.close();
  return outcome;
}

// Back to back, the last batch's percentage would reach the presenter together with the
// close and never be drawn: the window stays a hundredth of a second longer, so that the
// user sees where the work ended ("100% Completed"). Input meanwhile changes nothing. A
// window that was up for less than a person can read was a flash: it closes at once.
void ProgressWindow::showLastState() {
  if (!backToBack_) return;
  constexpr auto kGlimpse = std::chrono::milliseconds(250);
  const auto now = Clock::now();
  if (now - opened_ < kGlimpse) return;
  const auto until = now + std::chrono::milliseconds(10);
  heldLast_ = true;
  window_.setTimer(1);
  while (window_.accept()) {
    if (window_.kind() == rt::EventKind::CloseWindow) break;
    if (window_.kind() == rt::EventKind::Timer && Clock::now() >= until) break;
  }
}

}  // namespace shell
