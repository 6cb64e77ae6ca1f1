// The information texts: their list in title order, the form of one text, and the window
// that shows the branding record's text "What Else Do I Need?". The list also opens the
// manual in the desktop's word processor.
#include <string>
#include <vector>

#include "cards/procedures.h"
#include "cards/texts.h"
#include "runtime/platform/platform.h"
#include "shell/branding.h"
#include "shell/browse.h"
#include "shell/file_use.h"
#include "shell/form_bindings.h"
#include "shell/records/informat.h"
#include "shell/records/plf.h"

namespace cards {
namespace {

shell::BrowseSetup informationSetup() {
  shell::BrowseSetup s;
  s.procedure = "vorna$VORNA120";
  s.label = "P1$QUICKWINDOW";
  s.file = &rec::INFORMAT;
  s.list = "?List";
  // Typing on the list does nothing: there is no locator.
  s.orders = {{&rec::INF_KEYINFORMATIONFILE, {.locator = shell::Locator::None, .stops = shell::Stops::Text}}};
  s.columns = {{&rec::INF_INFORMATIONFILE}};
  s.updateForm = VORNA121;
  s.buttons = {.insert = "?Insert", .change = "?View", .remove = "?Delete", .close = "?Close"};
  s.popup = std::vector<std::string>{};
  return s;
}

class InformationList : public shell::Browse {
 public:
  InformationList() : Browse(informationSetup()) { useResizer(); }

 private:
  int firstFocus() override { return window().byEquate("?Insert"); }

  void otherEvent(const rt::Event& e) override {
    if (e.kind != rt::EventKind::Accepted) return;
    if (e.control == window().byEquate("?NeedButton")) {
      call(VORNA021);
    } else if (e.control == window().byEquate("?PrintManual")) {
      rt::platform::startProgram(kManual);  // not waited for; the list stays open
      restoreRequest();
      forceRefresh();
      refresh();
    }
  }
};

rt::Record& informationDitto() {
  static rt::Record ditto(rec::INFORMAT);
  return ditto;
}

class NeedWindow : public shell::PlainWindow {
 public:
  NeedWindow() : PlainWindow("vorna$VORNA021", {&rec::PLF}) {}

 private:
  // The text is this thread's branding record. A thread that has read none (the downline
  // panel's) reads it now, so that the window is not empty there.
  void beforeWindow() override {
    if (shell::dataFile(rec::PLF).pointer() == 0) shell::readBranding();
  }
  void windowOpened() override { shell::bindRecordControls(window(), {&rec::PLF}); }
  void takeEvent(const rt::Event& e) override {
    if (e.kind == rt::EventKind::Accepted && e.control == window().byEquate("?Close")) closeWith(rt::ResponseCancelled);
  }
};

}  // namespace

void VORNA120() { InformationList().run(); }

void VORNA121() {
  runTextForm({.procedure = "vorna$VORNA121",
               .file = &rec::INFORMAT,
               .title = &rec::INF_INFORMATIONFILE,
               .titleKey = &rec::INF_KEYINFORMATIONFILE,
               .titleKeyText = "INF:KeyInformationFile",
               .ditto = &informationDitto()});
}

void VORNA021() { NeedWindow().run(); }

}  // namespace cards
