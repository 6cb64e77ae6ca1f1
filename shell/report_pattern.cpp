#include "shell/report_pattern.h"

#include <algorithm>
#include <chrono>
#include <iterator>

#include "runtime/file/file_error.h"
#include "runtime/file/key_codec.h"
#include "runtime/file/view.h"
#include "runtime/report/printing.h"
#include "runtime/window/definition.h"
#include "runtime/window/procedure_state.h"
#include "runtime/window/program.h"
#include "shell/definition_checks.h"
#include "shell/file_use.h"
#include "shell/preview.h"
#include "shell/progress_window.h"
#include "shell/record_update.h"
#include "shell/report_destination.h"
#include "shell/report_titles.h"
#include "shell/saved_error.h"
#include "shell/tagging.h"
#include "shell/warnings.h"

namespace shell {
namespace {

// "1 check", "25 checks": `records` is the plural.
std::string counted(int64_t n, const std::string& records) {
  const std::string noun = n == 1 && records.ends_with('s') ? records.substr(0, records.size() - 1) : records;
  return std::to_string(n) + " " + noun;
}

}  // namespace

// What lives from the opening of the files to the close step.
struct ReportPattern::Scan {
  explicit Scan(const ReportParams& p) : files(p.files), view(dataFile(*p.main)), leftOut(dataFile(*p.main)) {}
  ProcedureFiles files;
  rt::View view;
  rt::View leftOut;  // read before `view` while open: the records its key leaves out
  // The records `view` read at once, to print after the left-out ones, when `readAhead`.
  struct Kept {
    int32_t pointer = 0;
    bool accepted = false;
    rt::Record record;
  };
  std::vector<Kept> kept;
  size_t nextKept = 0;
  bool readAhead = false;
  ProgressWindow progress;
};

ReportPattern::ReportPattern(ReportParams params) : params_(std::move(params)) {}

ReportPattern::~ReportPattern() = default;

rt::DataFile& ReportPattern::mainFile() { return dataFile(*params_.main); }

// Tested against the tags as they stood when the run began, read once, rather than with a
// statement per record.
bool ReportPattern::accept() {
  if (params_.tagTable == 0 || untagged_) return true;
  return tagged_ && std::binary_search(tagged_->begin(), tagged_->end(), mainFile().pointer());
}

// A bound name: the report's own value, else a field, memo or blob of one of its files,
// found once and then read from that file's record for every band.
std::string ReportPattern::lookup(const std::string& name) {
  if (auto v = value(name)) return *v;
  auto it = names_.find(name);
  if (it == names_.end()) {
    std::function<std::string()> read = [] { return std::string(); };
    for (const rt::Layout* layout : params_.files) {
      const rt::Record& rec = dataFile(*layout).rec;
      if (const rt::Field* f = rt::findField(*layout, name)) {
        read = [&rec, f] { return rec.getText(*f); };
        break;
      }
      if (const rt::Memo* m = rt::findMemo(*layout, name)) {
        read = [&rec, m] { return rec.memo(*m); };
        break;
      }
      if (const rt::Blob* b = rt::findBlob(*layout, name)) {
        read = [&rec, b] { return rec.blob(*b); };
        break;
      }
    }
    it = names_.emplace(name, std::move(read)).first;
  }
  return it->second();
}

void ReportPattern::countRead() {
  read_ += perRecord_;
  scan_->progress.showPercent(percentOf(read_, total_));
}

// The next record the view returns that the report accepts; false when none is left.
// A read error other than the end of the records is shown and ends them.
bool ReportPattern::readNext() {
  while (true) {
    if (!scan_->leftOut.isOpen() && scan_->readAhead) {
      if (scan_->nextKept == scan_->kept.size()) return false;
      Scan::Kept& k = scan_->kept[scan_->nextKept++];
      countRead();
      if (!k.accepted) continue;
      mainFile().rec = std::move(k.record);
      readPointer_ = k.pointer;
      return true;
    }
    rt::View& view = scan_->leftOut.isOpen() ? scan_->leftOut : scan_->view;
    if (!view.next()) {
      if (&view == &scan_->leftOut && rt::errorCode() == rt::kRecordNotAvailable) {
        view.close();
        continue;
      }
      if (rt::errorCode() != rt::kRecordNotAvailable) ShowWarningWithText(35, labelWordOf(*params_.main));
      return false;
    }
    countRead();
    if (accept()) {
      readPointer_ = mainFile().pointer();
      return true;
    }
  }
}

// A filter that cannot be used is shown and left out: the report then prints every
// record in its order.
void ReportPattern::openView() {
  rt::View& view = scan_->view;
  if (params_.order) view.setKey(*params_.order);
  else view.setFileOrder();
  view.setFilter(params_.filter);
  view.setResolver(resolver());
  if (!view.open()) {
    ShowWarningNoText(36);
    view.setFilter("");
    view.open();
  }
  openLeftOut();
}

// The report's own values are names its filter may use.
rt::Expression::Resolver ReportPattern::resolver() {
  return [this](std::string_view name) -> std::optional<rt::Expression::Value> {
    if (auto v = value(std::string(name))) return rt::Expression::Value::ofText(*v);
    return std::nullopt;
  };
}

// The records the order's optional key leaves out, when the report asks for them: a view
// in file order over just their pointers. None: nothing to read first.
void ReportPattern::openLeftOut() {
  if (!params_.withLeftOut || !params_.order || !params_.order->optional) return;
  auto pointers = std::make_shared<const std::vector<int32_t>>(leftOutPointers());
  if (pointers->empty()) return;
  rt::View& view = scan_->leftOut;
  view.setFileOrder();
  view.setFilter(params_.filter);
  view.setResolver(resolver());
  view.restrictTo(std::move(pointers));
  const rt::Key& key = *params_.order;
  view.setRecordFilter([&key](const rt::Record& r) { return rt::keys::leavesOut(key, r.bytes()); });
  if (!view.open()) view.close();
}

// Finding the records the key leaves out in the whole file reads every record of it. Among
// a few tagged records, the view reads those the key holds first, all at once as it
// would, and keeps them: the others are the tagged records it did not find, each looked up
// by its pointer once, where asking the file which of them the key leaves out would look
// every tagged record up once more.
std::vector<int32_t> ReportPattern::leftOutPointers() {
  if (!fewTagged_) return mainFile().leftOutBy(*params_.order);
  rt::DataFile& file = mainFile();
  std::vector<int32_t> found;
  scan_->kept.reserve(tagged_->size());
  while (scan_->view.next()) {
    found.push_back(file.pointer());
    scan_->kept.push_back({file.pointer(), accept(), file.rec});
  }
  scan_->readAhead = true;
  if (rt::errorCode() != rt::kRecordNotAvailable) {
    ShowWarningWithText(35, labelWordOf(*params_.main));
    return {};
  }
  std::sort(found.begin(), found.end());
  std::vector<int32_t> left;
  std::set_difference(tagged_->begin(), tagged_->end(), found.begin(), found.end(), std::back_inserter(left));
  return left;
}

bool ReportPattern::opened() {
  openView();
  if (!readNext()) return true;  // nothing to print: the report never opens
  report_->open(queue_);
  reportOpened(*report_);
  return false;
}

// Batches back to back (the real clock) go on for up to 20 ms, as other batch work does,
// before the window looks for input again: that look costs more than a few records.
bool ReportPattern::batch() {
  constexpr auto kBatchTime = std::chrono::milliseconds(20);
  const auto until = std::chrono::steady_clock::now() + kBatchTime;
  bool last = false;
  do last = claimsBatch() ? claimedTogether() : recordByRecord();
  while (!last && scan_->progress.backToBack() && std::chrono::steady_clock::now() < until);
  if (!commitWrites()) ShowWarning(31, labelWordOf(*params_.main), "Put");
  if (last) response_ = rt::ResponseCompleted;
  return last;
}

// Each record claimed, then printed, before the next is read. True when none is left.
bool ReportPattern::recordByRecord() {
  bool last = false;
  for (int k = 0; k < params_.perEvent && !last; ++k) {
    printClaimed(claim());
    last = !readNext();
  }
  return last;
}

// The batch's records read first, marked together (one commit for the batch), then
// printed; the record read after them stays in the buffer for the next batch.
bool ReportPattern::claimedTogether() {
  rt::DataFile& file = mainFile();
  std::vector<Claimed> batch;
  bool last = false;
  for (int k = 0; k < params_.perEvent && !last; ++k) {
    batch.push_back({readPointer_, file.rec});
    last = !readNext();
  }
  const rt::Record next = file.rec;
  claimBatch(batch);
  for (const Claimed& c : batch) {
    file.rec = c.record;
    printClaimed(c.claim);
  }
  file.rec = next;
  return last;
}

void ReportPattern::printClaimed(Claim claim) {
  if (claim == Claim::Theirs) ++theirs_;
  if (claim == Claim::Theirs || claim == Claim::Refused) return;
  marked_ += claim == Claim::Marked;
  prepare();
  printBands(*report_);
  writeBack();
}

bool ReportPattern::writeStored(int32_t pointer, const std::function<bool(rt::Record&)>& change) {
  rt::DataFile& file = mainFile();
  // A file that cannot have a transaction now writes each record on its own.
  if (!writing_) writing_ = file.stream();
  if (changeStoredRecord(file, pointer, change)) return true;
  SaveFileError();
  commitWrites();
  return false;
}

// False when the batch's writes could not be committed (the error is saved).
bool ReportPattern::commitWrites() {
  if (!writing_) return true;
  writing_ = false;
  if (mainFile().flush()) return true;
  SaveFileError();
  return false;
}

// The end of a completed run: the last page, then the preview or the printer.
void ReportPattern::finishRun(ReportOutcome& outcome) {
  report_->finish();
  outcome.pages = report_->pageCount();
  // Every record read was left out (another station printed them): nothing to show.
  if (queue_.empty()) return;
  if (!params_.askDestination) {
    PreviewReportPlain(queue_);
    report_->setPrintOnClose(rt::ProcedureResponse == rt::ResponseCompleted);
  } else if (destination_ == DestinationView) {
    report_->setPrintOnClose(PreviewReport(queue_, 0, "") == rt::ResponseCompleted);
  } else {
    report_->setPrintOnClose(true);
  }
}

// Pages that did not reach the printer are said so, rather than lost without a word: in
// the printer's own words where it gave them (the print service is not asked again).
void ReportPattern::printingFailed() {
  const auto s = rt::report::printerSettings();
  const std::string printer = printer_.empty() ? s.printer : printer_;
  std::string text = rt::report::printNotice();
  if (text.empty() && s.toFile) text = "The report could not be written to the file " + s.fileName + ".";
  if (text.empty()) text = "The report could not be printed" + (printer.empty() ? std::string(".") : " on " + printer + ".");
  if (marked_ > 0) {
    // The marks stay: the pages were made, and a mark taken back could let another
    // station print the same record meanwhile.
    text += "\n\n" + counted(marked_, params_.marks.records) + (marked_ == 1 ? " was" : " were") + " " +
            params_.marks.markedAs + " as the pages were made. " + params_.marks.again.of(marked_);
  }
  rt::message(text, "Printing Error", rt::MessageIcon::Exclamation);
}

// The records another station marked first were left out, so each printed once.
void ReportPattern::sayTheirs() {
  if (theirs_ == 0) return;
  rt::message(counted(theirs_, params_.marks.records) + (theirs_ == 1 ? " was" : " were") +
                  " left out: another station printed " + (theirs_ == 1 ? "it" : "them") + " meanwhile.",
              params_.marks.caption, rt::MessageIcon::Information);
}

void ReportPattern::run() {
  request_ = rt::ProcedureRequest;
  rt::ProcedureRequest = 0;
  rt::ProcedureResponse = 0;
  response_ = rt::ResponseCancelled;
  // A definition that cannot be read, or has no band to print a record in, is said;
  // nothing is printed and the caller goes on.
  std::shared_ptr<const rt::report::ReportDef> def = params_.definition;
  if (!definitionsUsable([&] {
        if (!def) def = rt::report::findReportDefinition(rt::definitionFolder(), params_.procedure, params_.label);
        requiredBand(*def, params_.procedure, "detail");  // the band printBands() prints
      })) {
    rt::ProcedureResponse = rt::ResponseCancelled;
    return;
  }
  report_ = std::make_unique<rt::report::Report>(def, [this](const std::string& n) { return lookup(n); });
  report_->setTitle(reportTitle(params_.procedure));
  queue_.clear();
  ReportOutcome outcome;
  const DestinationChoice choice = params_.askDestination ? AskReportDestination() : DestinationChoice{};
  destination_ = choice.destination;
  printer_ = choice.printer;
  report_->setPrinter(printer_);
  outcome.destination = destination_;
  if (destination_ != DestinationCancel && definitionsUsable([&] { scan_ = std::make_unique<Scan>(params_); })) {
    scan_->files.open();
    rt::DataFile& main = mainFile();
    tagged_ = nullptr;
    fewTagged_ = untagged_ = false;
    std::shared_ptr<const std::vector<int32_t>> few;
    if (params_.tagTable != 0) {
      // Whether the table holds any tag is told by its first few, without counting them all.
      few = FewTaggedPointers(params_.tagTable);
      untagged_ = params_.allWhenUntagged && few && few->empty();
    }
    if (params_.tagTable != 0 && !untagged_) {
      // A few tags among many records: only the tagged records are read, and the
      // percentage counts over them.
      fewTagged_ = few != nullptr;
      scan_->view.restrictTo(few);
      tagged_ = few ? few : AllTaggedPointers(params_.tagTable);
    }
    if (fewTagged_ && params_.total == ReportTotal::Records) {
      total_ = static_cast<int64_t>(few->size());  // the file's records are not counted
      perRecord_ = 1;
    } else {
      const BatchCount count = batchCount(params_.total, main, params_.fixedTotal);
      total_ = count.total;
      perRecord_ = count.perRecord;
    }
    read_ = 0;
    ProgressWindow& progress = scan_->progress;
    progress.showPercent(0);
    progress.setLower("0% Completed");
    progress.setTitle(params_.title);
    progress.setUpper("");
    main.send("QUICKSCAN=on");
    // A batch's marks drop what the file read ahead: a report that reads its batch before
    // marking it reads ahead that batch and the record after it, and no more.
    if (claimsBatch()) main.readAhead(static_cast<size_t>(params_.perEvent) + 1);
    // The plain preview shows over the progress window, so it runs before the window closes.
    auto lastBatch = [&] {
      if (!batch()) return false;
      if (!params_.askDestination) finishRun(outcome);
      return true;
    };
    progress.run([&] { return opened(); }, lastBatch);
    main.send("QUICKSCAN=off");
    outcome.completed = response_ == rt::ResponseCompleted;
    scanEnded(outcome.completed);
    sayTheirs();
    if (outcome.completed && params_.askDestination) finishRun(outcome);
    outcome.printed = report_->printOnClose() && !queue_.empty();
  }
  outcome.printFailed = !report_->close();
  queue_.clear();
  if (outcome.printFailed) printingFailed();
  else if (outcome.printed && !rt::report::printNotice().empty())  // printed later: a stopped queue
    rt::message(rt::report::printNotice(), "Printing", rt::MessageIcon::Exclamation);
  if (scan_) {
    scan_->leftOut.close();
    scan_->view.close();
    scan_->files.close();
    scan_.reset();
  }
  ended(outcome);
  rt::ProcedureResponse = response_ != 0 ? response_ : rt::ResponseCancelled;
}

}  // namespace shell
