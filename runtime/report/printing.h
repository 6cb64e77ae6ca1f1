// Printing a report's pages: the printer settings the destination window edits, and the
// sink that pages go to. The program's sink renders the pages as PDF and hands it to the
// system's print service, learning whether the job was taken (or writes the PDF file when
// "print to file" is on); tests and scenario runs install a folder sink that keeps each
// printed page as PNG and PDF and logs the job.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace rt::report {

struct PrinterSettings {
  std::string printer;   // device name; empty: the system's default printer
  int copies = 1;        // 1 to 15
  bool collate = false;
  bool toFile = false;   // write a PDF to `fileName` instead of printing
  std::string fileName;
  bool operator==(const PrinterSettings&) const = default;
};

// The settings every report prints with (shared by the program's threads).
PrinterSettings printerSettings();
void setPrinterSettings(const PrinterSettings& settings);

// What the user is to be told of the last job this thread sent through the sink: why it
// was not printed, or that it waits in a stopped queue; empty when there is nothing to
// tell (or the sink gave no reason).
std::string printNotice();

struct PrintJob {
  std::vector<std::string> pages;  // page files, in order
  std::string title;
  PrinterSettings settings;
};

class PageSink {
 public:
  virtual ~PageSink() = default;
  // False when the job could not be printed.
  virtual bool print(const PrintJob& job) = 0;
};

// Renders the job as a PDF on the paper its pages were drawn for (a page wider than high
// on that paper in landscape) and submits it to the job's printer, else the default one;
// true only when the print service accepted the job. Printing to a file writes that PDF,
// with the copies in it, and asks the print service nothing. Whatever is not printed as
// asked leaves its printNotice().
class PrinterSink : public PageSink {
 public:
  bool print(const PrintJob& job) override;
};

// Writes job N's pages as <folder>/job<N>-page<M>.png and one <folder>/job<N>.pdf, and
// appends "job N: pages=P copies=C collate=yes|no file=NAME title=T" to <folder>/print.log.
class FolderSink : public PageSink {
 public:
  explicit FolderSink(std::string folder);
  bool print(const PrintJob& job) override;
  int jobs() const;

 private:
  std::string folder_;
  mutable std::mutex mutex_;
  int jobs_ = 0;
};

// The sink reports print to; the printer by default.
std::shared_ptr<PageSink> pageSink();
void setPageSink(std::shared_ptr<PageSink> sink);

// Prints the page files with the current settings through the current sink, on
// `printer` when one is given (the one the user was shown for this report), else on the
// chosen printer or the default.
bool printPages(const std::vector<std::string>& pages, const std::string& title, const std::string& printer = {});

}  // namespace rt::report
