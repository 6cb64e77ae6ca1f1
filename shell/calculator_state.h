// The pocket calculator's working: the shown text, the accumulator, the memory and a
// pending binary operation, driven one key at a time. It has no window of its own, so its
// rules can be checked directly; shell/calculator.cpp puts it behind its window.
#pragma once

#include <optional>
#include <string>

#include "runtime/value/decimal.h"

namespace shell {

enum class CalcKey {
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Point, ClearEntry, Pi,
  ChangeSign, Square, SquareRoot, Reciprocal, Times10, Log10, NaturalLog,  // on the display
  Percent,
  MemoryRecall, MemoryStore, MemoryAdd,
  Add, Subtract, Multiply, Divide, Power,  // binary
  Equals, Copy, Exit,
};

CalcKey digitKey(int digit);

class CalculatorState {
 public:
  enum class Pending { None, Add, Subtract, Multiply, Divide, Power };

  // What a key asks of the window besides the new display.
  struct Outcome {
    bool operation = false;                // the focus goes back to the "0" button
    bool close = false;                    // Exit
    std::optional<std::string> clipboard;  // Copy: the text to put there
  };

  // With `freshStart` false and a start value that is not 0, the display starts with the
  // value and typing continues it; otherwise it starts blank and waits for a number.
  CalculatorState(const rt::Decimal& start, bool freshStart);

  Outcome press(CalcKey key);

  // The shown text, at most 16 characters, no padding.
  const std::string& display() const { return display_; }
  // The user typed into the display.
  void setDisplay(const std::string& text);
  // The display as a number, exactly as shown; a blank display is 0.
  rt::Decimal value() const;
  double memory() const { return memory_; }
  std::string memoryText() const;
  Pending pending() const { return pending_; }
  bool newEntry() const { return newEntry_; }

 private:
  void digit(int d);
  void point();
  void complete(CalcKey key);
  void act(CalcKey key);
  // Writes a REAL result; a result that is no number (out of domain, overflow) leaves the
  // display as it was.
  void show(double result);
  void showExact(CalcKey key);
  double real() const;

  std::string display_;
  double accumulator_ = 0;
  double memory_ = 0;
  Pending pending_ = Pending::None;
  bool newEntry_ = true;
  bool decimal_ = false;
  bool firstDecimal_ = false;
};

}  // namespace shell
