// A printer stand-in that keeps every page it is sent, as display lists, for tests that
// look at where things stand on the paper.
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "runtime/report/page.h"
#include "runtime/report/printing.h"
#include "runtime/value/text.h"

namespace reports_test {

class KeepingSink : public rt::report::PageSink {
 public:
  bool print(const rt::report::PrintJob& job) override {
    std::lock_guard lock(m_);
    ++jobs_;
    for (const auto& file : job.pages) pages_.push_back(rt::report::readPageFile(file));
    return true;
  }
  std::vector<rt::report::Page> pages() const {
    std::lock_guard lock(m_);
    return pages_;
  }
  int jobs() const {
    std::lock_guard lock(m_);
    return jobs_;
  }

 private:
  mutable std::mutex m_;
  std::vector<rt::report::Page> pages_;
  int jobs_ = 0;
};

// A scenario's lines that send the report to the printer and give its thread a second.
inline const char* const kPrint = "press \"Print Report\"\npress \"OK\"\nwait 1s\n";

// Where a text starts on a page; {-1, -1} when the page does not hold it.
inline std::pair<int, int> where(const rt::report::Page& page, const std::string& text) {
  const auto* t = page.findText(text);
  return t ? std::pair{t->x, t->y} : std::pair{-1, -1};
}

// The texts of a page that start at (x, y), blanks trimmed; with `anyY`, anywhere in
// column x, from the top of the page down (in painting order for one height).
inline std::vector<std::string> textsAt(const rt::report::Page& page, int x, int y, bool anyY = false) {
  std::vector<std::string> out;
  for (const auto* t : page.texts())
    if (t->x == x && (anyY || t->y == y)) out.push_back(std::string(rt::trim(t->text)));
  return out;
}

}  // namespace reports_test
