// What each export offers: its data file, its tag table and the fields that can be
// exported, in the order the all fields list shows them, with their default pictures.
#pragma once

#include <cstdint>
#include <span>

#include "runtime/value/layout.h"

namespace shell {

struct ExportField {
  const char* name;     // names a field or memo of the file (case ignored)
  const char* picture;  // the default picture
};

struct ExportTable {
  const char* procedure;  // the stored definition, "vorna$VORNA041"
  const rt::Layout* layout;
  int16_t tagTable;        // exports only the tagged records when this table holds tags
  const char* fileText;    // the file's name in warning 35
  std::span<const ExportField> fields;
};

const ExportTable& mailExport();    // VORNA041
const ExportTable& checksExport();  // VORNA044

}  // namespace shell
