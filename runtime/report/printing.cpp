#include "runtime/report/printing.h"

#include <algorithm>
#include <fstream>
#include <optional>

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "runtime/report/page.h"
#include "runtime/report/printing_service.h"
#include "runtime/report/render.h"

namespace rt::report {
namespace {

std::mutex gMutex;
PrinterSettings gSettings;
std::shared_ptr<PageSink> gSink;
thread_local std::string tNotice;

// The paper is named portrait-shaped and turned by the orientation: a landscape page
// given as drawn would be turned a second time.
QPageLayout layoutOf(const Box& page) {
  const QPageSize paper(QSizeF(std::min(page.w, page.h) / 1000.0, std::max(page.w, page.h) / 1000.0),
                        QPageSize::Inch, QString(), QPageSize::FuzzyMatch);
  return QPageLayout(paper, page.w > page.h ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

bool fail(std::string notice) {
  tNotice = std::move(notice);
  return false;
}

// The order pages reach the paper: collated copies repeat the whole run, uncollated ones
// repeat each page.
std::vector<size_t> sheetOrder(size_t pages, int copies, bool collate) {
  std::vector<size_t> order;
  for (int c = 0; c < (collate ? copies : 1); ++c)
    for (size_t p = 0; p < pages; ++p)
      for (int k = 0; k < (collate ? 1 : copies); ++k) order.push_back(p);
  return order;
}

// Writes the job's pages into a PDF file with the job's copies, from the paper's corner.
// Pages are read one at a time as they are drawn, so that a long run of pages with
// pictures is never held in memory whole; their heads are checked before the first is
// drawn. A PDF writer, unlike a printer device, asks the print service nothing.
bool writeJobPdf(const PrintJob& job, const std::string& path) {
  if (job.pages.empty()) return true;
  std::optional<Box> first;
  for (const auto& f : job.pages) {
    const std::optional<Box> size = pageFileSize(f);
    if (!size) return false;
    if (!first) first = size;
  }
  QPdfWriter pdf(QString::fromStdString(path));
  constexpr int kResolution = 1200;
  pdf.setResolution(kResolution);
  pdf.setTitle(QString::fromStdString(job.title));
  pdf.setCreator(QStringLiteral("Zandrel"));
  if (!pdf.setPageLayout(layoutOf(*first))) return false;
  const auto order = sheetOrder(job.pages.size(), std::clamp(job.settings.copies, 1, 15), job.settings.collate);
  QPainter painter;
  if (!painter.begin(&pdf)) return false;
  const double k = kResolution / 1000.0;
  Page page;
  size_t read = job.pages.size();  // the page held: none yet
  for (size_t i = 0; i < order.size(); ++i) {
    if (i > 0 && !pdf.newPage()) return false;
    if (order[i] != read) {
      try {
        page = readPageFile(job.pages[order[i]]);
      } catch (const PageFileError&) {
        painter.end();
        return false;
      }
      read = order[i];
    }
    painter.save();
    painter.scale(k, k);
    painter.setRenderHint(QPainter::Antialiasing, true);
    drawPage(painter, page);
    painter.restore();
  }
  return painter.end();
}

}  // namespace

PrinterSettings printerSettings() {
  std::lock_guard lock(gMutex);
  return gSettings;
}

void setPrinterSettings(const PrinterSettings& settings) {
  std::lock_guard lock(gMutex);
  gSettings = settings;
  gSettings.copies = std::clamp(gSettings.copies, 1, 15);
}

std::string printNotice() { return tNotice; }

bool PrinterSink::print(const PrintJob& job) {
  tNotice.clear();
  if (job.settings.toFile) {
    const std::string& file = job.settings.fileName;
    if (file.empty()) return fail("The report could not be written to a file: no file was named.");
    if (!writeJobPdf(job, file)) return fail("The report could not be written to the file " + file + ".");
    return true;
  }
  if (job.pages.empty()) return true;
  const std::optional<Box> first = pageFileSize(job.pages.front());
  const QTemporaryDir dir;
  const std::string pdf = dir.filePath("job.pdf").toStdString();
  PrintJob once = job;
  once.settings.copies = 1;  // the service makes the copies
  const std::string on = job.settings.printer.empty() ? std::string() : " on " + job.settings.printer;
  if (!first || !dir.isValid() || !writeJobPdf(once, pdf))
    return fail("The report could not be printed" + on + ": its pages could not be read.");
  const service::Answer answer = service::submit({job.settings.printer, pdf, job.title, first->w, first->h,
                                                  std::clamp(job.settings.copies, 1, 15), job.settings.collate});
  tNotice = answer.said;
  return answer.accepted;
}

FolderSink::FolderSink(std::string folder) : folder_(std::move(folder)) {}

int FolderSink::jobs() const {
  std::lock_guard lock(mutex_);
  return jobs_;
}

bool FolderSink::print(const PrintJob& job) {
  int n;
  {
    std::lock_guard lock(mutex_);
    n = ++jobs_;
  }
  const std::string stem = folder_ + "/job" + std::to_string(n);
  bool ok = true;
  for (size_t i = 0; i < job.pages.size(); ++i) {
    try {
      ok = writePng(readPageFile(job.pages[i]), stem + "-page" + std::to_string(i + 1) + ".png", 72) && ok;
    } catch (const PageFileError&) {
      ok = false;
    }
  }
  if (!job.pages.empty()) ok = writePdf(job.pages, stem + ".pdf", job.title) && ok;
  std::lock_guard lock(mutex_);
  std::ofstream log(folder_ + "/print.log", std::ios::app);
  log << "job " << n << ": pages=" << job.pages.size() << " copies=" << job.settings.copies
      << " collate=" << (job.settings.collate ? "yes" : "no")
      << " file=" << (job.settings.toFile ? job.settings.fileName : std::string()) << " title=" << job.title << "\n";
  return ok && static_cast<bool>(log);
}

std::shared_ptr<PageSink> pageSink() {
  std::lock_guard lock(gMutex);
  if (!gSink) gSink = std::make_shared<PrinterSink>();
  return gSink;
}

void setPageSink(std::shared_ptr<PageSink> sink) {
  std::lock_guard lock(gMutex);
  gSink = std::move(sink);
}

bool printPages(const std::vector<std::string>& pages, const std::string& title, const std::string& printer) {
  tNotice.clear();
  PrinterSettings settings = printerSettings();
  if (!printer.empty()) settings.printer = printer;
  return pageSink()->print(PrintJob{pages, title, settings});
}

}  // namespace rt::report
