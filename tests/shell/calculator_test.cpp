// The calculator: its rules key by key, the texts of its numbers, and its window driven
// as a user drives it.
#include "shell/calculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/headless/scenario.h"
#include "shell/calculator_number.h"
#include "shell/calculator_state.h"

namespace {

using rt::Decimal;
using shell::CalcKey;
using shell::CalculatorState;

// "12 + 3 =": runs of digits and points are typed key by key, other words name a key.
std::vector<CalcKey> keys(const std::string& line) {
  static const std::pair<const char*, CalcKey> kWords[] = {
      {"+", CalcKey::Add},          {"-", CalcKey::Subtract},        {"x", CalcKey::Multiply},
      {"/", CalcKey::Divide},       {"exp", CalcKey::Power},         {"=", CalcKey::Equals},
      {"%", CalcKey::Percent},      {"CE", CalcKey::ClearEntry},     {"+/-", CalcKey::ChangeSign},
      {"x2", CalcKey::Square},      {"sqrt", CalcKey::SquareRoot},   {"1/x", CalcKey::Reciprocal},
      {"10X", CalcKey::Times10},    {"lg", CalcKey::Log10},          {"ln", CalcKey::NaturalLog},
      {"MR", CalcKey::MemoryRecall}, {"M", CalcKey::MemoryStore},    {"M+", CalcKey::MemoryAdd},
      {"pi", CalcKey::Pi},          {"copy", CalcKey::Copy},
  };
  std::vector<CalcKey> out;
  std::istringstream in(line);
  for (std::string word; in >> word;) {
    bool named = false;
    for (const auto& [name, key] : kWords)
      if (word == name) out.push_back(key), named = true;
    if (named) continue;
    for (char c : word) {
      if (c == '.') out.push_back(CalcKey::Point);
      else if (c >= '0' && c <= '9') out.push_back(shell::digitKey(c - '0'));
      else ADD_FAILURE() << "no key " << word;
    }
  }
  return out;
}

std::string after(const std::string& line, CalculatorState state = CalculatorState(0, true)) {
  for (CalcKey k : keys(line)) state.press(k);
  return state.display();
}

TEST(Calculator, OperationRules) {
  struct Case {
    const char* keys;
    const char* shows;
  };
  const Case cases[] = {
      {"12 + 3 =", "15"},
      {"200 + 10 %", "220"},               // 10 % of 200 is 20, then 200 + 20
      {"200 x 10 %", "4000"},
      {"200 - 10 %", "180"},
      {"2 exp 10 =", "1024"},
      {"2 exp 10 %", "0.2"},               // the percent drops a pending power
      {"50 %", "50"},                      // nothing pending: the display stays
      {"8 / 0 =", "0"},                    // the divide is dropped, the 0 just typed stays
      {"7 / 2 =", "3.5"},
      {"1 / 3 =", "0.33333333333333"},     // 14 significant digits
      {"2 / 3 =", "0.66666666666667"},
      {"0.1 + 0.2 =", "0.3"},              // no binary noise in what is shown
      {"2 + 3 x 4 =", "20"},               // each operation key completes the one pending
      {"5 + 3 CE", "5"},                   // the pending add completes with 0
      {"5 + CE 3 =", "3"},                 // CE right after an operation drops it
      {"12.50", "12.50"},                  // typed text shows as typed
      {". 5", "0.5"},
      {"1.5.3", "1.5.3"},                  // a second point is not refused ...
      {"1.5.3 + 1 =", "2.5"},              // ... and reads up to the second point
      {"pi", "3.141592654"},
      {"pi 2", "2"},                       // pi waits for a new number
      {"3 +/-", "-3"},
      {"3 +/- x2", "9"},
      {"1.5 10X", "15"},
      {"4 1/x", "0.25"},
      {"3 1/x", "0.33333333333333"},
      {"0.125 x2", "0.015625"},            // exact in packed decimal
      {"0 1/x", "0"},                      // reciprocal of 0 leaves the display
      {"16 sqrt", "4"},
      {"9 +/- sqrt", "-9"},                // out of its domain: the display stays
      {"0 lg", "0"},
      {"5 +/- ln", "-5"},
      {"1000 lg", "3"},
      {"10 exp 400 =", "400"},             // too large for a REAL: the display stays
      {"1000000000 x 1000000000 =", "1.0e18"},
      {"1000000000 x 1000000000 = x 10 =", "1.0e19"},  // an exponent reads back
      {"12345678901234567", "1234567890123456"},        // typing stops at 16 characters
      {"5 M 7 + MR =", "12"},
      {"5 M 3 M+ MR", "8"},
      {"5 M 1 MR 2", "52"},                // MR keeps typing going as it was
  };
  for (const Case& c : cases) EXPECT_EQ(after(c.keys), c.shows) << c.keys;
}

TEST(Calculator, StartValueAndFreshStart) {
  EXPECT_EQ(after("3", CalculatorState(Decimal::read("12.5"), false)), "12.53");
  EXPECT_EQ(after("3", CalculatorState(Decimal::read("12.5"), true)), "3");
  EXPECT_EQ(CalculatorState(Decimal::read("12.5"), true).display(), "");
  EXPECT_EQ(CalculatorState(0, false).display(), "");  // a start of 0 counts as none
  EXPECT_EQ(CalculatorState(0, true).value(), Decimal(0));
}

TEST(Calculator, KeyOutcomes) {
  CalculatorState s(0, true);
  for (CalcKey k : keys("12 + 3")) EXPECT_FALSE(s.press(k).close);
  const auto copy = s.press(CalcKey::Copy);
  ASSERT_TRUE(copy.clipboard);
  EXPECT_EQ(*copy.clipboard, "3");  // what was shown when pressed; then the add completes
  EXPECT_TRUE(copy.operation);
  EXPECT_EQ(s.display(), "15");
  EXPECT_FALSE(s.press(CalcKey::Digit1).operation);
  EXPECT_TRUE(s.press(CalcKey::Exit).close);
  EXPECT_EQ(s.display(), "1");
  EXPECT_EQ(s.memoryText(), "0");
}

TEST(CalculatorNumber, Texts) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {15, "15"},
      {-2.5, "-2.5"},
      {1.0 / 3, "0.33333333333333"},
      {-1.0 / 3, "-0.3333333333333"},             // cut to 16 characters
      {0.000001234, "0.000001234"},
      {1234567890123456.0, "1234567890123500"},   // 14 significant digits
      {9999999999999999.0, "1.0e16"},             // rounding made it a 17-digit whole
      {-1.2345678901234567e20, "-1.2345678901e20"},
      {1e-20, "1.0e-20"},
      {1.5e-300, "1.5e-300"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shell::calculatorText(c.value), c.text) << c.value;
    EXPECT_LE(shell::calculatorText(c.value).size(), shell::kCalculatorWidth);
  }
  EXPECT_EQ(shell::calculatorText(Decimal::read("12.50")), "12.5");
  EXPECT_EQ(shell::calculatorText(Decimal::read("-0.000000000000001")), "-1.0e-15");
  EXPECT_EQ(shell::calculatorText(Decimal::read("0.123456789012345")), "0.12345678901235");  // half up
}

TEST(CalculatorNumber, Reading) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"12.5", 12.5},  {"  -3", -3},     {"1.5.3", 1.5},   {"", 0},        {"abc", 0},
      {"1.0e18", 1e18}, {"1.5e-3", 0.0015}, {"1e5", 1},     {"7.", 7},      {"2.5e", 2.5},
      {"1.0e999", HUGE_VAL}, {"1.0e-999", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(shell::calculatorReal(c.text), c.value) << c.text;
  // A text with an exponent reads as the same number as a REAL and as a packed decimal.
  for (double v : {1e18, -1.2345678901234567e20, 0.25}) {
    const std::string t = shell::calculatorText(v);
    EXPECT_EQ(Decimal::read(t).toDouble(), shell::calculatorReal(t)) << t;
  }
}

// ---- The window

class CalculatorWindow : public testing::Test {
 protected:
  int run(const std::string& scenario, const std::string& caption, Decimal start, bool fixedCaption,
          bool freshStart) {
    std::ostringstream out;
    int rc = 2;
    try {
      rc = rt::runScenario(rt::parseScenario(scenario, "calculator"), [&] {
        result = shell::ShowCalculator(caption, start, fixedCaption, freshStart);
      }, out);
    } catch (const std::exception& e) {
      out << e.what();
    }
    transcript = out.str();
    return rc;
  }
  Decimal result = Decimal(-1);
  std::string transcript;
};

TEST_F(CalculatorWindow, ButtonsKeysAndExit) {
  ASSERT_EQ(run(R"(
expect window "Shipping Calculator"
expect ?Display shows ""
expect ?Memory shows "0"
press "1"
press "2"
press ?AddButton
expect ?Button0 focused
key "3"
key "*"
key "2"
key Enter
expect ?Display shows "30"
press ?StoreButton
expect ?Memory shows "30"
press ?CopyButton
expect clipboard "30"
key "."
key "5"
expect ?Display shows "0.5"
press ?ExitButton
expect no window "Shipping Calculator"
)", "Shipping Calculator", 0, false, true), 0) << transcript;
  EXPECT_EQ(result, Decimal::read("0.5"));
}

TEST_F(CalculatorWindow, CloseBoxReturnsTheShownValue) {
  ASSERT_EQ(run(R"(
expect window "Calculator"
expect ?Display shows "12.5"
key "3"
close
)", "Shipping Calculator", Decimal::read("12.5"), true, false), 0) << transcript;
  EXPECT_EQ(result, Decimal::read("12.53"));
}

TEST_F(CalculatorWindow, EscLeavesWithBlankDisplayAsZero) {
  ASSERT_EQ(run("expect window \"Calculator\"\nkey Esc\n", "   ", 0, false, true), 0) << transcript;
  EXPECT_EQ(result, Decimal(0));
}

TEST_F(CalculatorWindow, TypedDisplayIsTakenAsShown) {
  ASSERT_EQ(run(R"(
type "19.99" into ?Display
press ?AddButton
press "1"
press ?EqualsButton
expect ?Display shows "20.99"
close
)", "", 0, false, true), 0) << transcript;
  EXPECT_EQ(result, Decimal::read("20.99"));
}

}  // namespace
