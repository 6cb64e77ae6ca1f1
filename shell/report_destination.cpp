#include "shell/report_destination.h"

#include <optional>
#include <string>

#include "runtime/report/printing.h"
#include "runtime/report/printing_service.h"
#include "runtime/value/text.h"
#include "runtime/window/program.h"
#include "shell/procedure.h"

namespace shell {
namespace {

constexpr const char* kDestinationModule = "vorna$VORNA_VW";
// Pages printed to a file are written as PDF.
constexpr const char* kFileFilter = "PDF Files|*.pdf";

// What the destination window and its options window edit; it lasts until the
// destination window closes.
struct Options {
  long destination = DestinationView;
  long copies = 1;
  bool collate = false;
  bool toFile = false;
  std::string fileName;  // 100 characters
  std::string printer;   // the printer's device name; empty when none is known
  std::string shown;     // what the windows show of it, 50 characters
  // The print service's default printer, asked the first time no printer is chosen.
  std::optional<rt::report::service::DefaultPrinter> system;
};

// What the windows show when no printer is chosen and the print service gave no name.
constexpr const char* kNoAnswer = "The print service does not answer";

// The printer is read again after every event: the chosen one, else the print service's
// default. The service is asked once a window (a few seconds at most, off this thread): a
// default it changed meanwhile must not take the place of the printer the user sees.
void readPrinter(Options& o) {
  using rt::report::service::Reach;
  const std::string chosen = rt::report::printerSettings().printer;
  if (chosen.empty() && !o.system) o.system = rt::report::service::defaultPrinter();
  const bool known = !chosen.empty() || o.system->reach == Reach::Answered;
  o.printer = chosen.empty() ? o.system->name : chosen;
  o.shown = known ? o.printer.substr(0, 50) : kNoAnswer;
}

// The printer dialog lists the service's printers from the window server's own thread,
// where a service that took the question and gives no answer would hold every window of
// the program still: the dialog is not opened then.
void choosePrinter() {
  if (rt::report::service::defaultPrinter().reach == rt::report::service::Reach::Silent) {
    rt::message("The print service does not answer: no printer can be chosen now.", "Select A Printer",
                rt::MessageIcon::Exclamation);
    return;
  }
  if (auto chosen = rt::printerDialog("Select A Printer", rt::report::printerSettings().printer)) {
    auto s = rt::report::printerSettings();
    s.printer = *chosen;
    rt::report::setPrinterSettings(s);
  }
}

// Asks for the file the pages go to; false when cancelled.
bool chooseFile(Options& o) {
  auto path = rt::fileDialog(true, "Select A File...", kFileFilter, std::string(rt::clip(o.fileName)));
  if (!path) return false;
  o.fileName = rt::padTo(*path, 100);
  return true;
}

class PrintOptionsWindow : public PlainWindow {
 public:
  explicit PrintOptionsWindow(Options& o) : PlainWindow(kDestinationModule, {}, "P22$PRINTXXXWINDOW"), o_(o) {}

 protected:
  void windowOpened() override {
    rt::Window& w = window();
    w.bind(w.byEquate("?Copies"), rt::bindSpin(o_.copies, 1, 15));
    w.bind(w.byEquate("?Collate"), rt::bindFlag(o_.collate));
    w.bind(w.byEquate("?PrintToFile"), rt::bindFlag(o_.toFile));
    w.bind(w.byEquate("?FileName"), rt::bindText(o_.fileName, 100));
    w.bind(w.byEquate("?CurrentPrinter"), rt::Binding{[this] { return o_.shown; }, {}});
  }

  void takeEvent(const rt::Event& e) override {
    rt::Window& w = window();
    if (e.kind == rt::EventKind::Accepted) {
      const int c = e.control;
      if (c == w.byEquate("?OkButton") || c == w.byEquate("?CancelButton")) {
        closeWith(rt::ResponseCancelled);  // what was entered stays either way
      } else if (c == w.byEquate("?FileButton")) {
        if (chooseFile(o_)) w.display(w.byEquate("?FileName"));
      } else if (c == w.byEquate("?SelectButton")) {
        choosePrinter();
      } else if (c == w.byEquate("?Copies")) {
        w.display(c);
      }
    }
    readPrinter(o_);
    w.display(w.byEquate("?CurrentPrinter"));
  }

 private:
  Options& o_;
};

class DestinationWindow : public PlainWindow {
 public:
  DestinationWindow() : PlainWindow(kDestinationModule, {}, "P22$PRINTOPTWIN") {}
  DestinationChoice result() const {
    return {static_cast<uint8_t>(cancelled_ ? long{DestinationCancel} : o_.destination), o_.printer};
  }

 protected:
  // The printer is read at the window's first event, once it shows its choices: a print
  // service slow to answer leaves the window drawn meanwhile, not blank.
  void windowOpened() override {
    rt::Window& w = window();
    w.bind(w.byEquate("?Destination"), rt::bindSpin(o_.destination, DestinationView, DestinationPrint));
    w.bind(w.byEquate("?PrinterName"), rt::Binding{[this] { return o_.shown; }, {}});
  }

  // Once the window closes, the printer is no more read: the one it showed is the one
  // the report prints on.
  void takeEvent(const rt::Event& e) override {
    rt::Window& w = window();
    if (closing_ || e.kind == rt::EventKind::CloseWindow) {
      closing_ = true;
      return;
    }
    if (e.kind == rt::EventKind::Accepted) {
      const int c = e.control;
      if (c == w.byEquate("?OkButton")) {
        if (apply()) {
          close(rt::ResponseCompleted);
          return;
        }
      } else if (c == w.byEquate("?CancelButton")) {
        cancelled_ = true;
        close(rt::ResponseCancelled);
        return;
      } else if (c == w.byEquate("?OptionsButton")) {
        PrintOptionsWindow(o_).run();
        refresh();
      }
    }
    readPrinter(o_);
    w.display(w.byEquate("?PrinterName"));
  }

 private:
  // The options go to the printer settings. Printing into a file is switched off as well
  // as on, so that a later report does not write over the file unasked; a file to print
  // into is asked for when none is named. False when that was cancelled.
  bool apply() {
    if (o_.toFile && rt::isBlank(o_.fileName) && !chooseFile(o_)) return false;
    auto s = rt::report::printerSettings();
    s.copies = static_cast<int>(o_.copies);
    s.collate = o_.collate;
    s.toFile = o_.toFile;
    if (o_.toFile) s.fileName = std::string(rt::clip(o_.fileName));
    rt::report::setPrinterSettings(s);
    return true;
  }

  void close(int32_t response) {
    closing_ = true;
    closeWith(response);
  }

  Options o_;
  bool cancelled_ = false;
  bool closing_ = false;
};

}  // namespace

DestinationChoice AskReportDestination() {
  DestinationWindow w;
  w.run();
  return w.result();
}

uint8_t ReportDestination() { return AskReportDestination().destination; }

}  // namespace shell
