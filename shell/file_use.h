// Use counters: each program thread counts, per data file, how many running procedures
// hold it open. The first procedure that needs a file opens it, the last that stops
// needing it closes it. A procedure declares its files once as a ProcedureFiles list.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "runtime/file/data_file.h"
#include "runtime/value/layout.h"

namespace shell {

// This thread's instance of a data file.
rt::DataFile& dataFile(const rt::Layout& layout);
// This thread's use counter of a data file.
int32_t useCount(const rt::Layout& layout);

// How every procedure opens a file: shared and created when missing, except the branding
// file (never created) and the tag file (opened in TagFileAccessMode, not shared).
struct OpenFlags {
  uint8_t accessMode = rt::kReadWriteDenyNone;
  bool createWhenMissing = true;
  bool shared = true;
};
OpenFlags openFlagsOf(const rt::Layout& layout);

// Opens the file when its counter is 0, then counts the use.
void useFile(const rt::Layout& layout);
// Counts a use down and closes the file when the counter reaches 0.
void releaseFile(const rt::Layout& layout);

// The files of one procedure, in the order it lists them; a file listed twice is counted
// twice. Opened by open(), counted down by close() (or by the destructor when the
// procedure is left another way, e.g. when the program halts).
class ProcedureFiles {
 public:
  ProcedureFiles(std::initializer_list<const rt::Layout*> files) : files_(files) {}
  explicit ProcedureFiles(std::vector<const rt::Layout*> files) : files_(std::move(files)) {}
  ~ProcedureFiles();
  ProcedureFiles(const ProcedureFiles&) = delete;
  ProcedureFiles& operator=(const ProcedureFiles&) = delete;

  void open();
  void close();
  bool opened() const { return opened_ > 0; }
  const std::vector<const rt::Layout*>& files() const { return files_; }

 private:
  std::vector<const rt::Layout*> files_;
  size_t opened_ = 0;  // how many of the list are counted
};

// ---- The glue between the file layer and program threads ----
// Registers, once per process, that a thread's end closes its files and that the program's
// end commits an open transaction and closes every file still open, last opened first.
void installFileEndings();
// Remembers the order in which this thread's files were opened.
void noteOpened(rt::DataFile& file);
// Commits this thread's open transaction and closes its files, last opened first; the
// counters go back to 0.
void closeOpenFiles();

}  // namespace shell
