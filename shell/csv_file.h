// The comma-separated files through which names and check records leave and enter the
// program. One file per thread at a time: the writer builds a line field by field, each
// field written as its picture's kind says, and writes it; the reader reads a line and
// splits it into fields one at a time, and turns a field back into its stored form.
//
// The format, both ways:
//  - one line per record, optionally after a header line of field names;
//  - fields separated by single commas;
//  - a text field ("@s..." pictures) between double quotes, without its trailing blanks;
//    a number ("@n..." pictures) bare, in plain form; any other picture formats the value
//    and the result goes between double quotes. Only the picture's second character
//    counts: its width and decorations do not apply to texts and numbers;
//  - no escaping: a quote or comma inside a value is written as it is. Line breaks and
//    other control characters inside a value are written as blanks, so that a record
//    always stays on one line;
//  - reading, a field that starts with a quote runs to the next quote, and the character
//    after that quote is taken for the separating comma; any other field runs to the next
//    comma. A line with blanks only from the current column on has no more fields.
//
// A line holds at most 16000 characters (more is cut), a field at most 4000.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/value/record.h"
#include "shell/csv_text_file.h"

namespace shell {

inline constexpr size_t kCsvFieldLimit = 4000;

// The state of this thread's comma-separated file.
inline thread_local CsvTextFile CsvFile;
// The path of the file being written or read. Kept whole: a path cut to fit would name
// another file.
inline thread_local std::string CsvFileName;
// Writing: the text of the field just appended. Reading: the value of the field just split.
inline thread_local std::string CsvLine;
// 1-based column. Writing: the next free one. Reading: where the next field starts; 0 when
// the line has no more fields.
inline thread_local int32_t CsvLinePosition = 0;
// 1 once the field just split was deformatted.
inline thread_local uint8_t CsvFieldDeformatted = 0;

// What a picture makes of a field: its second character decides.
enum class CsvKind { Text, Number, Formatted };
CsvKind csvKindOf(std::string_view picture);
// "Alpha-numeric"/"Alpha-num", "Numeric", or the picture itself: what lists show for it.
std::string csvKindText(std::string_view picture, std::string_view textName);

// ---- Writer ----
// With an empty name the save dialog "Export File" asks for one (cancelled: 0). The file
// is created (an existing one emptied) and held; 1 when it is ready.
int CreateCsvFile(const std::string& name);
void StartCsvLine();
// Appends a field of a record, or a memo, or a text, as its picture's kind says. With
// `header` set, a text is a field name: "[" and "," become "_" and "]" a blank.
void AddCsvField(const rt::Record& record, const rt::Field& field, std::string_view picture, bool header = false);
void AddCsvField(std::string_view text, std::string_view picture, bool header = false);
// 1 when the line was written; 0 when the user gave up after a failure (Abort).
int WriteCsvLine();
void CloseCsvOutput();

// ---- Reader ----
// With an empty name the open dialog "Import File" asks for one (cancelled: 0), and again
// after an empty file or one that is no text. The size in bytes, or 0.
int64_t OpenCsvFile(const std::string& name);
// The bytes the line took in the file, or 0 at the end of the file.
int64_t NextCsvLine();
// 0 no more fields (CsvLine keeps its text), 1 a quoted field, 2 an unquoted one.
int NextCsvField();
// A field of a formatted kind becomes its stored value as text, once per field.
void DeformatCsvField(std::string_view picture);
void RewindCsvFile(bool readAhead);
void CloseCsvInput();

// ---- The picture window ----
// "Enter Picture...": the edited picture, or blank when the user cancelled.
std::string EnterPicture(const std::string& picture);

}  // namespace shell
