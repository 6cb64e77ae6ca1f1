// The numbered standard warnings: file errors, questions about a pending change and
// refusals of a request. A warning shows its box modal over the current window, returns
// the button chosen, and ends the program itself when it leaves a data file unusable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/window/presenter.h"

namespace shell {

// Shows warning `number` with Text1 and Text2 filling its blanks (trailing blanks cut).
int32_t ShowWarning(int32_t number, const std::string& text1, const std::string& text2);
// Text1 empty, `text` as Text2.
int32_t ShowWarningWithText(int32_t number, const std::string& text);
int32_t ShowWarningNoText(int32_t number);
// As ShowWarningWithText, with a note of the program's own after the warning's message
// (what it kept of a damaged file, say); an empty note adds nothing.
int32_t ShowWarningWithNote(int32_t number, const std::string& text, const std::string& note);

// The error text E of a warning and the code behind it.
struct ErrorDescription {
  std::string text;  // at most 150 characters
  int32_t code = 0;
};
// E from the saved error when there is one, else from this thread's current error; the
// saved error is cleared.
ErrorDescription takeErrorDescription();

// What a warning's box shows and what follows it.
struct WarningBox {
  std::string caption, message;
  rt::MessageIcon icon = rt::MessageIcon::Exclamation;
  int buttons = rt::button::Ok;
  int defaultButton = rt::button::Ok;
  std::string halt;  // the halt message when the program ends after the box; "" never
  int haltOn = 0;    // the buttons that end the program
};
// nullopt for a number that is no warning.
std::optional<WarningBox> buildWarning(int32_t number, const std::string& text1, const std::string& text2,
                                       const ErrorDescription& error);

}  // namespace shell
