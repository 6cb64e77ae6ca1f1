// Running an import: the open comma-separated file is read from its start and each line
// becomes one new record, in batches of 25 lines behind the "Importing Records"
// progress window.
//
// Every line starts from a cleared record (blank texts and memos, zero numbers), so that
// nothing of the line before, or of a record read earlier, reaches the new one. A value
// goes into its field as the field takes it: texts and memos cut to their length (a line
// break in a one-line field becomes a blank), numbers read as numbers. A number too large
// for its field is not stored: the field keeps its cleared value. Nothing changes a value
// without a word: at the end the user is told how many values were cut, how many texts
// were read as numbers that were none, how many characters the stored code page does not
// have (stored as "?"), how many day numbers lay off the calendar (before 1 January 1801
// or after 31 December 9999: stored as no date) and how many lines were too long, with
// the fields concerned; how many control characters, and bytes that stand for no
// character, became blanks in the values stored, with the first lines they stood on; and
// which lines were passed over for holding nothing but control characters or a quote.
//
// Batches share a transaction for at most about 20 ms (shell/shared_batches.h), so that
// another station waiting to write waits no longer (and one commit); the time is looked
// at after every line, and a batch that reaches it ends there, its remaining lines in the
// next batch. Records already in the file are never touched. When another station holds
// the file for longer than the 2-second wait, the window says so and the import tries
// again until the file is free or the user cancels.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/import_tables.h"

namespace shell {

struct ImportColumn {
  std::string picture;               // how the file's field is read
  std::vector<std::string> targets;  // the targets it is assigned to, in target order
};

struct ImportRequest {
  const ImportTable* table = nullptr;
  std::vector<ImportColumn> columns;  // one per field of the file, in order
  bool stripHeader = false;           // the first line holds field names
  int64_t fileSize = 0;               // as OpenCsvFile gave it
};

// What happened to the values of one target on the way in.
struct TargetChanges {
  std::string target;      // as the targets list names it
  int64_t cut = 0;         // longer than the field, cut to it
  int64_t notNumbers = 0;  // read as a number but not one ("CK01" read as 0)
  int64_t missing = 0;     // characters the stored code page does not have
  int64_t noDate = 0;      // day numbers off the calendar, stored as no date
};

// Characters changed on the way in, with the lines of the file they stood on: the first
// kLinesNamed + 1 of them, so that a message can name the first and say there were more.
struct LineCounts {
  static constexpr size_t kLinesNamed = 20;
  int64_t count = 0;
  std::vector<int64_t> lines;
  void add(int64_t line) {
    ++count;
    if ((lines.empty() || lines.back() != line) && lines.size() <= kLinesNamed) lines.push_back(line);
  }
};

struct ImportOutcome {
  int64_t added = 0;    // records added
  int64_t refused = 0;  // numbers left out because they did not fit their field
  bool failed = false;  // a record could not be added; the import stopped there
  std::vector<TargetChanges> changes;  // the targets whose values changed, in target order
  int64_t linesCut = 0;                // lines longer than a line can be
  std::vector<int64_t> linesSkipped;   // lines of nothing but control characters, by number
  std::vector<int64_t> quoteLinesSkipped;  // lines of nothing but a quote, by number
  LineCounts controls;                 // control characters stored as blanks
  LineCounts noCharacter;              // bytes that stand for no character, stored as blanks
  std::chrono::microseconds longestHold{0};  // the longest one transaction held the file
  std::chrono::microseconds longestWork{0};  // the same without its commit
  int64_t transactions = 0;                  // the transactions the lines went in by
};

// The data file must be open in this thread and the file open for reading (it stays
// open). Shows the progress window, and the messages of a failed add, of numbers left
// out and of values changed.
ImportOutcome runImport(const ImportRequest& request);

// A file that gave no line to import because every line was passed over: says which were,
// as the closing message of an import does.
void tellLinesSkipped();

}  // namespace shell
