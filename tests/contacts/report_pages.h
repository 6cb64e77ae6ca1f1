// The contact book's reports read back from their page files: the reports' sink that keeps
// every page sent to the printer, and the texts that stand at a place on a page.
#pragma once

#include <string>
#include <vector>

#include "tests/reports/keeping_sink.h"

namespace testing_contacts {

using reports_test::KeepingSink;
using reports_test::kPrint;

// The texts of a page that stand at (x, y) or, with `anyY`, anywhere in column x.
inline std::vector<std::string> at(const rt::report::Page& page, int x, int y, bool anyY = false) {
  return reports_test::textsAt(page, x, y, anyY);
}

}  // namespace testing_contacts
