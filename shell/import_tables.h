// What each import can fill: its data file, the fields and memos a file field can be
// assigned to, in the order the targets list shows them, and what it says when a record
// cannot be added.
#pragma once

#include <span>

#include "runtime/value/layout.h"

namespace shell {

struct ImportTable {
  const char* procedure;  // the stored definition, "vorna$VORNA042"
  const rt::Layout* layout;
  std::span<const char* const> targets;  // each names a field or memo (case ignored)
  const char* addFailed;                 // the caption when adding a record fails
};

const ImportTable& mailImport();    // VORNA042
const ImportTable& checksImport();  // VORNA043

}  // namespace shell
