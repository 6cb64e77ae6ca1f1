// The help texts: the list that every help button and F1 open, always at the first title,
// and the form of one text. From the list the user reaches the information texts and the
// manual, each of which ends the help list.
#include <string>
#include <vector>

#include "cards/lists.h"
#include "cards/procedures.h"
#include "cards/texts.h"
#include "runtime/platform/platform.h"
#include "shell/browse.h"
#include "shell/records/help.h"

namespace cards {

shell::BrowseSetup helpListSetup() {
  shell::BrowseSetup s;
  s.procedure = "vorna$VORNA125";
  s.label = "P1$QUICKWINDOW";
  s.file = &rec::HELP;
  s.list = "?List";
  s.orders = {{&rec::HEL_KEYHELP, {.entry = "?HelpLocator", .stops = shell::Stops::Text}}};
  s.columns = {{&rec::HEL_HELP}};
  s.updateForm = VORNA126;
  s.buttons = {.insert = "?Insert", .change = "?View", .remove = "?Delete", .close = "?Close"};
  s.popup = std::vector<std::string>{};
  // Whatever its caller holds or asks, the list starts at the first title.
  s.selectFromTop = true;
  return s;
}

namespace {

class HelpList : public shell::Browse {
 public:
  HelpList() : Browse(helpListSetup()) { useResizer(); }

 private:
  int firstFocus() override {
    const int view = window().byEquate("?View");
    return window().disabled(view) ? listControl() : view;
  }

  void otherEvent(const rt::Event& e) override {
    if (e.kind != rt::EventKind::Accepted) return;
    if (e.control == window().byEquate("?InformationButton")) {
      call(VORNA120);
      closeWith(rt::ResponseCancelled);  // back to the window that asked for help
    } else if (e.control == window().byEquate("?PrintManual")) {
      // Without the manual (or a word processor) the list stays open once that is said.
      if (rt::platform::startProgram(kManual)) closeWith(rt::ResponseCancelled);
    }
  }
};

rt::Record& helpDitto() {
  static rt::Record ditto(rec::HELP);
  return ditto;
}

}  // namespace

void VORNA125() { HelpList().run(); }

void VORNA126() {
  runTextForm({.procedure = "vorna$VORNA126",
               .file = &rec::HELP,
               .title = &rec::HEL_HELP,
               .titleKey = &rec::HEL_KEYHELP,
               .titleKeyText = "HEL:KeyHelp",
               .ditto = &helpDitto()});
}

}  // namespace cards
