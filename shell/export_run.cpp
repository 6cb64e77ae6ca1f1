#include "shell/export_run.h"

#include "runtime/file/file_error.h"
#include "runtime/file/view.h"
#include "runtime/value/record.h"
#include "runtime/window/procedure_state.h"
#include "shell/csv_file.h"
#include "shell/file_use.h"
#include "shell/progress_window.h"
#include "shell/tagging.h"
#include "shell/warnings.h"

namespace shell {
namespace {

constexpr int64_t kBatchBytes = 1000;
constexpr const char* kHeaderPicture = "@s50";

// What reading on found.
enum class Read { Record, End, Locked };

// One column of the line: the field or memo its entry names, and its picture.
struct ExportColumn {
  const rt::Field* field = nullptr;
  const rt::Memo* memo = nullptr;
  std::string picture;
};

class ExportJob {
 public:
  explicit ExportJob(const ExportRequest& r) : request_(r), file_(dataFile(*r.table->layout)), view_(file_) {
    for (const ExportEntry& e : r.columns)
      columns_.push_back({rt::findField(*r.table->layout, e.field), rt::findMemo(*r.table->layout, e.field), e.picture});
  }

  void run() {
    // Taken before any record is read; another station may add records meanwhile, and
    // an empty file gives 0, which the percentage takes as nothing done.
    total_ = file_.bytes();
    ProgressWindow p;
    progress_ = &p;
    p.setTitle("Exporting Records");
    p.showPercent(0);  // the bar at 0, and 0 counts as shown: it is redrawn once it changes
    p.setLower("0% Completed");
    p.setUpper("");
    file_.send("QUICKSCAN=on");
    p.run([this] { return opened(); }, [this] { return batch(); });
    progress_ = nullptr;
  }

  void finish() { file_.send("QUICKSCAN=off"); }

 private:
  bool opened() {
    file_.setFileOrder();
    view_.setFileOrder();
    view_.setFilter("");
    if (!view_.open()) ShowWarningNoText(36);
    view_.setToStart();
    return readOn() == Read::End;
  }

  // Writes the current record's line, then reads on, until a batch's worth of bytes was
  // read; true when the records ended or the user gave up writing.
  bool batch() {
    batchBytes_ = 0;
    if (!current_) {
      const Read r = readOn();
      if (r != Read::Record) return r == Read::End ? completed() : false;
    }
    while (batchBytes_ < kBatchBytes) {
      if (!writeCurrent()) return completed();
      const Read r = readOn();
      if (r != Read::Record) return r == Read::End ? completed() : false;
    }
    return false;
  }

  bool completed() {
    progress_->setLower("Process Completed");
    return true;
  }

  // The next record into the buffer. While another station keeps the file from being
  // read beyond the wait, the window says so and the next batch reads again.
  Read readOn() {
    const Read r = readNext();
    current_ = r == Read::Record;
    progress_->showWaiting(r == Read::Locked);
    return r;
  }

  bool writeCurrent() {
    const rt::Record& r = file_.rec;
    StartCsvLine();
    for (const ExportColumn& c : columns_) {
      if (c.field) AddCsvField(r, *c.field, c.picture);
      else AddCsvField(c.memo ? r.memo(*c.memo) : std::string(), c.picture);
    }
    return WriteCsvLine() == 1;
  }

  // The next record that passes the filter into the buffer.
  Read readNext() {
    while (true) {
      if (!view_.next()) {
        if (rt::errorCode() == rt::kFileLocked) return Read::Locked;
        if (rt::errorCode() != rt::kRecordNotAvailable) ShowWarning(35, "", request_.table->fileText);
        return Read::End;
      }
      const int64_t size = request_.table->layout->recordSize;
      read_ += size;
      batchBytes_ += size;
      if (percent_ < 100) {
        percent_ = percentOf(read_, total_);
        progress_->showPercent(percent_);
      }
      if (!request_.taggedOnly || IsTagged(request_.table->tagTable, file_.pointer())) return Read::Record;
    }
  }

  const ExportRequest& request_;
  rt::DataFile& file_;
  rt::View view_;
  std::vector<ExportColumn> columns_;
  ProgressWindow* progress_ = nullptr;
  int64_t total_ = 0, read_ = 0, batchBytes_ = 0;
  int percent_ = 0;
  bool current_ = false;
};

}  // namespace

int32_t runExport(const ExportRequest& request) {
  if (!CreateCsvFile(request.fileName)) return rt::ResponseCancelled;
  if (request.header) {
    StartCsvLine();
    for (const ExportEntry& e : request.columns) AddCsvField(e.field, kHeaderPicture, true);
    if (!WriteCsvLine()) {
      CloseCsvOutput();
      return rt::ResponseCancelled;
    }
  }
  ExportJob job(request);
  job.run();
  CloseCsvOutput();
  job.finish();
  // Also after Cancel: the progress window has run, and the lines written so far stay.
  return rt::ResponseCompleted;
}

}  // namespace shell
