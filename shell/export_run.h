// Running an export: the file is chosen and created, the header line written when asked
// for, and the records written one line each behind the "Exporting Records" progress
// window, a batch of records at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/csv_lists.h"
#include "shell/export_tables.h"

namespace shell {

struct ExportRequest {
  const ExportTable* table = nullptr;
  std::vector<ExportEntry> columns;  // in the order of the line
  bool header = false;
  bool taggedOnly = false;  // only the records tagged in the table's tag table
  std::string fileName;     // empty: the save dialog asks
};

// The data file must be open in this thread. 2 when no file was written (no file chosen,
// it could not be created, or the header line was given up), else 1.
int32_t runExport(const ExportRequest& request);

}  // namespace shell
