// Running an import: the open comma-separated file is read from its start and each line
// becomes one new record, 25 lines per timer event behind the "Importing Records"
// progress window.
//
// Every line starts from a cleared record (blank texts and memos, zero numbers), so that
// nothing of the line before, or of a record read earlier, reaches the new one. A value
// goes into its field as the field takes it: texts and memos cut to their length,
// numbers read as numbers. A number too large for its field is not stored: the field
// keeps its cleared value, and the user is told afterwards how many were left out.
// The lines of one timer event are added in one transaction, committed before anything
// is shown; records already in the file are never touched.
#pragma once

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

struct ImportOutcome {
  int64_t added = 0;    // records added
  int64_t refused = 0;  // numbers left out because they did not fit their field
  bool failed = false;  // a record could not be added; the import stopped there
};

// The data file must be open in this thread and the file open for reading (it stays
// open). Shows the progress window, and the messages of a failed add and of numbers left
// out.
ImportOutcome runImport(const ImportRequest& request);

}  // namespace shell
