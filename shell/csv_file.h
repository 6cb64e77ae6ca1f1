// The comma-separated files through which names and check records leave and enter the
// program. One file per thread at a time: the writer builds a line field by field, each
// field written as its picture's kind says, and writes it; the reader reads a line and
// splits it into fields one at a time, and turns a field back into its stored form.
//
// The format, both ways, as spreadsheets write it:
//  - one line per record, optionally after a header line of field names;
//  - fields separated by single commas;
//  - a text field ("@s..." pictures) between double quotes, without its trailing blanks;
//    a number ("@n..." pictures) bare, in plain form; any other picture formats the value
//    and the result goes between double quotes. Only the picture's second character
//    counts: its width and decorations do not apply to texts and numbers;
//  - inside quotes a quote is doubled, and a line break (a memo's) is written as it is:
//    the value goes on on the next line of the file. Other control characters, and line
//    breaks outside quotes, are written as blanks;
//  - a value that begins with "=", "+", "-" or "@" and is no plain number gets a leading
//    apostrophe, so that a spreadsheet shows it as text and never runs it as a formula;
//    reading removes one apostrophe before one of those four again;
//  - reading, a field that starts with a quote is a quoted value: two quotes in it are
//    one quote, and a quote followed by a comma (blanks between allowed) or by the end of
//    the line closes it; any other quote in it is kept as it is, so that files written
//    before quotes were doubled read as they always did. A line that ends inside a
//    quoted value goes on with the next line of the file, the line break kept. Any other
//    field runs to the next comma. A line with blanks only from the current column on
//    has no more fields; a line of blanks and commas only is no line at all. One that is
//    so only because its control characters read as blanks ("\x01,,,") is passed over
//    too, but counted (CsvLinesSkipped), so that no line of text goes without a word;
//  - a record's first line that holds nothing but one quote (blanks and commas aside)
//    opens no value: it is passed over and counted (CsvQuoteLinesSkipped). Such a stray
//    quote would otherwise take the records after it into one value, or make a blank
//    record of a file that holds nothing else.
//
// A line holds at most 16000 characters (more is cut), a field at most 4000.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
// 1 when the field just split was longer than a field can be and was cut.
inline thread_local uint8_t CsvFieldCut = 0;
// 1 when the line last read was longer than a line can be and was cut.
inline thread_local uint8_t CsvLineCut = 0;
// The numbers in the file of the lines passed over for holding nothing but control
// characters, blanks and commas, since the file's first line was read (again).
inline thread_local std::vector<int64_t> CsvLinesSkipped;
// The same for the lines passed over for holding nothing but a quote.
inline thread_local std::vector<int64_t> CsvQuoteLinesSkipped;

// What a picture makes of a field: its second character decides.
enum class CsvKind { Text, Number, Formatted };
CsvKind csvKindOf(std::string_view picture);
// "Alpha-numeric"/"Alpha-num", "Numeric", or the picture itself: what lists show for it.
std::string csvKindText(std::string_view picture, std::string_view textName);
// A value read from a file as a field of one line takes it: each line break becomes one
// blank, and each character the stored code page lacks "?".
std::string csvOneLine(std::string_view value);
// True when the path names one of the program's data files or a file kept beside one,
// or, in the data folder, a name that only such files have ("MAIL.KVD", "MAIL.KVD-journal",
// "MAIL.KVD.copy"): an export must not overwrite them.
bool isProgramDataFile(const std::string& path);

// "Error #90 - No space left on device": the file error of the last operation.
std::string fileErrorMessage();

// ---- Writer ----
// With an empty name the save dialog "Export File" asks for one (cancelled: 0), and again
// after one of the program's data files. The file is created (an existing one emptied)
// and held; 1 when it is ready.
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
// The bytes the line took in the file (with the lines of blanks passed over before it),
// or 0 at the end of the file.
int64_t NextCsvLine();
// 0 no more fields (CsvLine keeps its text), 1 a quoted field, 2 an unquoted one.
int NextCsvField();
// The characters of the field just split that reading turned into blanks (none when
// the line had no more fields).
std::span<const CsvChange> CsvFieldChanges();
// A field of a formatted kind becomes its stored value as text, once per field.
void DeformatCsvField(std::string_view picture);
void RewindCsvFile(bool readAhead);
void CloseCsvInput();

// ---- The picture window ----
// "Enter Picture...": the edited picture, or blank when the user cancelled.
std::string EnterPicture(const std::string& picture);

}  // namespace shell
