#include "shell/csv_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

#include "runtime/file/data_file.h"
#include "runtime/file/file_error.h"
#include "runtime/value/codepage.h"
#include "runtime/value/picture.h"
#include "runtime/value/text.h"
#include "runtime/value/decimal.h"
#include "runtime/window/program.h"
#include "shell/records/records.h"

namespace shell {

namespace {

constexpr size_t kHeaderNameLimit = 50;
constexpr const char* kExportTitle = "Export File";
constexpr const char* kExportFilter = "Export Files|*.CSV|All Files|*.*";
constexpr const char* kImportTitle = "Import File";
constexpr const char* kImportFilter = "Import Files|*.CSV|All Files|*.*";
constexpr const char* kEmptyFile = "That file is empty!  Please pick another file.";
constexpr const char* kNotText = "That file is not a text file!  Please pick another file.";
constexpr const char* kDataFile = "That file is one of the program's data files!  Please pick another file.";
constexpr std::string_view kFormulaStarts = "=+-@";

// The line being built and whether a field was placed in it since it was started.
thread_local std::string tlsOutLine;
thread_local bool tlsPlaced = false;

// The file name as captions show it: stored text, not the file system's UTF-8.
std::string shownName() { return rt::fromUtf8(rt::clip(CsvFileName)); }

// Every message that reports a file error code carries the question-mark icon, whether it
// asks anything or not.
void tell(const std::string& captionStart) {
  rt::message(fileErrorMessage(), captionStart + shownName(), rt::MessageIcon::Question, rt::button::Ok);
}

// Control characters would break a field or, outside quotes, the line: blanks. Line
// breaks inside quotes are kept when `breaks` is set.
bool isControl(char c, bool breaks) {
  const auto u = static_cast<unsigned char>(c);
  return (u < 32 && !(breaks && (c == '\r' || c == '\n'))) || u == 127;
}

std::string blanked(std::string_view value, bool breaks = false) {
  std::string out(value);
  for (char& c : out)
    if (isControl(c, breaks)) c = ' ';
  return out;
}

// The same into `out`, whose storage is kept from field to field: an export formats
// millions of fields.
void blankInto(std::string& out, std::string_view value, bool breaks) {
  out.assign(value);
  for (char& c : out)
    if (isControl(c, breaks)) c = ' ';
}

// "-12.5" and "+3" are numbers to a spreadsheet, "-" or "+1+1" are formulas.
bool isPlainNumber(std::string_view value) {
  if (!value.empty() && (value[0] == '+' || value[0] == '-')) value.remove_prefix(1);
  return !value.empty() && (std::isdigit(static_cast<unsigned char>(value[0])) || value[0] == '.') &&
         rt::Decimal::isNumeric(value);
}

// A spreadsheet would run a value that begins like a formula: the apostrophe makes it text.
bool needsGuard(std::string_view value) {
  return !value.empty() && kFormulaStarts.find(value[0]) != std::string_view::npos && !isPlainNumber(value);
}

std::string headerName(std::string_view text) {
  std::string name(text.substr(0, std::min(text.size(), kHeaderNameLimit)));
  if (name.find('[') == std::string::npos) return std::string(text);
  for (char& c : name) {
    if (c == ',' || c == '[') c = '_';
    else if (c == ']') c = ' ';
  }
  return name;
}

// The field's text into CsvLine: its comma when it is not the line's first field, an
// apostrophe before a value that would run as a formula, and the value between quotes
// (a quote doubled) or bare; then placed in the line at the next free column.
void placeField(std::string_view value, bool quoted) {
  CsvLine.clear();
  if (tlsPlaced) CsvLine += ',';
  if (quoted) CsvLine += '"';
  if (needsGuard(value)) CsvLine += '\'';
  if (!quoted) {
    CsvLine += value;
  } else {
    for (size_t at = 0; at < value.size();) {
      const size_t quote = std::min(value.find('"', at), value.size());
      CsvLine.append(value, at, quote - at);
      if (quote < value.size()) CsvLine += "\"\"";
      at = quote + 1;
    }
    CsvLine += '"';
  }
  if (CsvLine.size() > kCsvFieldLimit) CsvLine.resize(kCsvFieldLimit);
  const size_t at = static_cast<size_t>(std::clamp<int32_t>(CsvLinePosition, 1, kCsvLineLimit + 1)) - 1;
  tlsOutLine.resize(at, ' ');
  tlsOutLine += CsvLine;
  if (tlsOutLine.size() > kCsvLineLimit) tlsOutLine.resize(kCsvLineLimit);
  CsvLinePosition = static_cast<int32_t>(std::min(at + CsvLine.size(), kCsvLineLimit)) + 1;
  tlsPlaced = true;
}

// CsvFileName := the name given, or the one the user picks in the save or open dialog;
// false when the user cancelled.
bool nameOrChosen(const std::string& name, bool save) {
  if (!name.empty()) {
    CsvFileName = name;
    return true;
  }
  auto chosen = save ? rt::fileDialog(true, kExportTitle, kExportFilter) : rt::fileDialog(false, kImportTitle, kImportFilter);
  if (!chosen) return false;
  CsvFileName = *chosen;
  return true;
}

std::string_view clippedPicture(std::string_view picture) {
  picture = rt::clip(picture);
  return picture.substr(0, std::min<size_t>(picture.size(), 30));
}

}  // namespace

std::string fileErrorMessage() {
  const int code = rt::errorCode();
  std::string text = code == rt::kFileSystemError ? rt::fileErrorText() : rt::errorText();
  return "Error #" + std::to_string(code) + " - " + std::string(rt::clip(text));
}

CsvKind csvKindOf(std::string_view picture) {
  picture = rt::clip(picture);
  if (picture.size() < 2) return CsvKind::Formatted;
  switch (picture[1]) {
    case 'S': case 's': return CsvKind::Text;
    case 'N': case 'n': return CsvKind::Number;
    default: return CsvKind::Formatted;
  }
}

std::string csvOneLine(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') continue;  // CR LF: one blank
    out += c == '\r' || c == '\n' ? ' ' : c == kCsvMissing ? '?' : c;
  }
  return out;
}

bool isProgramDataFile(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path p = fs::absolute(path, ec);
  std::string name = p.filename().string();
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // A data file, or a file kept beside one under its name: its journal, its wait mark,
  // its copies.
  const bool programName =
      name.ends_with(".KVD") || name.find(".KVD-") != std::string::npos || name.find(".KVD.") != std::string::npos;
  if (programName && fs::weakly_canonical(p.parent_path(), ec) == fs::weakly_canonical(fs::current_path(), ec))
    return true;
  // Under any other name or folder, by what the file is.
  struct stat target {};
  if (::stat(path.c_str(), &target) != 0) return false;
  for (const rt::Layout* layout : rec::allLayouts()) {
    struct stat own {};
    const std::string disk = rt::DataFile(*layout).diskName();
    for (const std::string& file : {disk, disk + "-journal", disk + "-wait"})
      if (::stat(file.c_str(), &own) == 0 && own.st_dev == target.st_dev && own.st_ino == target.st_ino) return true;
  }
  return false;
}

std::string csvKindText(std::string_view picture, std::string_view textName) {
  switch (csvKindOf(picture)) {
    case CsvKind::Text: return std::string(textName);
    case CsvKind::Number: return "Numeric";
    case CsvKind::Formatted: break;
  }
  return std::string(rt::clip(picture));
}

// ---------------------------------------------------------------- writer

int CreateCsvFile(const std::string& name) {
  // Emptying a data file to write the export into it would lose every record in it.
  while (true) {
    if (!nameOrChosen(name, true)) return 0;
    if (!isProgramDataFile(CsvFileName)) break;
    rt::message(kDataFile, "Attention!", rt::MessageIcon::SystemLogo, rt::button::Ok);
    if (!name.empty()) return 0;
  }
  switch (CsvFile.create(CsvFileName)) {
    case CsvTextFile::CreateFailure::None: return 1;
    case CsvTextFile::CreateFailure::Create: tell("Cannot CREATE "); return 0;
    case CsvTextFile::CreateFailure::Open: tell("Cannot OPEN "); return 0;
  }
  return 0;
}

void StartCsvLine() {
  tlsOutLine.clear();
  tlsPlaced = false;
  CsvLinePosition = 1;
}

// The value of the field being appended, its control characters made blanks.
thread_local std::string tlsValue;

void AddCsvField(std::string_view text, std::string_view picture, bool header) {
  picture = clippedPicture(picture);
  switch (csvKindOf(picture)) {
    case CsvKind::Text:
      blankInto(tlsValue, text, true);
      if (header) tlsValue = headerName(tlsValue);
      placeField(rt::clip(tlsValue), true);
      return;
    case CsvKind::Number:
      blankInto(tlsValue, text, false);
      placeField(rt::trim(tlsValue), false);
      return;
    case CsvKind::Formatted:
      blankInto(tlsValue, rt::formatValue(rt::Picture::parse(picture), blanked(text)), false);
      placeField(tlsValue, true);
      return;
  }
}

void AddCsvField(const rt::Record& record, const rt::Field& field, std::string_view picture, bool header) {
  picture = clippedPicture(picture);
  if (csvKindOf(picture) == CsvKind::Formatted) {
    blankInto(tlsValue, rt::format(picture, record, field), false);
    placeField(tlsValue, true);
    return;
  }
  AddCsvField(record.getText(field), picture, header);
}

namespace {

// A file whose writing was given up and that holds no line: removed once it is closed.
thread_local bool tlsRemoveOnClose = false;

// "1,234": a line number as the messages show it.
std::string countText(int64_t n) {
  return std::string(rt::trim(rt::formatValue(rt::Picture::parse("@n13"), rt::Decimal(n))));
}

// The user gave up writing: the file keeps its whole lines, and the user hears what it
// holds, so that a file cut short is never taken for a whole export.
void writingGivenUp() {
  CsvFile.dropPending();
  struct stat st {};
  if (::stat(CsvFileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  const int64_t line = CsvFile.failedLine();
  std::string text;
  if (line <= 1) {
    tlsRemoveOnClose = true;
    text = "The export stopped at its first line, which could not be written. " + shownName() +
           " holds no line and is removed.";
  } else {
    text = "The export stopped at line " + countText(line) +
           ", which could not be written. The " + countText(line - 1) +
           (line == 2 ? " line" : " lines") + " before it are kept in " + shownName() + ".";
  }
  rt::message(text, "Export Stopped", rt::MessageIcon::Exclamation, rt::button::Ok);
}

// Asks Abort or Retry while what is pending cannot be written: true once it is written,
// false when the user gave up.
bool retriedUntilWritten() {
  while (true) {
    const std::string where = "Line " + countText(CsvFile.failedLine()) + " could not be written.";
    const int answer = rt::message(fileErrorMessage() + "\n\n" + where, "Cannot ADD to " + shownName(),
                                   rt::MessageIcon::Question, rt::button::Abort | rt::button::Retry, rt::button::Abort);
    if (answer != rt::button::Retry) break;
    if (CsvFile.retry()) return true;
  }
  writingGivenUp();
  return false;
}

}  // namespace

int WriteCsvLine() {
  if (CsvFile.writeLine(tlsOutLine)) return 1;
  return retriedUntilWritten() ? 1 : 0;
}

void CloseCsvOutput() {
  if (CsvFile.mode() == CsvTextFile::Mode::Writing && !CsvFile.flush()) retriedUntilWritten();
  if (!CsvFile.closeOutput()) tell("Cannot CLOSE ");
  if (tlsRemoveOnClose) ::unlink(CsvFileName.c_str());
  tlsRemoveOnClose = false;
}

// ---------------------------------------------------------------- reader

int64_t OpenCsvFile(const std::string& name) {
  while (true) {
    if (!nameOrChosen(name, false)) return 0;
    if (!CsvFile.openRead(CsvFileName)) {
      tell("Cannot OPEN ");
      return 0;
    }
    const char* refusal = CsvFile.size() == 0 ? kEmptyFile : CsvFile.looksBinary() ? kNotText : nullptr;
    if (!refusal) {
      CsvLinePosition = 0;
      return CsvFile.size();
    }
    CsvFile.closeInput();
    if (!name.empty()) return 0;
    rt::message(refusal, "Attention!", rt::MessageIcon::SystemLogo, rt::button::Ok);
  }
}

namespace {

// One field split from the line at index `at`, by the rules for reading.
struct Split {
  int kind = 0;  // 0 none, 1 quoted, 2 unquoted
  std::string value;
  size_t next = std::string_view::npos;  // where the next field starts; npos: none
  bool open = false;                      // a quoted value that the line ends inside
};

// Without `kValue` only where the field ends is found, for a line's quotes alone.
template <bool kValue = true>
Split splitAt(std::string_view line, size_t at) {
  constexpr auto npos = std::string_view::npos;
  Split s;
  if (at >= line.size() || line.find_first_not_of(' ', at) == npos) return s;
  if (line[at] != '"') {
    s.kind = 2;
    const size_t comma = line.find(',', at);
    if constexpr (kValue) s.value = comma == npos ? rt::clip(line.substr(at)) : line.substr(at, comma - at);
    s.next = comma == npos ? npos : comma + 1;
    return s;
  }
  s.kind = 1;
  for (size_t i = at + 1;;) {
    const size_t quote = line.find('"', i);
    if (quote == npos) {
      if constexpr (kValue) s.value += rt::clip(line.substr(i));
      s.open = true;
      return s;
    }
    if constexpr (kValue) s.value += line.substr(i, quote - i);
    if (quote + 1 < line.size() && line[quote + 1] == '"') {  // a doubled quote
      if constexpr (kValue) s.value += '"';
      i = quote + 2;
      continue;
    }
    const size_t after = line.find_first_not_of(' ', quote + 1);
    if (after == npos) return s;  // closed at the end of the line
    if (line[after] == ',') {
      s.next = after + 1;
      return s;
    }
    if constexpr (kValue) s.value += '"';  // a stray quote is part of the value
    i = quote + 1;
  }
}

// True when the line ends inside a quoted value, which then goes on on the next line.
bool endsInsideQuotes(std::string_view line) {
  if (line.find('"') == std::string_view::npos) return false;
  for (size_t at = 0;;) {
    const Split s = splitAt<false>(line, at);
    if (s.kind == 0 || s.next == std::string_view::npos) return s.open;
    at = s.next;
  }
}

bool isBlankLine(std::string_view line) { return line.find_first_not_of(" ,") == std::string_view::npos; }

bool isLoneQuote(std::string_view line) {
  return std::count(line.begin(), line.end(), '"') == 1 && line.find_first_not_of(" ,\"") == std::string_view::npos;
}

// Where the field just split lies in the line: [begin, end).
thread_local size_t tlsFieldBegin = 0, tlsFieldEnd = 0;

}  // namespace

int64_t NextCsvLine() {
  CsvLinePosition = 1;
  if (CsvFile.linesRead() == 0) CsvLinesSkipped.clear(), CsvQuoteLinesSkipped.clear();
  int64_t bytes = 0;
  while (true) {
    const size_t first = CsvFile.readLine();
    if (first == 0) return 0;
    const int64_t number = CsvFile.linesRead();
    bytes += static_cast<int64_t>(first);
    if (isLoneQuote(CsvFile.line())) {
      CsvQuoteLinesSkipped.push_back(number);
      continue;
    }
    bool open = endsInsideQuotes(CsvFile.line());
    while (open && !CsvFile.lineFull()) {
      const size_t more = CsvFile.readMore();
      if (more == 0) break;
      bytes += static_cast<int64_t>(more);
      open = endsInsideQuotes(CsvFile.line());
    }
    // A quoted value still open at the limit ends there; what follows reads as lines.
    CsvLineCut = CsvFile.lineCut() || (open && CsvFile.lineFull());
    if (!isBlankLine(CsvFile.line())) return bytes;
    if (CsvFile.lineHeldControls()) CsvLinesSkipped.push_back(number);
  }
}

int NextCsvField() {
  CsvFieldDeformatted = 0;
  CsvFieldCut = 0;
  const int32_t p = CsvLinePosition;
  tlsFieldBegin = tlsFieldEnd = 0;
  if (p <= 0) return 0;
  Split s = splitAt(CsvFile.line(), static_cast<size_t>(p) - 1);
  if (s.kind == 0) {
    CsvLinePosition = 0;
    return 0;
  }
  tlsFieldBegin = static_cast<size_t>(p) - 1;
  tlsFieldEnd = s.next == std::string_view::npos ? CsvFile.line().size() : s.next;
  CsvLinePosition = s.next == std::string_view::npos ? 0 : static_cast<int32_t>(s.next) + 1;
  std::string& value = s.value;
  if (value.size() > 1 && value[0] == '\'' && kFormulaStarts.find(value[1]) != std::string_view::npos)
    value.erase(0, 1);
  if (value.size() > kCsvFieldLimit) {
    value.resize(kCsvFieldLimit);
    CsvFieldCut = 1;
  }
  CsvLine = std::move(value);
  return s.kind;
}

std::span<const CsvChange> CsvFieldChanges() {
  const std::vector<CsvChange>& all = CsvFile.changes();
  const auto before = [](const CsvChange& c, size_t column) { return c.column < column; };
  const auto begin = std::lower_bound(all.begin(), all.end(), tlsFieldBegin, before);
  const auto end = std::lower_bound(begin, all.end(), tlsFieldEnd, before);
  return {begin, end};
}

void DeformatCsvField(std::string_view picture) {
  if (!CsvFieldDeformatted && csvKindOf(picture) == CsvKind::Formatted)
    CsvLine = rt::deformatToText(rt::clip(picture), CsvLine);
  CsvFieldDeformatted = 1;
}

void RewindCsvFile(bool readAhead) {
  // The file is always read in large blocks; read-ahead needs no switch of its own.
  (void)readAhead;
  CsvFile.rewind();
}

void CloseCsvInput() { CsvFile.closeInput(); }

}  // namespace shell
