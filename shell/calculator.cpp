// The calculator's window: every button and key is one row of a table naming the key of
// the calculator's working it stands for.
#include "shell/calculator.h"

#include <optional>

#include "runtime/value/text.h"
#include "runtime/window/program.h"
#include "runtime/window/window.h"
#include "shell/calculator_state.h"

namespace shell {
namespace {

// A pressed control is matched by the number its equate resolves to in the window, so a button
// without a row here does nothing.
struct ButtonKey {
  const char* equate;
  CalcKey key;
};

// clang-format off
const ButtonKey kCalculatorButtons[] = {
  {"?Button0", CalcKey::Digit0}, {"?Button1", CalcKey::Digit1}, {"?Button2", CalcKey::Digit2},
  {"?Button3", CalcKey::Digit3}, {"?Button4", CalcKey::Digit4}, {"?Button5", CalcKey::Digit5},
  {"?Button6", CalcKey::Digit6}, {"?Button7", CalcKey::Digit7}, {"?Button8", CalcKey::Digit8},
  {"?Button9", CalcKey::Digit9},
  {"?PointButton", CalcKey::Point},           {"?ClearButton", CalcKey::ClearEntry},
  {"?PiButton", CalcKey::Pi},                 {"?SignButton", CalcKey::ChangeSign},
  {"?SquareButton", CalcKey::Square},         {"?RootButton", CalcKey::SquareRoot},
  {"?ReciprocalButton", CalcKey::Reciprocal}, {"?Times10Button", CalcKey::Times10},
  {"?PercentButton", CalcKey::Percent},       {"?LogButton", CalcKey::Log10},
  {"?LnButton", CalcKey::NaturalLog},         {"?RecallButton", CalcKey::MemoryRecall},
  {"?StoreButton", CalcKey::MemoryStore},     {"?MemoryAddButton", CalcKey::MemoryAdd},
  {"?AddButton", CalcKey::Add},               {"?SubtractButton", CalcKey::Subtract},
  {"?MultiplyButton", CalcKey::Multiply},     {"?DivideButton", CalcKey::Divide},
  {"?PowerButton", CalcKey::Power},           {"?EqualsButton", CalcKey::Equals},
  {"?ExitButton", CalcKey::Exit},             {"?CopyButton", CalcKey::Copy},
};

// The table serves twice: run() alerts each code, and strokeKey() turns the code of an alerted key
// into its CalcKey. A key added here needs no other change to reach the state.
struct KeyStroke {
  int code;
  CalcKey key;
};

// The keyboard's digits and operators act as their buttons; Enter completes, Esc leaves.
const KeyStroke kCalculatorKeys[] = {
  {'0', CalcKey::Digit0}, {'1', CalcKey::Digit1}, {'2', CalcKey::Digit2}, {'3', CalcKey::Digit3},
  {'4', CalcKey::Digit4}, {'5', CalcKey::Digit5}, {'6', CalcKey::Digit6}, {'7', CalcKey::Digit7},
  {'8', CalcKey::Digit8}, {'9', CalcKey::Digit9},
  {'.', CalcKey::Point},  {'+', CalcKey::Add},    {'-', CalcKey::Subtract}, {'*', CalcKey::Multiply},
  {'/', CalcKey::Divide}, {'%', CalcKey::Percent}, {'=', CalcKey::Equals},
  {rt::key::Enter, CalcKey::Equals}, {rt::key::Esc, CalcKey::Exit},
};
// clang-format on

class CalculatorWindow {
 public:
  CalculatorWindow(const rt::Decimal& start, bool freshStart)
      : state_(start, freshStart),
        window_("vorna$VORNA_VW", "P68$CALCULATOR"),
        zero_(window_.byEquate("?Button0")) {}

  rt::Decimal run(const std::string& caption, bool fixedCaption) {
    // Control 0 stands for the window's own title. A blank caption leaves the title the window
    // already has.
    if (!fixedCaption && !rt::isBlank(caption)) window_.setText(0, caption);
    window_.open();
    window_.bind(window_.byEquate("?Display"),
                 {[this] { return state_.display(); },
                  [this](std::string_view typed) {
                    state_.setDisplay(std::string(typed));
                    return true;
                  }});
    // The memory has a reader but no writer, as it changes through the calculator's keys and not
    // by typing.
    window_.bind(window_.byEquate("?Memory"), {[this] { return state_.memoryText(); }, nullptr});
    for (const KeyStroke& k : kCalculatorKeys) window_.alert(k.code);
    while (window_.accept()) {
      switch (window_.kind()) {
        case rt::EventKind::OpenWindow:
          window_.display();
          window_.select(zero_);
          break;
        case rt::EventKind::GainFocus:
        case rt::EventKind::Sized:
          window_.display();
          break;
        case rt::EventKind::Accepted:
          // A control without a row, such as ?Display, yields no key here; text typed there
          // reaches the state through the binding above.
          if (auto k = buttonKey(window_.control())) take(*k);
          break;
        case rt::EventKind::AlertKey:
          if (auto k = strokeKey(window_.event().key)) take(*k);
          break;
        default:
          break;
      }
    }
    // Closing does not complete a pending operation: after 5 + 3 and Exit the display holds 3, and
    // 3 is returned.
    return state_.value();
  }

 private:
  // The state changes first and the window follows: display() runs once the new text is in place,
  // and the focus moves after that. Exit posts CloseWindow instead of breaking out of run(), so
  // the loop still ends through accept().
  void take(CalcKey key) {
    const CalculatorState::Outcome out = state_.press(key);
    if (out.clipboard) rt::setClipboard(*out.clipboard);
    window_.display();
    if (out.operation) window_.select(zero_);
    if (out.close) window_.post(rt::EventKind::CloseWindow);
  }

  std::optional<CalcKey> buttonKey(int control) const {
    for (const ButtonKey& b : kCalculatorButtons)
      if (window_.byEquate(b.equate) == control) return b.key;
    return std::nullopt;
  }

  static std::optional<CalcKey> strokeKey(int code) {
    for (const KeyStroke& k : kCalculatorKeys)
      if (k.code == code) return k.key;
    return std::nullopt;
  }

  CalculatorState state_;
  // window_ must stay declared before zero_: members are initialised in the order of their
  // declaration, and zero_ is looked up in window_.
  rt::Window window_;
  int zero_;
};

}  // namespace

rt::Decimal ShowCalculator(const std::string& caption, const rt::Decimal& start, bool fixedCaption,
                           bool freshStart) {
  // State and window live for this one call, so the memory, the accumulator and the pending
  // operation start afresh each time the calculator is opened.
  return CalculatorWindow(start, freshStart).run(caption, fixedCaption);
}

}  // namespace shell
