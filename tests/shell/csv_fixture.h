// The program fixture with a fixed today, so that two-digit years of dates written and
// read through "@d1" fall the same way on every run.
#pragma once

#include "program_fixture.h"
#include "runtime/value/date.h"

namespace testing_shell {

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
