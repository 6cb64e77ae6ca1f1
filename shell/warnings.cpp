/*
 * Turns a warning number and its texts into a message box, then returns the button chosen or halts
 * the program. Every Show function ends in show, which first takes the error description, then has
 * buildWarning find the row and fill its texts, and only then opens the box. buildWarning gets the
 * error as an argument and displays nothing, so a box can be built and examined without being
 * shown.
 */
#include "shell/warnings.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "runtime/file/file_error.h"
#include "runtime/window/program.h"
#include "shell/saved_error.h"
#include "shell/warning_table.h"

namespace shell {
namespace {

constexpr size_t kErrorLimit = 150;

std::string cut(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// "File Not Found" with trailing blanks and code 2 gives "File Not Found (2)". The limit covers
// the whole string, code included.
std::string describe(const std::string& text, int32_t code) {
  std::string e = cut(text) + " (" + std::to_string(code) + ")";
  return e.substr(0, kErrorLimit);
}

std::string fill(const char* pattern, const std::string& e, const std::string& t1, const std::string& t2) {
  std::string out;
  for (const char* p = pattern; *p; ++p) {
    // A % that ends the pattern is copied as it stands; stepping over it would carry p past the
    // terminator.
    if (*p != '%' || !p[1]) {
      out += *p;
      continue;
    }
    switch (*++p) {
      // Inserted text goes straight to the output and is not scanned again, so a "%1" inside a
      // file name stays literal.
      case 'E': out += e; break;
      case '1': out += t1; break;
      case '2': out += t2; break;
      case 'l': out += lower(t2); break;
      default: out += '%'; out += *p;
    }
  }
  return out;
}

}  // namespace

ErrorDescription takeErrorDescription() {
  const SavedError saved = takeSavedError();
  if (saved.SavedErrorCode != 0) {
    // The text and the number in brackets come from the file system, but the code returned is
    // still the general one, which buildWarning tests for the variant.
    if (saved.SavedErrorCode == rt::kFileSystemError)
      return {describe(saved.fileSystemText, saved.fileSystemCode), saved.SavedErrorCode};
    return {describe(saved.text, saved.SavedErrorCode), saved.SavedErrorCode};
  }
  const int code = rt::errorCode();
  if (code == rt::kFileSystemError) {
    // This code arrives as text, so it is joined here and not through describe, which takes a
    // number.
    const std::string fsCode = cut(rt::fileErrorCode());
    return {(cut(rt::fileErrorText()) + " (" + fsCode + ")").substr(0, kErrorLimit), code};
  }
  return {describe(rt::errorText(), code), code};
}

std::optional<WarningBox> buildWarning(int32_t number, const std::string& text1, const std::string& text2,
                                       const ErrorDescription& error) {
  const auto rows = warningTable();
  const auto row = std::find_if(rows.begin(), rows.end(), [&](const WarningRow& r) { return r.number == number; });
  if (row == rows.end()) return std::nullopt;
  const std::string t1 = cut(text1), t2 = cut(text2);
  bool variant = false;
  switch (row->variant) {
    case WarningVariant::ErrorIsChange:
      variant = error.code == 0 || error.code == rt::kRecordChangedByAnotherStation;
      break;
    // The comparison is with the trimmed text and is case-sensitive: "Put" with trailing blanks
    // matches, "PUT" does not.
    case WarningVariant::Text2IsPut: variant = t2 == "Put"; break;
    case WarningVariant::None: break;
  }
  WarningBox box;
  // Caption and message fall back separately: row 15 has no variant caption, so it keeps "Update
  // Operation Error" and changes only its message.
  box.caption = variant && row->variantCaption ? row->variantCaption : row->caption;
  box.message = fill(variant && row->variantMessage ? row->variantMessage : row->message, error.text, t1, t2);
  box.icon = row->icon;
  box.buttons = row->buttons;
  box.defaultButton = row->defaultButton;
  // A std::string cannot be made from a null pointer, so a missing halt text becomes "", which
  // show tests for.
  box.halt = row->halt ? row->halt : "";
  box.haltOn = row->haltOn;
  return box;
}

namespace {

int32_t show(int32_t number, const std::string& text1, const std::string& text2, const std::string& note) {
  // Runs before the number is looked up, so the saved error is used up even when the number is
  // unknown and show throws.
  const ErrorDescription e = takeErrorDescription();
  auto box = buildWarning(number, text1, text2, e);
  if (!box) throw std::out_of_range("there is no standard warning " + std::to_string(number));
  // Added after the filling, so a % in the note is shown as it is.
  if (!note.empty()) box->message += "  " + note;
  const int chosen = rt::message(box->message, box->caption, box->icon, box->buttons, box->defaultButton);
  // haltOn is a mask of buttons. Row 2 offers Yes and No but halts on No alone, so Yes goes back
  // to the caller.
  if (!box->halt.empty() && (chosen & box->haltOn)) rt::halt(0, box->halt);
  return chosen;
}

}  // namespace

int32_t ShowWarning(int32_t number, const std::string& text1, const std::string& text2) {
  return show(number, text1, text2, "");
}

int32_t ShowWarningWithText(int32_t number, const std::string& text) { return ShowWarning(number, "", text); }

int32_t ShowWarningWithNote(int32_t number, const std::string& text, const std::string& note) {
  return show(number, "", text, note);
}

int32_t ShowWarningNoText(int32_t number) { return ShowWarning(number, "", ""); }

}  // namespace shell
