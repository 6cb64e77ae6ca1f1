// When each window first reached the screen and when the program closed it, appended to a
// file as they happen: how start-up is measured on a real screen, from the process's
// start to the main menu's first paint (bench_startup's Desktop run sets it through
// ZANDREL_PAINT_LOG). One line each, the time first, on the clock every process of the
// machine shares (CLOCK_MONOTONIC, nanoseconds):
//   <ns> paint <window id> <title>
//   <ns> close <window id>
#pragma once

#include <cstdio>
#include <mutex>
#include <string>

namespace rt::qt {

class PaintLog {
 public:
  explicit PaintLog(const std::string& path);  // empty: writes nothing
  ~PaintLog();
  PaintLog(const PaintLog&) = delete;
  PaintLog& operator=(const PaintLog&) = delete;

  bool on() const { return file_ != nullptr; }
  // Any thread: the GUI thread paints, a program thread closes.
  void write(const char* what, int window, const std::string& title = "");

 private:
  std::mutex m_;
  std::FILE* file_ = nullptr;
};

}  // namespace rt::qt
