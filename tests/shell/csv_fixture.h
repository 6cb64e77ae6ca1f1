// The program fixture with a fixed today, so that two-digit years of dates written and
// read through "@d1" fall the same way on every run; and a text file's bytes.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "program_fixture.h"
#include "runtime/value/date.h"

namespace testing_shell {

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Every file the program writes starts with the UTF-8 byte-order mark.
inline const std::string kMark = "\xEF\xBB\xBF";

class ClockedProgramTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    rt::setClockForTesting([] { return rt::makeDate(6, 1, 2025); });
  }
  void TearDown() override {
    rt::setClockForTesting(nullptr);
    ProgramTest::TearDown();
  }
};

}  // namespace testing_shell
