// The line-oriented text file beneath the comma-separated files: one record is one line
// of at most kCsvLineLimit characters.
//
// The program's text is stored in its code page; files that people exchange with other
// programs are UTF-8. Writing: the file starts with the UTF-8 byte-order mark (so that
// spreadsheets read accents right), each line is turned into UTF-8, goes out without its
// trailing blanks and ends with CR LF. The file is held against every other access (an
// exclusive lock) from creation until it is closed. Lines are gathered and written a
// block at a time; a failed write stays pending so that it can be tried again, and the
// line it hit is known by its number.
//
// Reading: the file is held against writers (a shared lock). Each line of the file is
// decoded by itself: a line that is well-formed UTF-8 as UTF-8, any other as the code page,
// so that a file put together from several sources (a spreadsheet's UTF-8 lines and an
// older program's code-page lines) reads right throughout. The decision is taken per line
// of the file, also within a quoted value over several lines: a character never spans a
// line break, and a value's lines may come from different sources as well. A byte-order
// mark at the start of a line (the file's, or that of a file appended to it) is passed
// over. A character the code page does not have reads as kCsvMissing, so that the import
// can count it where it lands. A line ends at CR LF, at a line feed alone or at a carriage
// return alone, or at the end of the file (a last line without a line break is still a
// line). Each tab becomes blanks up to the next multiple of eight columns; every other
// control character, and in a code-page line each byte that stands for no character,
// reads as a blank, so that a stray byte can neither end a field early nor reach a record;
// each of those is kept in changes() with its column and line. A line longer than the
// limit keeps its first kCsvLineLimit characters; the rest of it, up to its line break, is
// passed over, so one line in the file is always one line read. readMore() appends the
// next line to the last one after the line break that ended it, as it stood in the file:
// the caller's way to read a quoted value that holds line breaks. A read error counts as
// the end of the file.
//
// Failures set the thread's file error (runtime/file/file_error.h): 2 for a missing file,
// 32 for a file another program holds, 90 with the system's own code and text otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

inline constexpr size_t kCsvLineLimit = 16000;
// What a character that the stored code page does not have reads as (the ASCII
// substitute character, which reading never yields otherwise).
inline constexpr char kCsvMissing = '\x1A';

// A character that reading turned into a blank.
struct CsvChange {
  size_t column = 0;         // where it stands in the line read, from 0
  int64_t line = 0;          // the line of the file it stood on, from 1
  bool noCharacter = false;  // a byte that stands for no character; otherwise a control character
};

class CsvTextFile {
 public:
  enum class Mode { Closed, Writing, Reading };
  // Which step of creating a file failed.
  enum class CreateFailure { None, Create, Open };

  CsvTextFile() = default;
  ~CsvTextFile();
  CsvTextFile(const CsvTextFile&) = delete;
  CsvTextFile& operator=(const CsvTextFile&) = delete;

  Mode mode() const { return mode_; }

  // ---- Writing ----
  // Creates the file, or empties an existing one once it holds it, and opens it for
  // writing only. A file this call created is removed again when it cannot be held.
  CreateFailure create(const std::string& path);
  // Adds the line (trailing blanks dropped) with its CR LF; it is written with the block
  // it completes, or by flush() or closeOutput(). False when a write failed: what was not
  // written stays pending for retry().
  bool writeLine(std::string_view line);
  // Writes every line added so far; false when it cannot be written.
  bool flush();
  // Writes what is pending; false when it still cannot be written.
  bool retry();
  // After a failed write: the number of the line it hit (1 for the first line of the
  // file), and how many lines before it are wholly in the file.
  int64_t failedLine() const { return wholeLines() + 1; }
  int64_t wholeLines() const;
  // Gives up what could not be written: the file keeps its whole lines only, the part
  // of a line that got into it is cut off.
  void dropPending();
  // Writes what is pending and closes; false (the file closed all the same) on failure.
  bool closeOutput();

  // ---- Reading ----
  bool openRead(const std::string& path);
  // The size in bytes of the whole file, taken when it was opened.
  int64_t size() const { return size_; }
  // True when the file's first block holds a zero byte: no text file.
  bool looksBinary() const { return binary_; }
  // Reads the next line into line(); the bytes it took in the file, its line break
  // included; 0 at the end of the file or on a read error.
  size_t readLine();
  // Reads the next line onto the end of line(), after the line break that ended the line
  // before; the bytes it took, 0 (line() unchanged) at the end of the file.
  size_t readMore();
  // The line last read, at most kCsvLineLimit characters; the columns after it are blank.
  const std::string& line() const { return line_; }
  // True when characters of the line last read were passed over at the limit.
  bool lineCut() const { return cut_; }
  // True when the line last read held control characters (other than tabs) or bytes that
  // stand for no character, which read as blanks.
  bool lineHeldControls() const { return controls_; }
  // The characters of the line last read that read as blanks, in the order of their columns.
  const std::vector<CsvChange>& changes() const { return changes_; }
  // Since the file was opened or rewound: the lines read (a line over several lines of
  // the file counts each) and the bytes they took.
  int64_t linesRead() const { return lines_; }
  int64_t bytesRead() const { return consumed_; }
  bool lineFull() const { return line_.size() >= kCsvLineLimit; }
  // Before the first line again.
  bool rewind();
  void closeInput();

 private:
  bool flushPending();
  bool fill();  // more bytes into the read buffer; false at the end or on an error
  int peek();   // the next byte without taking it, -1 at the end
  size_t readRaw();  // the next line's bytes into raw_, its line break into break_
  void append(std::string_view raw);

  Mode mode_ = Mode::Closed;
  int fd_ = -1;
  // Writing: bytes not yet written, from `written_` on, and where each of their lines
  // ends; the lines and bytes before them are in the file.
  std::string pending_;
  size_t written_ = 0;
  std::vector<size_t> lineEnds_;
  int64_t linesOut_ = 0;
  int64_t bytesOut_ = 0;
  bool markPending_ = false;  // the byte-order mark goes out with the first line
  // Reading.
  int64_t size_ = 0;
  bool binary_ = false;
  std::string buffer_;
  size_t at_ = 0;
  std::string raw_;
  bool rawCut_ = false;
  std::string_view break_;  // the line break that ended the last line read
  std::string line_;
  bool cut_ = false;
  bool controls_ = false;
  std::vector<CsvChange> changes_;
  int64_t lines_ = 0;
  int64_t consumed_ = 0;
};

}  // namespace shell
