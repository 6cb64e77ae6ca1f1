/*
 * Places bands on pages, writes each finished page to a file and queues the file's name. A run
 * goes open, print for each record, finish, close. Detail bands and group headers and footers all
 * pass through flow, which starts and ends pages as it needs. print compares the group values
 * before it touches any sum, so the footers of ended groups still show their own totals.
 */
#include "runtime/report/report.h"

#include <algorithm>

#include "runtime/report/printing.h"

namespace rt::report {
namespace {

bool isTotal(const ControlDef& c) { return c.kind == ControlKind::Sum; }
bool showsValue(const ControlDef& c) {
  return !c.use.empty() && c.kind != ControlKind::Sum;
}

void addSums(const BandDef& band, const ValueSource& values, std::map<std::string, Decimal>& sums) {
  for (const auto& c : band.controls)
    if (isTotal(c)) sums[c.use] += Decimal::read(values ? values(c.use) : std::string());
}

}  // namespace

Report::Report(std::shared_ptr<const ReportDef> def, ValueSource values)
    : def_(std::move(def)), values_(std::move(values)) {
  if (!def_) throw ReportError("a report needs its definition");
  groups_.resize(def_->groups.size());
}

Report::~Report() { close(); }

void Report::open(PageQueue& queue) {
  if (open_) throw ReportError("the report is already open");
  queue_ = &queue;
  folder_ = std::make_unique<PageFolder>();
  open_ = true;
  pageNumber_ = 0;
  groupsStarted_ = false;
  groups_.assign(def_->groups.size(), GroupState{});
  reportSums_.clear();
}

void Report::open() { open(ownQueue_); }

// Points into this report and the caller's maps, so it serves only the layout call at hand.
BandContext Report::context(const std::map<std::string, Decimal>* sums,
                            const std::map<std::string, std::string>* remembered) const {
  BandContext ctx;
  ctx.values = &values_;
  ctx.reportFont = &def_->font;
  ctx.pageNumber = pageNumber_;
  ctx.paperWidth = def_->paper.width;
  ctx.sums = sums;
  ctx.overrides = &overrides_;
  ctx.remembered = remembered;
  return ctx;
}

// Placed from the paper's corner rather than the area, and without touching the row state, so
// these bands take no room in the flow.
void Report::drawPageBand(const BandDef& band, const std::map<std::string, std::string>* remembered) {
  if (band.empty()) return;
  const Box paper{0, 0, page_->width, page_->height};
  layoutBand(band, band.at.x, band.at.y, paper, context(&reportSums_, remembered), *page_, painted_);
}

void Report::startPage() {
  page_.emplace();
  painted_.clear();
  page_->width = def_->paper.width;
  page_->height = def_->paper.height;
  ++pageNumber_;
  bandsOnPage_ = 0;
  rowTop_ = rowHeight_ = rowRight_ = 0;
  drawPageBand(def_->form, nullptr);
  drawPageBand(def_->header, nullptr);
}

// The footer is drawn before the page is written, and the file is written before its name is
// queued. Without an open page nothing happens.
void Report::endPage() {
  if (!open_ || !page_) return;
  drawPageBand(def_->footer, &footerValues_);
  const std::string name = folder_->pageName(pageNumber_);
  writePageFile(*page_, name);
  queue_->add(name);
  page_.reset();
}

// The maximum is applied last and wins: a height of 300 with minimum 500 and maximum 400 gives
// 400.
int Report::heightOf(const BandDef& band) const {
  int h = band.at.h;
  if (auto it = minHeight_.find(band.name); it != minHeight_.end()) h = std::max(h, it->second);
  if (auto it = maxHeight_.find(band.name); it != maxHeight_.end()) h = std::min(h, it->second);
  return std::max(0, h);
}

void Report::remember(const BandDef& band, std::map<std::string, std::string>& into) const {
  for (const auto& c : band.controls)
    if (showsValue(c)) into[c.use] = values_ ? values_(c.use) : std::string();
}

void Report::flow(const BandDef& band, const std::map<std::string, Decimal>* sums,
                  const std::map<std::string, std::string>* remembered) {
  if (!page_) startPage();
  const Rect& area = def_->area;
  const int w = band.at.w > 0 ? band.at.w : area.w;
  const int h = heightOf(band);
  // In an area 8000 wide, three bands of 2600 share a row (7800); a fourth would reach 10400 and
  // goes below.
  const bool sameRow = bandsOnPage_ > 0 && rowRight_ + w <= area.w;
  int x = sameRow ? rowRight_ : 0;
  int y = sameRow ? rowTop_ : (bandsOnPage_ > 0 ? rowTop_ + rowHeight_ : 0);
  bool newRow = !sameRow;
  // A band beside others is tested from the row's top, so a taller one can move to the new page
  // alone.
  if (y + h > area.h && bandsOnPage_ > 0) {
    endPage();
    startPage();
    x = y = 0;
    newRow = true;
  }
  if (newRow) {
    rowTop_ = y;
    rowHeight_ = h;
  } else {
    rowHeight_ = std::max(rowHeight_, h);
  }
  rowRight_ = x + w;
  ++bandsOnPage_;
  const Box paper{0, 0, page_->width, page_->height};
  // Taken after any page change, so that the band gets the number of the page it lands on.
  BandContext ctx = context(sums, remembered);
  // The band's place in the flow; one without a height of its own ends at the paper's edge.
  ctx.cell = Box{area.x + x, area.y + y, w, h > 0 ? h : page_->height};
  layoutBand(band, area.x + x + band.at.x, area.y + y + band.at.y, paper, ctx, *page_, painted_);
  // Done once the band is placed: a page ended above still gets the footer values of the band
  // before.
  remember(def_->footer, footerValues_);
}

void Report::groupFooters(size_t from) {
  // Innermost group first, down to and including `from`.
  for (size_t j = def_->groups.size(); j-- > from;) {
    const BandDef& footer = def_->groups[j].footer;
    if (!footer.empty() || footer.at.h > 0) flow(footer, &groups_[j].sums, &groups_[j].remembered);
  }
}

void Report::print(const std::string& detail) {
  if (!open_) throw ReportError("the report is not open");
  const BandDef* band = def_->detail(detail);
  if (!band) throw ReportError("the report has no detail band \"" + detail + "\"");
  const size_t n = def_->groups.size();
  size_t breakAt = n;
  std::vector<std::string> now(n);
  for (size_t j = 0; j < n; ++j) now[j] = values_ ? values_(def_->groups[j].by) : std::string();
  if (!groupsStarted_) {
    breakAt = 0;
  } else {
    // The outermost change breaks every level inside it: with groups by region and city, a new
    // region restarts city even when the city's value is the same.
    for (size_t j = 0; j < n && breakAt == n; ++j)
      if (now[j] != groups_[j].last) breakAt = j;
  }
  if (breakAt < n) {
    if (groupsStarted_) groupFooters(breakAt);
    for (size_t j = breakAt; j < n; ++j) {
      groups_[j] = GroupState{now[j], {}, {}};
      const BandDef& header = def_->groups[j].header;
      if (!header.empty() || header.at.h > 0) flow(header, &reportSums_, nullptr);
    }
  }
  groupsStarted_ = true;
  for (size_t j = 0; j < n; ++j) {
    // Added after the break is handled, so that this record counts in the group it opens, not the
    // one just ended.
    addSums(def_->groups[j].footer, values_, groups_[j].sums);
    remember(def_->groups[j].footer, groups_[j].remembered);
  }
  for (const BandDef* b : {&def_->header, &def_->footer, &def_->form}) addSums(*b, values_, reportSums_);
  flow(*band, &reportSums_, nullptr);
}

void Report::finish() {
  if (!open_) return;
  if (groupsStarted_) groupFooters(0);
  // The report stays open: a later print starts every group afresh, and a second finish prints no
  // footers again.
  groupsStarted_ = false;
  endPage();
}

bool Report::close() {
  if (!open_) return true;
  open_ = false;
  // A page not yet ended is dropped; only queued pages can print.
  page_.reset();
  bool ok = true;
  if (printOnClose_ && !queue_->empty())
    ok = printPages(queue_->entries(), title_.empty() ? def_->label : title_, printer_);
  // The pages are files in this folder, so it is removed only after printPages has returned.
  if (folder_) folder_->remove();
  folder_.reset();
  queue_->clear();
  return ok;
}

void Report::setControlPosition(const std::string& equate, int x, int y) {
  overrides_[equate].x = x;
  overrides_[equate].y = y;
}

void Report::setControlSize(const std::string& equate, int width, int height) {
  overrides_[equate].width = width;
  overrides_[equate].height = height;
}

void Report::setControlHidden(const std::string& equate, bool hidden) { overrides_[equate].hidden = hidden; }

void Report::setMinimumHeight(const std::string& detail, int height) { minHeight_[detail] = height; }

void Report::setMaximumHeight(const std::string& detail, int height) { maxHeight_[detail] = height; }

}  // namespace rt::report
