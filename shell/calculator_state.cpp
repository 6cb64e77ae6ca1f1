/*
 * Works the calculator one key at a time on the text of its display. Digits and the point edit
 * that text; an operation key first completes the pending operation, then does its own work, and
 * the next digit starts a new number. A binary key only stores the display in the accumulator and
 * waits for its right operand. Since operands are read back from the display, results carry on
 * with the digits shown and not with hidden ones.
 */
#include "shell/calculator_state.h"

#include <cmath>

#include "shell/calculator_number.h"
#include "runtime/value/gcc_restrict.h"

namespace shell {
namespace {

using rt::Decimal;

// Kept as display text, so later keys work with these nine decimals.
constexpr const char* kPi = "3.141592654";

void cut(std::string& text) {
  if (text.size() > kCalculatorWidth) text.resize(kCalculatorWidth);
}

// Relies on Digit0 to Digit9 standing in sequence in CalcKey; for other keys the result falls
// outside 0 to 9.
int digitOf(CalcKey key) { return static_cast<int>(key) - static_cast<int>(CalcKey::Digit0); }
bool isDigitKey(CalcKey key) { return digitOf(key) >= 0 && digitOf(key) <= 9; }

}  // namespace

CalcKey digitKey(int digit) { return static_cast<CalcKey>(static_cast<int>(CalcKey::Digit0) + digit); }

CalculatorState::CalculatorState(const Decimal& start, bool freshStart) {
  if (!freshStart && !start.isZero()) {
    display_ = calculatorText(start);
    // The next digit is then appended to the start value instead of replacing it.
    newEntry_ = false;
  }
}

void CalculatorState::setDisplay(const std::string& text) {
  display_ = text;
  while (!display_.empty() && display_.back() == ' ') display_.pop_back();
  // Trailing blanks go before the cut, so padding does not use up the 16 characters.
  cut(display_);
}

Decimal CalculatorState::value() const { return Decimal::read(display_); }

std::string CalculatorState::memoryText() const { return calculatorText(memory_); }

double CalculatorState::real() const { return calculatorReal(display_); }

ZR_GCC12_RESTRICT_QUIET_BEGIN
CalculatorState::Outcome CalculatorState::press(CalcKey key) {
  Outcome out;
  // Digits, like Point, Pi, MemoryRecall and Exit, return before complete(), so a pending
  // operation goes on waiting for its right operand.
  if (isDigitKey(key)) {
    digit(digitOf(key));
    return out;
  }
  switch (key) {
    case CalcKey::Point:
      point();
      return out;
    case CalcKey::Pi:
      display_ = kPi;
      newEntry_ = true;
      return out;
    case CalcKey::MemoryRecall:
      display_ = memoryText();  // typing goes on as it was
      return out;
    case CalcKey::Exit:
      out.close = true;
      return out;
    case CalcKey::Copy:
      newEntry_ = false;
      out.clipboard = display_;
      break;
    case CalcKey::ClearEntry:
      // Right after an operation key it also drops the operation; otherwise the pending
      // operation completes with 0.
      if (newEntry_) pending_ = Pending::None;
      // 12 + 5 and then ClearEntry shows 12, because complete() still adds this 0; 12 + and then
      // ClearEntry shows 0 with nothing pending.
      display_ = "0";
      newEntry_ = false;
      break;
    default:
      break;
  }
  // complete() must come before act(), which reads its operand from the display. There is no
  // precedence: 2 + 3 * 4 = gives 20, as the * key first turns 2 + 3 into 5.
  complete(key);
  act(key);
  newEntry_ = true;
  out.operation = true;
  return out;
}
ZR_GCC12_RESTRICT_QUIET_END

void CalculatorState::digit(int d) {
  const char c = static_cast<char>('0' + d);
  if (newEntry_) {
    display_ = std::string(1, c);
    newEntry_ = false;
    decimal_ = false;
  } else if (decimal_ && firstDecimal_) {
    // The point shows only once a digit follows it.
    display_ += '.';
    display_ += c;
    firstDecimal_ = false;
  } else {
    display_ += c;
  }
  cut(display_);
}

ZR_GCC12_RESTRICT_QUIET_BEGIN
void CalculatorState::point() {
  decimal_ = true;
  firstDecimal_ = true;
  // After an operation key the point shows just "0"; a following 5 makes it "0.5" in digit().
  if (newEntry_) {
    display_ = "0";
    newEntry_ = false;
  }
}
ZR_GCC12_RESTRICT_QUIET_END

// Every operation key first completes the pending operation: the accumulator on the
// left, the display on the right.
void CalculatorState::complete(CalcKey key) {
  if (pending_ == Pending::None) return;
  if (key == CalcKey::Percent) {
    // The percentage is taken of the accumulator and put on the display, where it becomes the
    // right operand: 200 + 10 % gives 20 and then 220. With Power the percentage itself is the
    // result.
    show(accumulator_ * real() / 100);
    if (pending_ == Pending::Power) pending_ = Pending::None;
  }
  const double right = real();
  switch (pending_) {
    case Pending::Add: show(accumulator_ + right); break;
    case Pending::Subtract: show(accumulator_ - right); break;
    case Pending::Multiply: show(accumulator_ * right); break;
    case Pending::Power: show(std::pow(accumulator_, right)); break;
    case Pending::Divide:
      // Dividing by zero leaves the display as it is, yet the operation is still dropped below.
      if (right != 0) show(accumulator_ / right);
      break;
    case Pending::None: break;
  }
  pending_ = Pending::None;
}

void CalculatorState::act(CalcKey key) {
  auto binary = [this](Pending p) {
    pending_ = p;
    accumulator_ = real();
  };
  switch (key) {
    case CalcKey::ChangeSign:
    case CalcKey::Square:
    case CalcKey::Times10:
    case CalcKey::Reciprocal: showExact(key); break;
    case CalcKey::SquareRoot: show(std::sqrt(real())); break;
    case CalcKey::Log10: show(std::log10(real())); break;
    case CalcKey::NaturalLog: show(std::log(real())); break;
    case CalcKey::MemoryStore:
      // The memory must stay finite because memoryText() passes it to calculatorText(); a display
      // such as "1.0e400" reads as infinity and is not stored.
      if (std::isfinite(real())) memory_ = real();
      break;
    case CalcKey::MemoryAdd:
      if (std::isfinite(memory_ + real())) memory_ += real();
      break;
    case CalcKey::Add: binary(Pending::Add); break;
    case CalcKey::Subtract: binary(Pending::Subtract); break;
    case CalcKey::Multiply: binary(Pending::Multiply); break;
    case CalcKey::Divide: binary(Pending::Divide); break;
    case CalcKey::Power: binary(Pending::Power); break;
    default: break;  // "=", "%", CE and Copy: completing was all
  }
}

void CalculatorState::show(double result) {
  // This test also covers the root of a negative number and the logarithm of 0, so act() calls
  // those functions without checking their domain.
  if (std::isfinite(result)) display_ = calculatorText(result);
}

// Sign change, squaring, x10 and the reciprocal work on the display's exact value. A
// display beyond what packed decimals hold exactly (an exponent, or 15 whole digits and
// more), and a square that needs more places than they keep, are worked as REALs.
void CalculatorState::showExact(CalcKey key) {
  const double r = real();
  // By this test 999999999999999 is still worked as a decimal, and 1000000000000000 as a REAL.
  if (!hasExponent(display_) && std::fabs(r) < 1e15) {
    const Decimal d = value();
    switch (key) {
      case CalcKey::ChangeSign: display_ = calculatorText(-d); return;
      case CalcKey::Times10: display_ = calculatorText(d * 10); return;
      case CalcKey::Reciprocal:
        if (!d.isZero()) display_ = calculatorText(Decimal(1) / d);
        return;
      case CalcKey::Square:
        // A square has twice the decimal places of its operand: 1.25 has 2 and 1.5625 has 4. When
        // they do not fit, the break leads on to the REAL switch below.
        if (2 * d.scale() <= Decimal::kMaxScale) {
          display_ = calculatorText(d * d);
          return;
        }
        break;
      default: return;
    }
  }
  switch (key) {
    case CalcKey::ChangeSign: show(-r); break;
    case CalcKey::Times10: show(r * 10); break;
    case CalcKey::Reciprocal:
      if (r != 0) show(1 / r);
      break;
    case CalcKey::Square: show(r * r); break;
    default: break;
  }
}

}  // namespace shell
