// Scenarios run against the small test program: modality, threads, timers, the
// accept-all pass, message boxes, missing input and the end of the program.
#include <gtest/gtest.h>

#include <chrono>

#include "runtime/window/procedure_state.h"
#include "runtime/window/program.h"
#include "tests/window/test_program.h"

namespace zt {
namespace {

using Log = std::vector<std::string>;

class ScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override { useTestDefinitions(); }
  int run(const std::string& scenario, std::function<void(TestData&)> main) {
    data = TestData{};
    return runText(scenario, [this, main] { main(data); }, transcript);
  }
  int runMenu(const std::string& scenario) { return run(scenario, menuProc); }
  bool said(const std::string& text) const { return transcript.find(text) != std::string::npos; }
  TestData data;
  std::string transcript;
};

TEST_F(ScenarioTest, MenuCallsFormWhichBlocksItUntilItCloses) {
  const int rc = runMenu(R"(
expect window "Test Menu"
expect ?Product shows "Welcome"
press "Names"
expect active "Update Member"
expect "Name:" shows "Smith"
type "Jones" into "Name:"
type "12.5" into "Amount:"
press "Paid"
press "Work"
press "OK"
expect no window "Update Member"
expect active "Test Menu"
expect ?Product shows "Jones"
press "Close"
expect exit 0
)");
  ASSERT_EQ(rc, 0) << transcript;
  EXPECT_EQ(data.name, "Jones");
  EXPECT_EQ(data.amount, rt::Decimal::read("12.5"));
  EXPECT_EQ(data.paid, "X");
  EXPECT_EQ(data.kind, "W");
  EXPECT_TRUE(said("block #1")) << transcript;
  EXPECT_TRUE(said("unblock #1")) << transcript;
  const Log want = {"form open request 2"};
  EXPECT_EQ(data.log.front(), "form open request 2");
  EXPECT_NE(std::find(data.log.begin(), data.log.end(), "menu got response 1"), data.log.end());
}

}  // namespace
}  // namespace zt
