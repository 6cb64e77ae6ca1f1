// Numbering the blank checks: the reset to "0", the numbering after the last check number
// used (as a number read from its text), what a cancel, a failed write, a number too long
// for the field and a second run leave, and the window that asks for the number.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "checks/check_globals.h"
#include "tests/checks/checks_fixture.h"
#include "tests/shell/other_station.h"
#include "tests/shell/print_station.h"

namespace testing_checks {
namespace {

class BlankNumbering : public ChecksTest {
 protected:
  void SetUp() override {
    ChecksTest::SetUp();
    checks::LastCheckNumber.clear();
    rt::DataFile blank(rec::BLANK);
    ASSERT_TRUE(blank.create());
  }
  static std::vector<int32_t> blanks(int count, const std::string& number = "0") {
    std::vector<int32_t> p;
    for (int i = 0; i < count; ++i)
      p.push_back(add(rec::BLANK, {{"CHE1:FIRSTNAME", "Ann"}, {"CHE1:CHECKNUMBER", number}}));
    return p;
  }
  static std::string number(int32_t pointer) { return stored(rec::BLANK, pointer)->rec.getText(rec::CHE1_CHECKNUMBER); }
  static std::vector<std::string> numbers(const std::vector<int32_t>& pointers) {
    std::vector<std::string> out;
    for (int32_t p : pointers) out.push_back(number(p));
    std::sort(out.begin(), out.end());
    return out;
  }
  int32_t numberFrom(const std::string& last, const std::string& scenario = "wait 1\n") {
    checks::LastCheckNumber = last;
    return runProcedure(scenario, checks::VORNA076);
  }
};

TEST_F(BlankNumbering, TheResetGivesEveryBlankCheckZero) {
  const auto p = {add(rec::BLANK, {{"CHE1:CHECKNUMBER", "1007"}}), add(rec::BLANK, {{"CHE1:CHECKNUMBER", "12"}}),
                  add(rec::BLANK, {{"CHE1:CHECKNUMBER", "0"}})};
  EXPECT_EQ(runProcedure("wait 1\n", checks::VORNA078), rt::ResponseCompleted);
  EXPECT_TRUE(said("\"Process Completed\"")) << transcript;
  EXPECT_EQ(numbers(p), (std::vector<std::string>{"0", "0", "0"}));
}

TEST_F(BlankNumbering, AnEmptyFileClosesAtOnce) {
  for (auto procedure : {checks::VORNA076, checks::VORNA078}) {
    EXPECT_EQ(runProcedure("expect no window \"Processing Records\"\n", procedure), rt::ResponseCancelled);
    EXPECT_TRUE(said("\"0% Completed\"")) << transcript;
    EXPECT_FALSE(said("Process Completed")) << transcript;
  }
}

TEST_F(BlankNumbering, ThreeChecksGetTheNextThreeNumbers) {
  const auto p = blanks(3);
  EXPECT_EQ(numberFrom("1000"), rt::ResponseCompleted);
  EXPECT_EQ(numbers(p), (std::vector<std::string>{"1001", "1002", "1003"}));
  EXPECT_EQ(checks::LastCheckNumber, "1003");
  for (const char* shown : {"\" 33% Completed\"", "\" 66% Completed\"", "\"100% Completed\"", "\"Process Completed\""})
    EXPECT_TRUE(said(shown)) << shown << transcript;
}

// The last number is read as a number from its text: leading zeros go, reading stops at
// the first character that is not part of a number.
TEST_F(BlankNumbering, TheLastNumberIsReadAsANumber) {
  const struct {
    const char* last;
    const char* first;
  } cases[] = {{"", "1"}, {"0099", "100"}, {"12A", "13"}, {"A12", "1"}, {"  41", "42"}, {"-5", "-4"}, {"7.5", "8.5"}};
  for (const auto& c : cases) {
    const auto p = blanks(1);
    EXPECT_EQ(numberFrom(c.last), rt::ResponseCompleted) << c.last;
    EXPECT_EQ(number(p[0]), c.first) << '"' << c.last << '"';
    EXPECT_EQ(checks::LastCheckNumber, c.first) << '"' << c.last << '"';
    rt::DataFile blank(rec::BLANK);
    ASSERT_TRUE(blank.open() && blank.getByPointer(p[0]) && blank.erase());
  }
}

// After ten nines the next number has eleven digits: cut to ten it would repeat numbers,
// so the run stops before that check and says so.
TEST_F(BlankNumbering, ANumberTooLongForTheFieldStopsTheRun) {
  const auto p = blanks(2);
  EXPECT_EQ(numberFrom("9999999998", "wait 1\nexpect message \"Set Check Numbers\"\nanswer Ok\n"),
            rt::ResponseCancelled);
  EXPECT_EQ(numbers(p), (std::vector<std::string>{"0", "9999999999"}));
  EXPECT_EQ(checks::LastCheckNumber, "9999999999");
  EXPECT_FALSE(said("Process Completed")) << transcript;
}

TEST_F(BlankNumbering, ACancelAfterTheFirstBatchKeepsItsNumbers) {
  const auto p = blanks(30);
  EXPECT_EQ(numberFrom("100", "wait 1\npress \"Cancel\"\nexpect no window \"Processing Records\"\n"),
            rt::ResponseCancelled);
  int numbered = 0;
  for (const auto& n : numbers(p)) numbered += n != "0";
  EXPECT_EQ(numbered, 25);
  EXPECT_EQ(checks::LastCheckNumber, "125");
}

// Numbers taken in descending text order move checks ahead of the run's place: 999 taken
// first becomes 1001, which sorts after 998; each check is still numbered once.
TEST_F(BlankNumbering, ASecondRunNumbersEachCheckOnce) {
  const std::vector<int32_t> p{add(rec::BLANK, {{"CHE1:CHECKNUMBER", "998"}}), add(rec::BLANK, {{"CHE1:CHECKNUMBER", "999"}}),
                               add(rec::BLANK, {{"CHE1:CHECKNUMBER", "1000"}})};
  EXPECT_EQ(numberFrom("1000"), rt::ResponseCompleted);
  EXPECT_EQ(numbers(p), (std::vector<std::string>{"1001", "1002", "1003"}));
  EXPECT_EQ(checks::LastCheckNumber, "1003");
  // Descending text order: 999, 998, 1000.
  EXPECT_EQ(number(p[1]), "1001");
  EXPECT_EQ(number(p[0]), "1002");
  EXPECT_EQ(number(p[2]), "1003");
}

// Checks added without a number (the key on the number leaves them out) are numbered
// too: after the others, as the descending order puts a blank last, in the order they
// were added; the reset gives them "0" like the others.
TEST_F(BlankNumbering, ChecksWithoutANumberAreNumberedLast) {
  const std::vector<int32_t> p{add(rec::BLANK, {{"CHE1:FIRSTNAME", "First"}}), add(rec::BLANK, {{"CHE1:CHECKNUMBER", "0"}}),
                               add(rec::BLANK, {{"CHE1:FIRSTNAME", "Third"}}), add(rec::BLANK, {{"CHE1:CHECKNUMBER", "7"}})};
  EXPECT_EQ(numberFrom("200"), rt::ResponseCompleted);
  EXPECT_EQ(number(p[3]), "201");
  EXPECT_EQ(number(p[1]), "202");
  EXPECT_EQ(number(p[0]), "203");
  EXPECT_EQ(number(p[2]), "204");
  EXPECT_EQ(checks::LastCheckNumber, "204");

  const int32_t unnumbered = add(rec::BLANK, {{"CHE1:FIRSTNAME", "Fifth"}});
  EXPECT_EQ(runProcedure("wait 1\n", checks::VORNA078), rt::ResponseCompleted);
  EXPECT_EQ(number(unnumbered), "0");
  EXPECT_EQ(numbers(p), (std::vector<std::string>{"0", "0", "0", "0"}));
}

// Another station numbers a check after the run took it: the check keeps that station's
// number, is not numbered a second time, and the closing message counts it.
TEST_F(BlankNumbering, ACheckAnotherStationNumberedMeanwhileIsLeftOut) {
  const auto p = blanks(30);
  auto rested = [&](int line) {
    if (line == 2) {
      EXPECT_EQ(testing_shell::OtherStation("change", rec::BLANK, p[27], "CHE1:CHECKNUMBER", "9000").finish(), 0);
    }
  };
  checks::LastCheckNumber = "100";
  const int rc = play("wait 1\nwait 1\nexpect message \"Set Check Numbers\" \"1 blank check was left out: another station "
                      "numbered it meanwhile.\"\nanswer Ok\n",
                      [&] { checks::VORNA076(); }, rested);
  EXPECT_EQ(rc, 0) << transcript;
  EXPECT_EQ(number(p[27]), "9000");
  EXPECT_EQ(number(p[29]), "129");
  EXPECT_EQ(checks::LastCheckNumber, "129");
}

// The 26th check is read as the first batch ends, before the second batch's transaction
// begins: another station that writes it in between is seen at the write. Its number
// changed: the check keeps it and is counted. Another field changed: the check is
// numbered all the same, over that station's version, which keeps its change.
TEST_F(BlankNumbering, ACheckWrittenElsewhereBetweenTwoBatchesIsJudgedAsItNowStands) {
  const struct {
    const char* field;
    const char* value;
    const char* number;  // the 26th check's number after the run
    const char* last;
    bool counted;
  } cases[] = {{"CHE1:CHECKNUMBER", "9000", "9000", "129", true}, {"CHE1:FIRSTNAME", "Theirs", "126", "130", false}};
  for (const auto& c : cases) {
    rt::DataFile blank(rec::BLANK);
    ASSERT_TRUE(blank.open() && blank.empty());
    blank.close();
    const auto p = blanks(30);
    auto rested = [&](int line) {
      if (line == 2) {
        EXPECT_EQ(testing_shell::OtherStation("change", rec::BLANK, p[25], c.field, c.value).finish(), 0);
      }
    };
    checks::LastCheckNumber = "100";
    const std::string script = std::string("wait 1\nwait 1\n") +
                               (c.counted ? "expect message \"Set Check Numbers\" \"1 blank check was left out: another "
                                            "station numbered it meanwhile.\"\nanswer Ok\n"
                                          : "expect no message\n");
    EXPECT_EQ(play(script, [&] { checks::VORNA076(); }, rested), 0) << c.field << transcript;
    EXPECT_EQ(number(p[25]), c.number) << c.field;
    EXPECT_EQ(number(p[24]), "125") << c.field;
    EXPECT_EQ(number(p[29]), c.last) << c.field;
    EXPECT_EQ(checks::LastCheckNumber, c.last) << c.field;
    EXPECT_EQ(stored(rec::BLANK, p[25])->rec.getText(rec::CHE1_FIRSTNAME), c.counted ? "Ann" : "Theirs") << c.field;
  }
}

// The reset meets another station's change as the numbering does. The 26th check is read
// as the first batch ends: a number that station gave it is kept and counted; a reset of
// its own leaves "0", as this one would, and nothing to say; another field changed, the
// check is reset all the same over that station's version.
TEST_F(BlankNumbering, TheResetJudgesACheckWrittenElsewhereAsItNowStands) {
  const struct {
    const char* field;
    const char* value;
    const char* number;  // the 26th check's number after the reset
    bool counted;
  } cases[] = {{"CHE1:CHECKNUMBER", "9000", "9000", true},
               {"CHE1:CHECKNUMBER", "0", "0", false},
               {"CHE1:FIRSTNAME", "Theirs", "0", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.value);
    std::filesystem::remove("BLANK.KVD");
    ASSERT_TRUE(rt::DataFile(rec::BLANK).create());
    const auto p = blanks(30, "5");
    auto rested = [&](int line) {
      if (line == 2) {
        EXPECT_EQ(testing_shell::OtherStation("change", rec::BLANK, p[25], c.field, c.value).finish(), 0);
      }
    };
    const std::string script = std::string("wait 1\nwait 1\n") +
                               (c.counted ? "expect message \"Print Blank Checks\" \"1 blank check was left out: another "
                                            "station numbered it meanwhile.\" icon information\nanswer Ok\n"
                                          : "expect no message\n");
    EXPECT_EQ(play(script, [&] { checks::VORNA078(); }, rested), 0) << transcript;
    EXPECT_TRUE(said("\"Process Completed\"")) << transcript;
    EXPECT_EQ(number(p[25]), c.number);
    std::vector<int32_t> others = p;
    others.erase(others.begin() + 25);
    EXPECT_EQ(numbers(others), std::vector<std::string>(29, "0"));
    EXPECT_EQ(stored(rec::BLANK, p[25])->rec.getText(rec::CHE1_FIRSTNAME), c.value == std::string("Theirs") ? "Theirs" : "Ann");
  }
}

// The other station's part: "Print Blank Checks" resets the numbers, every message it
// shows answered and written to `out`.
const bool kResetRole = testing_shell::addStationRole("reset blank checks", [](const std::string&, const std::string& out) {
  contacts::registerProcedures();
  checks::registerProcedures();
  testing_shell::writeStationPrint(testing_shell::printAsAStation("VORNA078"), out);
});

// Two stations opening "Print Blank Checks" at the same moment reset the same checks:
// neither fails nor says anything, and every check stands at "0".
TEST_F(BlankNumbering, TwoStationsResetTheSameChecksAtOnce) {
  ASSERT_TRUE(kResetRole);
  constexpr int kChecks = 300;
  for (int round = 1; round <= 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::filesystem::remove("BLANK.KVD");
    {
      rt::DataFile blank(rec::BLANK);
      ASSERT_TRUE(blank.create() && blank.open() && blank.stream());
      for (int i = 1; i <= kChecks; ++i) {
        blank.rec.clear();
        blank.rec.setString(rec::CHE1_FIRSTNAME, "Ann");
        blank.rec.setString(rec::CHE1_CHECKNUMBER, std::to_string(1000 + i));
        ASSERT_TRUE(blank.add());
      }
      ASSERT_TRUE(blank.flush());
    }
    testing_shell::OtherStation a("reset blank checks", rec::BLANK, 0, "", "a.txt"),
        b("reset blank checks", rec::BLANK, 0, "", "b.txt");
    ASSERT_TRUE(a.ready() && b.ready());
    a.go();
    b.go();
    ASSERT_EQ(a.finish(), 0);
    ASSERT_EQ(b.finish(), 0);
    for (const char* out : {"a.txt", "b.txt"})
      EXPECT_EQ(testing_shell::messagesShown(testing_shell::readStationPrint(out)), "") << out;
    rt::DataFile blank(rec::BLANK);
    ASSERT_TRUE(blank.open());
    blank.setFileOrder();
    int reset = 0;
    while (blank.next()) reset += blank.rec.getText(rec::CHE1_CHECKNUMBER) == "0";
    EXPECT_EQ(reset, kChecks);
  }
}

// Another station holds the file: the write fails, warning 31 follows its own warning,
// and the run ends without claiming it completed; the last number stays the last given.
TEST_F(BlankNumbering, AFailedWriteEndsTheRunWithWarning31) {
  const auto p = blanks(2);
  std::unique_ptr<testing_shell::OtherStation> holder;
  auto rested = [&](int line) {
    if (line == 1) {
      holder = std::make_unique<testing_shell::OtherStation>("hold", rec::BLANK);
      ASSERT_TRUE(holder->ready());
    }
  };
  checks::LastCheckNumber = "500";
  const int rc = play("wait 1\nexpect message \"Transaction Framing Error\"\nanswer Ok\nexpect message \"Process PUT Error\"\nanswer Ok\n",
                      [&] {
                        checks::VORNA076();
                        EXPECT_EQ(rt::ProcedureResponse, rt::ResponseCancelled);
                      },
                      rested);
  holder->go();
  EXPECT_EQ(holder->finish(), 0);
  EXPECT_EQ(rc, 0) << transcript;
  EXPECT_FALSE(said("Process Completed")) << transcript;
  EXPECT_EQ(numbers(p), (std::vector<std::string>{"0", "0"}));
  EXPECT_EQ(checks::LastCheckNumber, "500");
}

TEST_F(BlankNumbering, TheWindowNumbersOnOkOnly) {
  const auto p = blanks(2);
  checks::LastCheckNumber = "70";
  // Closed by its close box: nothing numbered, the typed number kept for next time.
  EXPECT_EQ(runProcedure(R"(
expect window "Enter Last Check Number Used"
expect ?LastCheckNumber shows "70"
expect ?LastCheckNumber focused
type "2000" into ?LastCheckNumber
close
)",
                         checks::VORNA077),
            rt::ResponseCancelled);
  EXPECT_EQ(checks::LastCheckNumber, "2000");
  EXPECT_EQ(numbers(p), (std::vector<std::string>{"0", "0"}));
  EXPECT_EQ(runProcedure(R"(
expect ?LastCheckNumber shows "2000"
press "OK"
wait 1
expect no window "Enter Last Check Number Used"
)",
                         checks::VORNA077),
            rt::ResponseCancelled);
  EXPECT_EQ(numbers(p), (std::vector<std::string>{"2001", "2002"}));
  EXPECT_EQ(checks::LastCheckNumber, "2002");
}

}  // namespace
}  // namespace testing_checks
