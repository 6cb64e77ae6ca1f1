// The contact book's reports read back from their page files: a sink that keeps every
// page sent to the printer, and the texts that stand at a place on a page.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "runtime/report/page.h"
#include "runtime/report/page_queue.h"
#include "runtime/report/printing.h"
#include "runtime/value/text.h"

namespace testing_contacts {

// Keeps the pages of every job it is sent.
class KeepingSink : public rt::report::PageSink {
 public:
  bool print(const rt::report::PrintJob& job) override {
    std::lock_guard lock(m_);
    for (const auto& file : job.pages) pages_.push_back(rt::report::readPageFile(file));
    return true;
  }
  std::vector<rt::report::Page> pages() const {
    std::lock_guard lock(m_);
    return pages_;
  }

 private:
  mutable std::mutex m_;
  std::vector<rt::report::Page> pages_;
};

// The texts of a page that stand at (x, y) or, with `anyY`, anywhere in column x.
inline std::vector<std::string> at(const rt::report::Page& page, int x, int y, bool anyY = false) {
  std::vector<std::string> out;
  for (const auto* t : page.texts())
    if (t->x == x && (anyY || t->y == y)) out.push_back(std::string(rt::trim(t->text)));
  return out;
}

}  // namespace testing_contacts
