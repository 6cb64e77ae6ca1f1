#include "runtime/qt/paint_log.h"

#include <chrono>

namespace rt::qt {

PaintLog::PaintLog(const std::string& path) {
  if (!path.empty()) file_ = std::fopen(path.c_str(), "a");
}

PaintLog::~PaintLog() {
  if (file_) std::fclose(file_);
}

void PaintLog::write(const char* what, int window, const std::string& title) {
  if (!file_) return;
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now().time_since_epoch()).count();
  std::lock_guard lock(m_);
  std::fprintf(file_, "%lld %s %d %s\n", static_cast<long long>(ns), what, window, title.c_str());
  std::fflush(file_);  // a reader waits for the line while the program runs on
}

}  // namespace rt::qt
