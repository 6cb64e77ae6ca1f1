#include "shell/import_run.h"

#include <algorithm>

#include "runtime/file/file_error.h"
#include "runtime/value/decimal.h"
#include "runtime/value/picture.h"
#include "runtime/value/record.h"
#include "runtime/value/text.h"
#include "runtime/window/program.h"
#include "shell/csv_file.h"
#include "shell/date_picker_month.h"
#include "shell/file_use.h"
#include "shell/progress_window.h"
#include "shell/shared_batches.h"

namespace shell {
namespace {

constexpr int kLinesPerBatch = 25;

struct Target {
  const rt::Field* field = nullptr;
  const rt::Memo* memo = nullptr;
  size_t changes = 0;  // its entry in ImportOutcome::changes
};

struct ColumnTargets {
  std::string picture;
  std::vector<Target> targets;
};

class ImportJob {
 public:
  explicit ImportJob(const ImportRequest& r) : request_(r), file_(dataFile(*r.table->layout)) {
    const rt::Layout& layout = *r.table->layout;
    // The targets' entries follow the order of the targets list.
    for (const char* name : r.table->targets)
      for (const ImportColumn& c : r.columns)
        if (std::find(c.targets.begin(), c.targets.end(), name) != c.targets.end()) {
          outcome_.changes.push_back({name});
          break;
        }
    for (const ImportColumn& c : r.columns) {
      ColumnTargets col{c.picture, {}};
      for (const std::string& name : c.targets) {
        auto at = std::find_if(outcome_.changes.begin(), outcome_.changes.end(),
                               [&](const TargetChanges& t) { return t.target == name; });
        if (at == outcome_.changes.end()) at = outcome_.changes.insert(at, {name});
        col.targets.push_back({rt::findField(layout, name), rt::findMemo(layout, name),
                               static_cast<size_t>(at - outcome_.changes.begin())});
      }
      columns_.push_back(std::move(col));
    }
  }

  ImportOutcome run() {
    ProgressWindow p;
    SharedBatches shared(file_, p);
    progress_ = &p;
    shared_ = &shared;
    p.setTitle("Importing Records");
    p.showPercent(0);  // the bar at 0, and 0 counts as shown: it is redrawn once it changes
    p.setLower("0% Completed");
    p.setUpper("");
    p.run([this] { return opened(); }, [this] { return batch(); });
    commit();  // what a Cancel left open
    outcome_.longestHold = shared.longestHold();
    outcome_.longestWork = shared.longestWork();
    outcome_.transactions = shared.commits();
    outcome_.linesSkipped = CsvLinesSkipped;
    outcome_.quoteLinesSkipped = CsvQuoteLinesSkipped;
    progress_ = nullptr;
    shared_ = nullptr;
    std::erase_if(outcome_.changes, [](const TargetChanges& t) { return t.cut + t.notNumbers + t.missing + t.noDate == 0; });
    return outcome_;
  }

 private:
  bool opened() {
    RewindCsvFile(true);
    if (request_.stripHeader) readLine();
    return !readLine();
  }

  // Batches of 25 lines while they keep within one shared transaction's time.
  bool batch() {
    const bool began = shared_->begin();
    progress_->showWaiting(!began);
    if (!began) return false;
    bool more;
    do more = addBatch();
    while (more && shared_->more());
    if (outcome_.failed) return done();
    if (!commit()) {
      stopWith(fileErrorMessage());
      return done();
    }
    return more ? false : done();
  }

  // Commits what is open; false when the commit failed and its lines are not in the file.
  bool commit() {
    const bool ok = shared_->commit();
    if (ok) outcome_.added += pending_;
    pending_ = 0;
    return ok;
  }

  // Up to 25 lines, fewer once the shared transaction has run its 20 ms: with a large
  // file a line's keys can take long to update, and the rest of the batch would hold the
  // file longer still. False at the end of the file or when a line could not be added.
  bool addBatch() {
    for (int lines = 0; lines < kLinesPerBatch && !shared_->due(); ++lines) {
      putLine();
      if (!file_.add()) {
        // The lines before it are committed before the message waits for the user.
        const std::string why = fileErrorMessage();
        commit();
        stopWith(why);
        return false;
      }
      ++pending_;
      if (!readLine()) return false;
    }
    return true;
  }

  // A record that cannot be added (a full disk, a duplicate id): its error code, with the
  // question-mark icon of every message that reports one.
  void stopWith(const std::string& why) {
    outcome_.failed = true;
    rt::message(why, request_.table->addFailed, rt::MessageIcon::Question, rt::button::Ok);
  }

  bool done() {
    progress_->setLower("Process Completed");
    return true;
  }

  bool readLine() {
    const int64_t bytes = NextCsvLine();
    // At the end every byte was read, the blank lines passed over after the last included.
    read_ = bytes == 0 ? request_.fileSize : read_ + bytes;
    if (CsvLineCut && bytes > 0) ++outcome_.linesCut;
    if (percent_ < 100) {
      percent_ = percentOf(read_, request_.fileSize);
      progress_->showPercent(percent_);
    }
    return bytes > 0;
  }

  void putLine() {
    rt::Record& r = file_.rec;
    r.clear();
    for (const ColumnTargets& c : columns_) {
      if (NextCsvField() == 0) return;
      if (c.targets.empty()) continue;
      for (const CsvChange& change : CsvFieldChanges())
        (change.noCharacter ? outcome_.noCharacter : outcome_.controls).add(change.line);
      const bool cut = CsvFieldCut;
      // A date that is none deformats to 0 like a blank one: only the text tells them apart.
      const bool unreadable = !rt::isBlank(CsvLine) && csvKindOf(c.picture) == CsvKind::Formatted &&
                              rt::deformatToText(rt::clip(c.picture), CsvLine) == "0";
      for (const Target& t : c.targets) {
        DeformatCsvField(c.picture);
        put(r, t, CsvLine, cut, unreadable);
      }
    }
  }

  // The value into its target, counting what the target could not take as it was.
  void put(rt::Record& r, const Target& t, const std::string& value, bool cut, bool unreadable) {
    TargetChanges& changes = outcome_.changes[t.changes];
    if (t.field && t.field->type != rt::FieldType::String) {
      if (unreadable || (!rt::isBlank(value) && !rt::Decimal::isNumeric(value))) ++changes.notNumbers;
      if (!r.setText(*t.field, value)) ++outcome_.refused;
      else if (t.field->date && r.getInt(*t.field) != 0 && !onCalendar(static_cast<rt::DayNumber>(r.getInt(*t.field)))) {
        // No picture could show such a date, and no list could sort it among the others.
        r.setInt(*t.field, 0);
        ++changes.noDate;
      }
      return;
    }
    changes.missing += std::count(value.begin(), value.end(), kCsvMissing);
    if (t.memo) {
      std::string text = value;
      std::replace(text.begin(), text.end(), kCsvMissing, '?');
      changes.cut += cut || rt::clip(text).size() > t.memo->maxLength;
      r.setMemo(*t.memo, text);
    } else if (t.field) {
      const std::string text = csvOneLine(value);
      changes.cut += cut || rt::clip(text).size() > t.field->size;
      r.setText(*t.field, text);
    }
  }

  const ImportRequest& request_;
  rt::DataFile& file_;
  std::vector<ColumnTargets> columns_;
  ProgressWindow* progress_ = nullptr;
  SharedBatches* shared_ = nullptr;
  ImportOutcome outcome_;
  int64_t read_ = 0, pending_ = 0;
  int percent_ = 0;
};

// "3 values were ...: MAI:EMail1 2, MAI:City 1." for the targets whose count is not 0.
std::string countLine(const std::vector<TargetChanges>& changes, int64_t TargetChanges::*count, const char* one,
                      const char* many) {
  int64_t total = 0;
  std::string fields;
  for (const TargetChanges& t : changes) {
    if (t.*count == 0) continue;
    total += t.*count;
    fields += (fields.empty() ? ": " : ", ") + t.target + " " + std::to_string(t.*count);
  }
  if (total == 0) return "";
  return std::to_string(total) + " " + (total == 1 ? one : many) + fields + ".\n";
}

// " line 3" or " lines 3, 9, ...": the first numbers only of many.
std::string lineNumbers(const std::vector<int64_t>& lines) {
  constexpr size_t kNamed = LineCounts::kLinesNamed;
  std::string numbers = lines.size() == 1 ? " line" : " lines";
  for (size_t i = 0; i < lines.size() && i < kNamed; ++i) numbers += (i ? ", " : " ") + std::to_string(lines[i]);
  if (lines.size() > kNamed) numbers += ", ...";
  return numbers;
}

// "2 lines held nothing but control characters and were skipped: lines 3, 9.\n"
std::string skippedText(const std::vector<int64_t>& lines, const char* held) {
  if (lines.empty()) return "";
  const bool one = lines.size() == 1;
  return std::to_string(lines.size()) + (one ? " line held " : " lines held ") + held + " and " +
         (one ? "was" : "were") + " skipped:" + lineNumbers(lines) + ".\n";
}

// "3 control characters became blanks: lines 2, 4.\n"
std::string blankedText(const LineCounts& counts, const char* one, const char* many) {
  if (counts.count == 0) return "";
  return std::to_string(counts.count) + " " + (counts.count == 1 ? one : many) + ":" + lineNumbers(counts.lines) +
         ".\n";
}

constexpr const char* kChangedCaption = "Values Changed by the Import";
constexpr const char* kOnlyControls = "nothing but control characters";
constexpr const char* kOnlyAQuote = "nothing but a quote";

std::string changesText(const ImportOutcome& o) {
  std::string text = countLine(o.changes, &TargetChanges::cut, "value was longer than its field and was cut",
                               "values were longer than their fields and were cut");
  text += countLine(o.changes, &TargetChanges::notNumbers, "text was read as a number but was not one",
                    "texts were read as numbers but were not numbers");
  text += countLine(o.changes, &TargetChanges::missing, "character cannot be stored and became \"?\"",
                    "characters cannot be stored and became \"?\"");
  text += countLine(o.changes, &TargetChanges::noDate,
                    "day number was not a date from 1 January 1801 to 31 December 9999 and was stored as no date",
                    "day numbers were not dates from 1 January 1801 to 31 December 9999 and were stored as no date");
  if (o.linesCut > 0)
    text += std::to_string(o.linesCut) + (o.linesCut == 1 ? " line was" : " lines were") + " longer than " +
            std::to_string(kCsvLineLimit) + (o.linesCut == 1 ? " characters and was cut.\n" : " characters and were cut.\n");
  text += blankedText(o.controls, "control character became a blank", "control characters became blanks");
  text += blankedText(o.noCharacter, "byte stood for no character and became a blank",
                      "bytes stood for no character and became blanks");
  text += skippedText(o.linesSkipped, kOnlyControls);
  text += skippedText(o.quoteLinesSkipped, kOnlyAQuote);
  if (!text.empty()) text.pop_back();
  return text;
}

}  // namespace

ImportOutcome runImport(const ImportRequest& request) {
  ImportOutcome outcome = ImportJob(request).run();
  if (outcome.refused > 0)
    rt::message(outcome.refused == 1
                    ? std::string("1 number was too large for its field and was left at 0.")
                    : std::to_string(outcome.refused) + " numbers were too large for their fields and were left at 0.",
                "Numbers Too Large", rt::MessageIcon::Exclamation, rt::button::Ok);
  if (const std::string text = changesText(outcome); !text.empty())
    rt::message(text, kChangedCaption, rt::MessageIcon::Exclamation, rt::button::Ok);
  return outcome;
}

void tellLinesSkipped() {
  std::string text = skippedText(CsvLinesSkipped, kOnlyControls) + skippedText(CsvQuoteLinesSkipped, kOnlyAQuote);
  if (text.empty()) return;
  text.pop_back();
  rt::message(text, kChangedCaption, rt::MessageIcon::Exclamation, rt::button::Ok);
}

}  // namespace shell
