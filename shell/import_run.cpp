#include "shell/import_run.h"

#include "runtime/file/file_error.h"
#include "runtime/value/record.h"
#include "runtime/value/text.h"
#include "runtime/window/program.h"
#include "shell/csv_file.h"
#include "shell/file_use.h"
#include "shell/progress_window.h"

namespace shell {
namespace {

constexpr int kLinesPerBatch = 25;

struct Target {
  const rt::Field* field = nullptr;
  const rt::Memo* memo = nullptr;
};

struct Column {
  std::string picture;
  std::vector<Target> targets;
};

class ImportJob {
 public:
  explicit ImportJob(const ImportRequest& r) : request_(r), file_(dataFile(*r.table->layout)) {
    const rt::Layout& layout = *r.table->layout;
    for (const ImportColumn& c : r.columns) {
      Column col{c.picture, {}};
      for (const std::string& name : c.targets) col.targets.push_back({rt::findField(layout, name), rt::findMemo(layout, name)});
      columns_.push_back(std::move(col));
    }
  }

  ImportOutcome run() {
    ProgressWindow p;
    progress_ = &p;
    p.setTitle("Importing Records");
    p.showPercent(0);  // the bar at 0, and 0 counts as shown: it is redrawn once it changes
    p.setLower("0% Completed");
    p.setUpper("");
    p.run([this] { return opened(); }, [this] { return batch(); });
    progress_ = nullptr;
    return outcome_;
  }

 private:
  bool opened() {
    RewindCsvFile(true);
    if (request_.stripHeader) readLine();
    return !readLine();
  }

  bool batch() {
    // One transaction for the batch when the file can be had at once; otherwise each
    // add commits on its own.
    const bool streamed = file_.stream();
    bool more = true;
    for (int lines = 0; more && lines < kLinesPerBatch; ++lines) {
      putLine();
      if (!file_.add()) {
        failed(streamed);
        return done();
      }
      ++added_;
      more = readLine();
    }
    if (streamed && !file_.flush()) {
      added_ = 0;
      failed(false);
      return done();
    }
    outcome_.added += added_;
    added_ = 0;
    return more ? false : done();
  }

  // The batch's earlier lines are committed before the message waits for the user.
  void failed(bool streamed) {
    const int code = rt::errorCode();
    const std::string text = code == rt::kFileSystemError ? rt::fileErrorText() : rt::errorText();
    if (streamed && !file_.flush()) added_ = 0;
    outcome_.added += added_;
    added_ = 0;
    outcome_.failed = true;
    rt::message("Error #" + std::to_string(code) + " - " + std::string(rt::clip(text)), request_.table->addFailed,
                rt::MessageIcon::Question, rt::button::Ok);
  }

  bool done() {
    progress_->setLower("Process Completed");
    return true;
  }

  bool readLine() {
    const int64_t bytes = NextCsvLine();
    if (bytes == 0) return false;
    read_ += bytes;
    if (percent_ < 100) {
      percent_ = percentOf(read_, request_.fileSize);
      progress_->showPercent(percent_);
    }
    return true;
  }

  void putLine() {
    rt::Record& r = file_.rec;
    r.clear();
    for (const Column& c : columns_) {
      if (NextCsvField() == 0) return;
      for (const Target& t : c.targets) {
        DeformatCsvField(c.picture);
        if (t.field && !r.setText(*t.field, CsvLine)) ++outcome_.refused;
        else if (t.memo) r.setMemo(*t.memo, CsvLine);
      }
    }
  }

  const ImportRequest& request_;
  rt::DataFile& file_;
  std::vector<Column> columns_;
  ProgressWindow* progress_ = nullptr;
  ImportOutcome outcome_;
  int64_t read_ = 0, added_ = 0;
  int percent_ = 0;
};

}  // namespace

ImportOutcome runImport(const ImportRequest& request) {
  ImportOutcome outcome = ImportJob(request).run();
  if (outcome.refused > 0)
    rt::message(outcome.refused == 1
                    ? std::string("1 number was too large for its field and was left at 0.")
                    : std::to_string(outcome.refused) + " numbers were too large for their fields and were left at 0.",
                "Numbers Too Large", rt::MessageIcon::Exclamation, rt::button::Ok);
  return outcome;
}

}  // namespace shell
