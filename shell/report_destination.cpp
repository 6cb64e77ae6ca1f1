#include "shell/report_destination.h"

#include <string>

#include "runtime/report/printing.h"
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
  std::string printer;   // shown: the printer's device name, 50 characters
};

std::string printerShown() { return rt::report::currentPrinterName().substr(0, 50); }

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
    w.bind(w.byEquate("?CurrentPrinter"), rt::Binding{[this] { return o_.printer; }, {}});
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
        if (auto chosen = rt::printerDialog("Select A Printer", rt::report::printerSettings().printer)) {
          auto s = rt::report::printerSettings();
          s.printer = *chosen;
          rt::report::setPrinterSettings(s);
        }
      } else if (c == w.byEquate("?Copies")) {
        w.display(c);
      }
    }
    o_.printer = printerShown();
    w.display(w.byEquate("?CurrentPrinter"));
  }

 private:
  Options& o_;
};

class DestinationWindow : public PlainWindow {
 public:
  DestinationWindow() : PlainWindow(kDestinationModule, {}, "P22$PRINTOPTWIN") {}
  uint8_t result() const { return static_cast<uint8_t>(cancelled_ ? long{DestinationCancel} : o_.destination); }

 protected:
  void windowOpened() override {
    rt::Window& w = window();
    o_.printer = printerShown();
    w.bind(w.byEquate("?Destination"), rt::bindSpin(o_.destination, DestinationView, DestinationPrint));
    w.bind(w.byEquate("?PrinterName"), rt::Binding{[this] { return o_.printer; }, {}});
  }

  void takeEvent(const rt::Event& e) override {
    rt::Window& w = window();
    if (e.kind == rt::EventKind::Accepted) {
      const int c = e.control;
      if (c == w.byEquate("?OkButton")) {
        if (apply()) closeWith(rt::ResponseCompleted);
      } else if (c == w.byEquate("?CancelButton")) {
        cancelled_ = true;
        closeWith(rt::ResponseCancelled);
      } else if (c == w.byEquate("?OptionsButton")) {
        PrintOptionsWindow(o_).run();
        refresh();
      }
    }
    o_.printer = printerShown();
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

  Options o_;
  bool cancelled_ = false;
};

}  // namespace

uint8_t ReportDestination() {
  DestinationWindow w;
  w.run();
  return w.result();
}

}  // namespace shell
