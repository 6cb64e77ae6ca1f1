// Two stations, two real processes, printing every unprinted check at the same moment:
// each check is printed by one of them only, every check is printed, and the station that
// left checks out says how many.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "checks/checks.h"
#include "contacts/contacts.h"
#include "runtime/file/data_file.h"
#include "shell/records/checks.h"
#include "tests/checks/checks_fixture.h"
#include "tests/shell/other_station.h"
#include "tests/shell/print_station.h"

namespace testing_checks {
namespace {

using testing_shell::OtherStation;

constexpr int kUnprinted = 300;

// The other station's part: the print named by `procedure`, its pages and messages
// written to `out`.
const bool kPrintRole = testing_shell::addStationRole("print checks", [](const std::string& procedure,
                                                                          const std::string& out) {
  contacts::registerProcedures();
  checks::registerProcedures();
  testing_shell::writeStationPrint(testing_shell::printAsAStation(procedure), out);
});

// Unprinted checks "Payer 0001", ... in one transaction.
void addUnprinted(int count) {
  rt::DataFile f(rec::CHECKS);
  ASSERT_TRUE(f.create() && f.open() && f.stream());
  for (int i = 1; i <= count; ++i) {
    char name[24];
    std::snprintf(name, sizeof name, "Payer %04d", i);
    f.rec.clear();
    f.rec.setString(rec::CHE_LASTNAME, name + 6);
    f.rec.setString(rec::CHE_CHECKNAME, name);
    f.rec.setString(rec::CHE_CHECKNUMBER, std::to_string(1000 + i));
    f.rec.setString(rec::CHE_TRANSIT, "123456789");
    f.rec.setString(rec::CHE_ACCOUNTNUMBER, "445566");
    f.rec.setString(rec::CHE_CKSIGN, "C");
    f.rec.setString(rec::CHE_ANSIGN, "A");
    f.rec.setString(rec::CHE_X2, "3");
    ASSERT_TRUE(f.add());
  }
  ASSERT_TRUE(f.flush());
}

bool isCheckName(const std::string& text) { return text.size() == 10 && text.rfind("Payer ", 0) == 0; }

class CheckPrintStations : public ChecksTest {};

TEST_F(CheckPrintStations, TwoStationsPrintEveryCheckOnce) {
  ASSERT_TRUE(kPrintRole);
  int saidLeftOut = 0;  // rounds in which a station said it left checks out
  for (int round = 1; round <= 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::filesystem::remove("CHECKS.KVD");
    addUnprinted(kUnprinted);
    OtherStation a("print checks", rec::CHECKS, 0, "VORNA019", "a.txt"),
        b("print checks", rec::CHECKS, 0, "VORNA019", "b.txt");
    ASSERT_TRUE(a.ready() && b.ready());
    a.go();
    b.go();
    ASSERT_EQ(a.finish(), 0);
    ASSERT_EQ(b.finish(), 0);

    std::map<std::string, int> both;
    for (const char* out : {"a.txt", "b.txt"}) {
      const auto print = testing_shell::readStationPrint(out);
      const auto printed = testing_shell::timesPrinted(print, isCheckName);
      for (const auto& [check, times] : printed) both[check] += times;
      // A station counts the checks it read as unprinted and found printed by the other
      // when their turn came; those the other printed before it read them were never
      // among its checks. It says nothing else.
      const int said = testing_shell::leftOutSaid(print, "Check Printing", "checks");
      EXPECT_GE(said, 0) << out << " said:\n" << testing_shell::messagesShown(print);
      saidLeftOut += said > 0;
      EXPECT_LE(said, kUnprinted - static_cast<int>(printed.size())) << out;
    }
    EXPECT_EQ(both.size(), size_t{kUnprinted}) << "every check printed";
    int twice = 0;
    for (const auto& [check, times] : both) twice += times != 1;
    EXPECT_EQ(twice, 0) << "checks printed more than once";

    rt::DataFile f(rec::CHECKS);
    ASSERT_TRUE(f.open());
    int marked = 0;
    f.setFileOrder();
    while (f.next()) marked += f.rec.getText(rec::CHE_DONE) == "Y" && f.rec.getText(rec::CHE_X2) == "2";
    EXPECT_EQ(marked, kUnprinted) << "each marked printed and counted down once";
  }
  EXPECT_GT(saidLeftOut, 0) << "the stations never met: the test did not print at once";
}

}  // namespace
}  // namespace testing_checks
