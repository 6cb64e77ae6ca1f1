#include "shell/csv_file.h"

#include <algorithm>

#include "runtime/file/file_error.h"
#include "runtime/value/codepage.h"
#include "runtime/value/picture.h"
#include "runtime/value/text.h"
#include "runtime/window/program.h"

namespace shell {

namespace {

constexpr size_t kHeaderNameLimit = 50;
constexpr const char* kExportTitle = "Export File";
constexpr const char* kExportFilter = "Export Files|*.CSV|All Files|*.*";
constexpr const char* kImportTitle = "Import File";
constexpr const char* kImportFilter = "Import Files|*.CSV|All Files|*.*";
constexpr const char* kEmptyFile = "That file is empty!  Please pick another file.";
constexpr const char* kNotText = "That file is not a text file!  Please pick another file.";

// The line being built and whether a field was placed in it since it was started.
thread_local std::string tlsOutLine;
thread_local bool tlsPlaced = false;

// "Error #90 - No space left on device": the file error of the last operation.
std::string errorMessage() {
  const int code = rt::errorCode();
  std::string text = code == rt::kFileSystemError ? rt::fileErrorText() : rt::errorText();
  return "Error #" + std::to_string(code) + " - " + std::string(rt::clip(text));
}

// The file name as captions show it: stored text, not the file system's UTF-8.
std::string shownName() { return rt::fromUtf8(rt::clip(CsvFileName)); }

void tell(const std::string& captionStart) {
  rt::message(errorMessage(), captionStart + shownName(), rt::MessageIcon::Question, rt::button::Ok);
}

// Control characters would break the line (a memo's line breaks) or a field: blanks.
std::string blanked(std::string_view value) {
  std::string out(value);
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127) c = ' ';
  }
  return out;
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

std::string quoted(std::string_view value) { return "\"" + std::string(value) + "\""; }

// Places the field text at the next free column, with its comma when it is not the first.
void place(const std::string& text) {
  CsvLine = tlsPlaced ? "," + text : text;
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

CsvKind csvKindOf(std::string_view picture) {
  picture = rt::clip(picture);
  if (picture.size() < 2) return CsvKind::Formatted;
  switch (picture[1]) {
    case 'S': case 's': return CsvKind::Text;
    case 'N': case 'n': return CsvKind::Number;
    default: return CsvKind::Formatted;
  }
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
  if (!nameOrChosen(name, true)) return 0;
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

void AddCsvField(std::string_view text, std::string_view picture, bool header) {
  picture = clippedPicture(picture);
  const std::string value = blanked(text);
  switch (csvKindOf(picture)) {
    case CsvKind::Text:
      place(quoted(rt::clip(header ? headerName(value) : value)));
      return;
    case CsvKind::Number:
      place(std::string(rt::trim(value)));
      return;
    case CsvKind::Formatted:
      place(quoted(blanked(rt::formatValue(rt::Picture::parse(picture), value))));
      return;
  }
}

void AddCsvField(const rt::Record& record, const rt::Field& field, std::string_view picture, bool header) {
  picture = clippedPicture(picture);
  if (csvKindOf(picture) == CsvKind::Formatted) {
    place(quoted(blanked(rt::format(picture, record, field))));
    return;
  }
  AddCsvField(record.getText(field), picture, header);
}

int WriteCsvLine() {
  if (CsvFile.writeLine(tlsOutLine)) return 1;
  while (true) {
    const int answer = rt::message(errorMessage(), "Cannot ADD to " + shownName(), rt::MessageIcon::Question,
                                   rt::button::Abort | rt::button::Retry, rt::button::Abort);
    if (answer != rt::button::Retry) break;
    if (CsvFile.retry()) return 1;
  }
  CsvFile.dropPending();
  return 0;
}

void CloseCsvOutput() {
  if (!CsvFile.closeOutput()) tell("Cannot CLOSE ");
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

int64_t NextCsvLine() {
  CsvLinePosition = 1;
  return static_cast<int64_t>(CsvFile.readLine());
}

int NextCsvField() {
  CsvFieldDeformatted = 0;
  const int32_t p = CsvLinePosition;
  if (p <= 0) return 0;
  const std::string_view line = CsvFile.line();
  const size_t at = static_cast<size_t>(p) - 1;
  if (line.find_first_not_of(' ', at) == std::string_view::npos) {  // also past the end
    CsvLinePosition = 0;
    return 0;
  }
  std::string_view value;
  // The character after a closing quote is taken for the comma, whatever it is.
  const char separator = line[at] == '"' ? '"' : ',';
  const size_t from = separator == '"' ? at + 1 : at;
  const size_t end = line.find(separator, from);
  if (end == std::string_view::npos) {
    value = rt::clip(line.substr(from));
    CsvLinePosition = 0;
  } else {
    value = line.substr(from, end - from);
    CsvLinePosition = static_cast<int32_t>(end + (separator == '"' ? 3 : 2));
  }
  CsvLine = std::string(value.substr(0, std::min(value.size(), kCsvFieldLimit)));
  return separator == '"' ? 1 : 2;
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
