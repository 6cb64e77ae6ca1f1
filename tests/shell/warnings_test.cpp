// The standard warnings: their texts, buttons and halts, and the error text E.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "runtime/file/file_error.h"
#include "shell/saved_error.h"
#include "shell/warnings.h"

namespace {

using shell::buildWarning;
using shell::ErrorDescription;
namespace b = rt::button;

// One row of the table: first the four arguments of buildWarning, then the fields expected in the
// box it returns. The halt text and the button it belongs to go together; a warning that halts
// nothing has an empty text and 0.
struct Case {
  int number;
  std::string text1, text2;
  ErrorDescription error;
  std::string caption, message;
  rt::MessageIcon icon;
  int buttons, defaultButton;
  std::string halt;
  int haltOn;
};

// The text already carries its code in parentheses, as takeErrorDescription builds it. That is why
// messages that put the text into parentheses of their own show two pairs.
const ErrorDescription kError{"Creates Duplicate Key (40)", 40};
const auto X = rt::MessageIcon::Exclamation;
const auto Q = rt::MessageIcon::Question;

// Each row runs as a test of its own, so a wrong text in one does not hide the others.
class WarningTexts : public testing::TestWithParam<Case> {};

TEST_P(WarningTexts, AreBuiltExactly) {
  const Case& c = GetParam();
  const auto box = buildWarning(c.number, c.text1, c.text2, c.error);
  // The result is an optional. An unknown number leaves it empty, and the lines below would then
  // dereference nothing, so the test has to stop here.
  ASSERT_TRUE(box);
  EXPECT_EQ(box->caption, c.caption);
  // Compared whole, because spacing and final stops differ between the warnings: number 25 ends
  // with a full stop after the error, number 31 does not.
  EXPECT_EQ(box->message, c.message);
  EXPECT_EQ(box->icon, c.icon);
  EXPECT_EQ(box->buttons, c.buttons);
  EXPECT_EQ(box->defaultButton, c.defaultButton);
  EXPECT_EQ(box->halt, c.halt);
  EXPECT_EQ(box->haltOn, c.haltOn);
}

// Inputs are chosen to reach the branches of a text. The blanks after "MAIL" and "Disk Full" must
// be gone before the full stop. Number 15 appears three times because the error code picks its
// wording: 89 and 0 give the short sentence, 33 the long one with Text2 as the probable cause.
// Number 31 appears twice because Text2 picks "making changes" or "deleting a record", and goes
// into the caption in capitals. The default button is part of the contract too: deleting or
// cancelling is never what Enter alone confirms.
std::vector<Case> cases() {
  return {
    Case{1, "", "MAIL   ", kError, "Invalid File",
         "Error: (Creates Duplicate Key (40)) accessing MAIL.  Press OK to end this application.", X, b::Ok, b::Ok,
         "Invalid File!", b::Ok},
    Case{2, "", "ZIP", kError, "Invalid Key", "ZIP key file is invalid.  Do you want to rebuild the key?", Q,
         b::Yes | b::No, b::Yes, "Invalid Key!", b::No},
    Case{5, "", "CONFIG", kError, "File Creation Error",
         "Error: (Creates Duplicate Key (40)) opening created file:CONFIG.  Press OK to end this application.", X,
         b::Ok, b::Ok, "File Creation Error!", b::Ok},
    // 15: the change check's own text is not shown when the error behind E is 89 or 0.
    Case{15, "", "Record Changed by Another Station", ErrorDescription{"Record Changed By Another Station (89)", 89},
         "Update Operation Error", "This record was changed by another station.", X, b::Ok, b::Ok, "", 0},
    Case{15, "", "", ErrorDescription{" (0)", 0}, "Update Operation Error", "This record was changed by another station.", X,
         b::Ok, b::Ok, "", 0},
    Case{15, "", "Disk Full  ", ErrorDescription{"Record Not Available (33)", 33}, "Update Operation Error",
         "An error (Record Not Available (33)) was experienced when attempting to update a record from the file.  "
         "Probable Cause: Disk Full.",
         X, b::Ok, b::Ok, "", 0},
    Case{16, "", "", kError, "Record Update Error",
         "An error was experienced changing this record.  Do you want to try to save again?", X,
         b::Yes | b::No | b::Cancel, b::Cancel, "", 0},
    Case{23, "", "", kError, "Update Cancelled", "Are you sure you want to cancel?", Q, b::Yes | b::No, b::No, "", 0},
    Case{24, "", "CHE:KeyCheckID", kError, "Duplicate Key Error",
         "Adding this record creates a duplicate entry for the key:CHE:KeyCheckID", X, b::Ok, b::Ok, "", 0},
    Case{25, "", "", kError, "Auto Increment Error",
         "Attempts to automatically number this record have failed.  Error: Creates Duplicate Key (40).", X,
         b::Retry | b::Cancel, b::Cancel, "", 0},
    Case{30, "", "TagFile_.KVD", kError, "File Access Error",
         "File (TagFile_.KVD) could not be opened.  Error: Creates Duplicate Key (40).", X, b::Ok, b::Ok, "", 0},
    Case{31, "Process:View", "Put", kError, "Process PUT Error",
         "An error was experienced when making changes to the Process:View file.  Error: Creates Duplicate Key (40)",
         X, b::Ok, b::Ok, "", 0},
    Case{31, "Process:View", "Delete", kError, "Process DELETE Error",
         "An error was experienced when deleting a record from the Process:View file.  Error: Creates Duplicate "
         "Key (40)",
         X, b::Ok, b::Ok, "", 0},
    Case{32, "", "", kError, "Confirm Delete",
         "You've selected to delete the highlighted record.  Press OK to confirm deletion of this record.", Q,
         b::Ok | b::Cancel, b::Cancel, "", 0},
    Case{33, "", "", kError, "Update Cancelled", "Do you want to save the changes to this record?", Q,
         b::Yes | b::No | b::Cancel, b::No, "", 0},
    // 34: Text2 once in lower case, once as given.
    Case{34, "MAIL", "Update", ErrorDescription{"File Is Already Locked (32)", 32}, "Transaction Framing Error",
         "Error: (File Is Already Locked (32)) attempting to frame the update transaction on MAIL.  Update "
         "transaction cancelled.",
         X, b::Ok, b::Ok, "", 0},
    Case{36, "", "", kError, "View Open Error",
         "Error: (Creates Duplicate Key (40)) attempting to open the current VIEW. Filter and Range Limits ignored.",
         X, b::Ok, b::Ok, "", 0},
    Case{38, "", "", kError, "Record Was Not Updated",
         "This record was changed by another station. Those changes will now be displayed. Use the Ditto Button "
         "or Ctrl+' to recall your changes.",
         X, b::Ok, b::Ok, "", 0}};
}

// Tests are named by the index of their row, so a row put in the middle renames those after it.
// Add rows at the end if a test filter names them by number.
INSTANTIATE_TEST_SUITE_P(Table, WarningTexts, testing::ValuesIn(cases()));

TEST(Warnings, EveryNumberOfTheSetExistsAndNoOther) {
  // Some of these have no row in the table above, such as 3, 14 and 35; for them only the
  // existence is checked. A new warning must be added here or the loop fails.
  const std::set<int> numbers{1, 2, 3, 4, 5, 14, 15, 16, 17, 18, 19, 21, 23, 24, 25, 30, 31, 32, 33, 34, 35, 36, 38};
  // Checks both directions: a number in the set must give a box, and one outside it, such as 0, 6
  // or 40, must give none. The texts are empty because only the number decides this.
  for (int n = 0; n <= 40; ++n) EXPECT_EQ(buildWarning(n, "", "", kError).has_value(), numbers.count(n) == 1) << n;
}

// ---- The error text E ----

class ErrorText : public testing::Test {
 protected:
  // Both errors outlive a test. A saved one left behind would be reported before the error the
  // next test sets, so both have to go.
  void SetUp() override {
    shell::clearSavedError();
    rt::clearError();
  }
  // Cleared again afterwards, so that tests outside this fixture do not start with an error set
  // here.
  void TearDown() override { SetUp(); }
};

// The description is the error's own text with its code added in parentheses, and the code once
// more as a number.
TEST_F(ErrorText, ComesFromTheCurrentErrorWhenNothingIsSaved) {
  rt::setError(rt::kRecordNotAvailable);
  const auto e = shell::takeErrorDescription();
  EXPECT_EQ(e.text, "Record Not Available (33)");
  EXPECT_EQ(e.code, 33);
}

TEST_F(ErrorText, ReportsASavedErrorOnceThenTheCurrentOneAgain) {
  rt::setError(rt::kRecordChangedByAnotherStation);
  shell::SaveFileError();
  // A second error after the save shows that the saved one is a copy: the current error is now 33,
  // but 89 must still come first.
  rt::setError(rt::kRecordNotAvailable);
  EXPECT_EQ(shell::takeErrorDescription().text, "Record Changed By Another Station (89)");
  // Taking the description used up the saved error. Code 0 marks that nothing is saved, so the
  // next call falls back to the current error.
  EXPECT_EQ(shell::savedError().SavedErrorCode, 0);
  EXPECT_EQ(shell::takeErrorDescription().text, "Record Not Available (33)");
}

TEST_F(ErrorText, FileSystemErrorsShowTheirOwnTextAndCode) {
  rt::setError(rt::kFileSystemError);
  // The code comes as text and the message has trailing blanks, which must go before " (32)" is
  // added.
  rt::setFileSystemError("32", "The process cannot access the file   ");
  EXPECT_EQ(shell::takeErrorDescription().text, "The process cannot access the file (32)");
  // This works because taking a description leaves the current error in place; only a saved one is
  // used up.
  shell::SaveFileError();
  // With the current error gone, the text and code below can only come from the saved copy.
  rt::clearError();
  // Copied before the next take, which empties the saved error.
  const auto saved = shell::savedError();
  EXPECT_EQ(saved.SavedErrorCode, 90);
  EXPECT_EQ(saved.fileSystemCode, 32);
  const auto e = shell::takeErrorDescription();
  EXPECT_EQ(e.text, "The process cannot access the file (32)");
  // The two codes differ on purpose: the text shows the file system's 32, while the code stays 90,
  // the number of the error class. Code that branches on it must test for 90.
  EXPECT_EQ(e.code, 90);
}

TEST_F(ErrorText, IsCutTo150Characters) {
  rt::setError(rt::kFileSystemError);
  // 200 characters plus " (5)" would make 204, so the limit has to cut.
  rt::setFileSystemError("5", std::string(200, 'x'));
  EXPECT_EQ(shell::takeErrorDescription().text.size(), 150u);
}

}  // namespace
