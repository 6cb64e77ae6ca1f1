// Files this process has checked against their layouts. Checking a file's keys on every
// open made opening a list cost more than reading its first page; a file is checked once
// per run, and again when its schema changed (keys dropped or rebuilt), when it is no
// longer the same file on disk (replaced by a repair), or when damage was noted on it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "runtime/value/layout.h"

namespace rt::files {

// What tells one state of a file's schema from another.
struct SchemaState {
  dev_t device = 0;
  ino_t inode = 0;
  int64_t schemaVersion = -1;
  bool operator==(const SchemaState&) const = default;
};

// Was the file at `path` checked against `layout` in this state?
bool checkedAs(const std::string& path, const Layout& layout, const SchemaState& state);
// The file was found sound against `layout` in this state.
void noteChecked(const std::string& path, const Layout& layout, const SchemaState& state);
// The file must be checked again at its next open (its check failed, it is repaired).
void forgetChecked(const std::string& path);
// Every file is checked again at its next open, as at the start of a run: for tests that
// change a file behind the file layer's back, as another program would.
void forgetAllChecked();
// How many times this process checked a file's schema and keys.
int64_t schemaChecks();
void countSchemaCheck();

}  // namespace rt::files
