// A report run: the procedure prints bands by name; the report flows them through its
// area, breaks groups, starts and ends pages, and files every finished page in the page
// queue. Closing prints what is left in the queue when print-on-close is set, discards
// it otherwise, and removes the report's page folder either way.
//
// Flow rules:
//  - a page starts when a band is printed and no page is open: the form band first (it
//    lies behind everything), then the page header, so that the header shows the
//    values of the record whose band starts the page;
//  - a band goes right of the previous one while it fits in the area's width, else at
//    the left edge below the row; a row ending exactly at the area's bottom still fits;
//  - a band that does not fit in the height left starts a new page, except on a page
//    that holds no band yet: there it is placed anyway and cut at the paper's edge;
//  - a band's own offset moves its content, not the flow;
//  - a group footer shows the values of the last detail band of its group, and its sum
//    fields the exact totals over the group's detail bands; the page footer shows the
//    values of the page's last band.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/report/definition.h"
#include "runtime/report/layout.h"
#include "runtime/report/page.h"
#include "runtime/report/page_queue.h"

namespace rt::report {

class ReportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Report {
 public:
  explicit Report(std::shared_ptr<const ReportDef> def, ValueSource values = {});
  ~Report();
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  const ReportDef& definition() const { return *def_; }
  void setValues(ValueSource values) { values_ = std::move(values); }

  // Starts the run; pages go into `queue` (which must outlive the report's close), or
  // into the report's own queue.
  void open(PageQueue& queue);
  void open();
  bool isOpen() const { return open_; }

  // Prints the detail band of that name for the current values. Throws ReportError for
  // an unknown band or a report that is not open.
  void print(const std::string& detail = "detail");
  // Ends the page being filled (the next band starts a new one).
  void endPage();
  // Ends the run's last page: prints the footers of the open groups with their totals,
  // then ends the page.
  void finish();

  // The name its print jobs carry (the structure's label when none is given).
  void setTitle(std::string title) { title_ = std::move(title); }
  // The printer its pages go to: the one the user was shown for it. Empty: the chosen
  // printer, else the default one, at the moment it prints.
  void setPrinter(std::string printer) { printer_ = std::move(printer); }
  void setPrintOnClose(bool on) { printOnClose_ = on; }
  bool printOnClose() const { return printOnClose_; }
  // Prints the pages left in the queue when print-on-close is set (false when printing
  // failed), discards them otherwise; then removes the page folder and empties the queue.
  bool close();

  // Changes made while printing: a control's place in its band (one definition serving
  // two reports), size (an image sized per record) or visibility, and a detail band's
  // least and greatest height.
  void setControlPosition(const std::string& equate, int x, int y);
  void setControlSize(const std::string& equate, int width, int height);
  void setControlHidden(const std::string& equate, bool hidden);
  void setMinimumHeight(const std::string& detail, int height);
  void setMaximumHeight(const std::string& detail, int height);

  const PageQueue& queue() const { return *queue_; }
  int pageCount() const { return pageNumber_; }
  // The report's page folder ("" before open and after close).
  std::string folder() const { return folder_ ? folder_->path() : std::string(); }

 private:
  struct GroupState {
    std::string last;
    std::map<std::string, Decimal> sums;
    std::map<std::string, std::string> remembered;
  };

  void startPage();
  void flow(const BandDef& band, const std::map<std::string, Decimal>* sums,
            const std::map<std::string, std::string>* remembered);
  int heightOf(const BandDef& band) const;
  void drawPageBand(const BandDef& band, const std::map<std::string, std::string>* remembered);
  void remember(const BandDef& band, std::map<std::string, std::string>& into) const;
  void groupFooters(size_t from);
  BandContext context(const std::map<std::string, Decimal>* sums,
                      const std::map<std::string, std::string>* remembered) const;

  std::shared_ptr<const ReportDef> def_;
  ValueSource values_;
  PageQueue ownQueue_;
  PageQueue* queue_ = &ownQueue_;
  std::unique_ptr<PageFolder> folder_;
  bool open_ = false;
  bool printOnClose_ = false;
  std::string title_;
  std::string printer_;

  std::optional<Page> page_;
  PaintedCells painted_;  // where page_ has been painted
  int pageNumber_ = 0;
  int bandsOnPage_ = 0;
  int rowTop_ = 0, rowHeight_ = 0, rowRight_ = 0;

  bool groupsStarted_ = false;
  std::vector<GroupState> groups_;
  std::map<std::string, Decimal> reportSums_;
  std::map<std::string, std::string> footerValues_;

  std::map<std::string, ControlOverride> overrides_;
  std::map<std::string, int> minHeight_, maxHeight_;
};

}  // namespace rt::report
