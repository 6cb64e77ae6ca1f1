/*
 * Holds the standard warnings in one constant array and hands it out as a read-only span.
 * buildWarning in shell/warnings.cpp looks a row up by its number, chooses between the plain and
 * the variant texts and fills in the % marks; show then displays the box. Rows 1 to 5 have a halt
 * text and the buttons that trigger it, so they can end the program, while the other rows have
 * nullptr and 0 and just return the button. Each default button is one of the buttons its row
 * offers.
 */
#include "shell/warning_table.h"

namespace shell {
namespace {

using rt::MessageIcon;
namespace b = rt::button;

// The icon does not tell whether a row offers a choice: rows 16, 18 and 25 use this one and still
// have several buttons, so callers must look at the button returned.
constexpr MessageIcon X = MessageIcon::Exclamation;
// Used by rows 2, 23, 32 and 33, each of which offers at least two buttons.
constexpr MessageIcon Q = MessageIcon::Question;

// clang-format off
const WarningRow kRows[] = {
  {1, "Invalid File", X, "Error: (%E) accessing %2.  Press OK to end this application.",
   b::Ok, b::Ok, "Invalid File!", b::Ok},
  {2, "Invalid Key", Q, "%2 key file is invalid.  Do you want to rebuild the key?",
   b::Yes | b::No, b::Yes, "Invalid Key!", b::No},
  {3, "Key Rebuild Error", X, "Error: (%E) repairing key for %2.  Press OK to end this application.",
   b::Ok, b::Ok, "Error Rebuilding Key!", b::Ok},
  {4, "File Creation Error", X, "Error: (%E) creating %2.  Press OK to end this application.",
   b::Ok, b::Ok, "File Creation Error!", b::Ok},
  {5, "File Creation Error", X, "Error: (%E) opening created file:%2.  Press OK to end this application.",
   b::Ok, b::Ok, "File Creation Error!", b::Ok},
  {14, "Record Insert Error", X, "An error was experienced during the update of record.  Error: %E.",
   b::Ok, b::Ok, nullptr, 0},
  {15, "Update Operation Error", X,
   "An error (%E) was experienced when attempting to update a record from the file.  Probable Cause: %2.",
   b::Ok, b::Ok, nullptr, 0,
   WarningVariant::ErrorIsChange, nullptr, "This record was changed by another station."},
  {16, "Record Update Error", X, "An error was experienced changing this record.  Do you want to try to save again?",
   b::Yes | b::No | b::Cancel, b::Cancel, nullptr, 0},
  {17, "Delete Operation Error", X, "An error (%E) was experienced when attempting to delete a record from the file %2.",
   b::Ok, b::Ok, nullptr, 0},
  {18, "Record Update Error", X, "An error was experienced deleting this record.  Do you want to try to save again?",
   b::Yes | b::No | b::Cancel, b::Cancel, nullptr, 0},
  {19, "Invalid Request", X,
   "This procedure was called to insert a record, however inserts are not allowed for this procedure.  "
   "Press OK to return to the calling procedure",
   b::Ok, b::Ok, nullptr, 0},
  {21, "Invalid Request", X,
   "This procedure was called to delete a record, however deletions are not allowed for this procedure.  "
   "Press OK to return to the calling procedure",
   b::Ok, b::Ok, nullptr, 0},
  {23, "Update Cancelled", Q, "Are you sure you want to cancel?",
   b::Yes | b::No, b::No, nullptr, 0},
  {24, "Duplicate Key Error", X, "Adding this record creates a duplicate entry for the key:%2",
   b::Ok, b::Ok, nullptr, 0},
  {25, "Auto Increment Error", X, "Attempts to automatically number this record have failed.  Error: %E.",
   b::Retry | b::Cancel, b::Cancel, nullptr, 0},
  {30, "File Access Error", X, "File (%2) could not be opened.  Error: %E.",
   b::Ok, b::Ok, nullptr, 0},
  {31, "Process DELETE Error", X, "An error was experienced when deleting a record from the %1 file.  Error: %E",
   b::Ok, b::Ok, nullptr, 0,
   WarningVariant::Text2IsPut, "Process PUT Error",
   "An error was experienced when making changes to the %1 file.  Error: %E"},
  {32, "Confirm Delete", Q,
   "You've selected to delete the highlighted record.  Press OK to confirm deletion of this record.",
   b::Ok | b::Cancel, b::Cancel, nullptr, 0},
  {33, "Update Cancelled", Q, "Do you want to save the changes to this record?",
   b::Yes | b::No | b::Cancel, b::No, nullptr, 0},
  {34, "Transaction Framing Error", X,
   "Error: (%E) attempting to frame the %l transaction on %1.  %2 transaction cancelled.",
   b::Ok, b::Ok, nullptr, 0},
  {35, "Record Retrieval Error", X,
   "Error: (%E) attempting to access a record from the %2 file.  Returning to previous window.",
   b::Ok, b::Ok, nullptr, 0},
  {36, "View Open Error", X,
   "Error: (%E) attempting to open the current VIEW. Filter and Range Limits ignored.",
   b::Ok, b::Ok, nullptr, 0},
  {38, "Record Was Not Updated", X,
   "This record was changed by another station. Those changes will now be displayed. "
   "Use the Ditto Button or Ctrl+' to recall your changes.",
   b::Ok, b::Ok, nullptr, 0},
};
// clang-format on

}  // namespace

// The span refers to the static array without copying it, so the rows and their string literals
// stay valid for the whole run. Its length comes from the array, and a new row needs no count
// changed. The search takes the first row with a matching number, so numbers must stay unique; the
// ascending order only helps the reader.
std::span<const WarningRow> warningTable() { return kRows; }

}  // namespace shell
