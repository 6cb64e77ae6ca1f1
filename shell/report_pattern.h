// The report pattern every report of the program follows: ask where the pages go, open
// the files, scan the main file through an ordered, filtered view behind the progress
// window, a batch of records at a time, print a band per accepted record into
// the page queue, then show the pages in the preview or send them to the printer, and
// close. A report that marks its records printed does so as each page is made (claim(),
// or a batch of records at a time in one transaction: claimBatch()),
// leaves off a record another station marked first and says how many it left off; when
// its pages then cannot be printed, the message says how many it marked and where they
// are printed again. A report supplies its parameters and overrides the hooks it needs:
//
//   class UnprintedInvoices : public shell::ReportPattern {
//    public:
//     UnprintedInvoices() : ReportPattern({.procedure = "vorna$VORNA050", .files = {&rec::ORDERS},
//                                          .main = &rec::ORDERS, .order = &rec::ORD_KEYFIRSTNAME,
//                                          .filter = "Ord:Printed = ' '", .total = ReportTotal::Fixed,
//                                          .fixedTotal = 500}) {}
//    protected:
//     void prepare() override { ... recompute the tax ... }
//     shell::Claim claim() override { ... mark printed as stored, or Theirs ... }
//   };
//   void VORNA050() { UnprintedInvoices().run(); }
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/file/data_file.h"
#include "runtime/file/expression.h"
#include "runtime/report/report.h"
#include "shell/progress_window.h"

namespace shell {

using ReportTotal = BatchTotal;

enum class ReportPreview { Full, Plain };

// A sentence as it reads of one record and of more.
struct OneOrMore {
  std::string one, more;
  const std::string& of(int64_t n) const { return n == 1 ? one : more; }
};

// For a report that marks each record printed as its page is made (checks, invoices): what
// its messages call the records, and where a user prints them again once marked.
struct PrintMarks {
  std::string records;  // "checks": blank for a report that marks nothing
  std::string markedAs = "marked printed";
  std::string caption;  // of the message naming those another station printed
  OneOrMore again;      // where they are printed again
};

struct ReportParams {
  std::string procedure;               // "vorna$VORNA050": where the stored definitions are
  std::string label = "P1$REPORT";
  // The report structure itself, in place of the stored one.
  std::shared_ptr<const rt::report::ReportDef> definition;
  std::vector<const rt::Layout*> files;  // opened in this order through the use counters
  const rt::Layout* main = nullptr;      // the file the view scans
  const rt::Key* order = nullptr;        // nullptr: the file's own order
  std::string filter;                    // the view's filter expression; blank: none
  ReportTotal total = ReportTotal::Records;
  int64_t fixedTotal = 100;
  int perEvent = 25;                     // records printed per batch at most (then, back to back,
                                         // batches follow for up to 20 ms)
  // The acceptance test of the default accept(): tagged in this table (0: every record);
  // with `allWhenUntagged`, every record when the table holds no tag.
  int16_t tagTable = 0;
  bool allWhenUntagged = false;
  // With an optional key as the order: the records the key leaves out are read too, first,
  // where the key's order would put them (blank and zero sort lowest). Over a few tagged
  // records, those the key holds are read ahead, all at once, and printed from what was read.
  bool withLeftOut = false;
  // Without the destination window the pages always go to the preview, and the plain
  // preview is shown over the progress window, which stays open behind it.
  bool askDestination = true;
  ReportPreview preview = ReportPreview::Full;
  std::string title = "Generating Report";  // the progress window's
  PrintMarks marks;
};

// How a run ended, for reports that act on it.
struct ReportOutcome {
  bool completed = false;  // the records ran out (or a read error ended them)
  uint8_t destination = 0; // 1 view, 2 print, 3 cancelled
  bool printed = false;    // pages were sent to the printer
  bool printFailed = false;
  int pages = 0;           // pages the report produced
};

// What claim() found of the record about to print.
enum class Claim {
  Unmarked,  // printed without a mark (the report marks nothing, or the mark failed)
  Marked,    // marked printed by this run, now
  Theirs,    // another station marked it since it was read: left off the pages
  Refused,   // left off the pages: its mark could not be written, or it is gone from the file
};

// A record of a batch that claimBatch() marks: its pointer and buffer as read, then the
// buffer it prints from and what the claim found.
struct Claimed {
  int32_t pointer = 0;
  rt::Record record;
  Claim claim = Claim::Unmarked;
};

class ReportPattern {
 public:
  explicit ReportPattern(ReportParams params);
  virtual ~ReportPattern();
  ReportPattern(const ReportPattern&) = delete;
  ReportPattern& operator=(const ReportPattern&) = delete;

  // The whole run; leaves 1 in ProcedureResponse when the records ran out, else 2.
  void run();

 protected:
  // ---- Hooks ----
  // Whether the record just read is printed (by default the tag test of the parameters,
  // against the tags as the run began).
  virtual bool accept();
  // Marks the accepted record printed, as stored now, before anything of it prints, so
  // that of two stations printing the same records at once only one prints each.
  virtual Claim claim() { return Claim::Unmarked; }
  // A report that marks a batch's records together (in one transaction, or each with
  // writeStored) answers true: the batch's records are then all read first, the file
  // reading ahead no more than the batch (a write drops what it read ahead), handed to
  // claimBatch() in place of claim(), and print afterwards, each from the buffer
  // claimBatch() left it (the file's current pointer is then not that record's).
  virtual bool claimsBatch() const { return false; }
  virtual void claimBatch(std::vector<Claimed>& batch) { (void)batch; }
  // Done to the accepted record before its band prints (fields computed from it).
  virtual void prepare() {}
  // Prints the record's band(s); by default the detail band "detail".
  virtual void printBands(rt::report::Report& report) { report.print(); }
  // Done after the band printed (mark the record printed and write it back).
  virtual void writeBack() {}
  // Once, after the report opened on the first record (band heights, say).
  virtual void reportOpened(rt::report::Report& report) { (void)report; }
  // Names the bands and the filter use that are not fields, memos or blobs of the files:
  // the report's locals and globals, in the form the report engine reads (numbers plain,
  // dates as day numbers). nullopt: look in the files.
  virtual std::optional<std::string> value(const std::string& name) {
    (void)name;
    return std::nullopt;
  }
  // Once the records have been read (all of them, or up to a Cancel), before the pages
  // are shown or printed; not when the destination was cancelled.
  virtual void scanEnded(bool completed) { (void)completed; }
  // At the very end, before the response is left.
  virtual void ended(const ReportOutcome& outcome) { (void)outcome; }

  // ---- For the report ----
  // A write-back: changes the main file's record at `pointer` as it is stored now (see
  // changeStoredRecord, shell/record_update.h), leaving it in the buffer. The writes of
  // one batch share a transaction, committed when the batch ends, so that a commit is paid
  // per batch rather than per record. False when the record could not be written: the
  // error is saved for the warning the report shows, and the writes before it are
  // committed first, so that the warning holds no other station up.
  bool writeStored(int32_t pointer, const std::function<bool(rt::Record&)>& change);

  const ReportParams& params() const { return params_; }
  rt::DataFile& mainFile();
  rt::report::Report& report() { return *report_; }
  int32_t request() const { return request_; }
  uint8_t destination() const { return destination_; }
  int64_t recordsRead() const { return read_; }

 private:
  bool opened();
  bool batch();
  bool recordByRecord();
  bool claimedTogether();
  void printClaimed(Claim claim);
  bool readNext();
  void countRead();
  void openView();
  void openLeftOut();
  std::vector<int32_t> leftOutPointers();
  rt::Expression::Resolver resolver();
  void finishRun(ReportOutcome& outcome);
  bool commitWrites();
  void printingFailed();
  void sayTheirs();
  std::string lookup(const std::string& name);

  ReportParams params_;
  std::unique_ptr<rt::report::Report> report_;
  rt::report::PageQueue queue_;
  struct Scan;
  std::unique_ptr<Scan> scan_;
  std::unordered_map<std::string, std::function<std::string()>> names_;
  int32_t request_ = 0, response_ = 2;
  uint8_t destination_ = 1;
  int64_t read_ = 0, total_ = 0, perRecord_ = 1;
  int64_t marked_ = 0, theirs_ = 0;
  std::string printer_;  // the printer the destination window showed
  int32_t readPointer_ = 0;  // of the record readNext() last returned
  bool untagged_ = false;
  // The tagged records' pointers in ascending order as the run began (tagTable set).
  std::shared_ptr<const std::vector<int32_t>> tagged_;
  bool fewTagged_ = false;  // the view reads the tagged records alone
  bool writing_ = false;  // the batch's write-backs share an open transaction
};

}  // namespace shell
