// "Browse the Levels File": the members of the downline (every record whose level is not
// 0) in order of level, sponsor name and entry date, with the highlighted member's company
// id and his downline counts per level above the list. The company-code search tags
// members in tag table 22, which the list can show alone and the genealogy report prints;
// the table is cleared each time the list opens. Typing a level on the list, or entering
// it under "Enter Level:", goes to the first member of that level or the next one present.
#include "contacts/contacts.h"
#include "contacts/downline_lists.h"
#include "runtime/window/event.h"
#include "shell/browse.h"
#include "shell/procedures.h"
#include "shell/records/mail.h"
#include "shell/records/tagfile.h"
#include "shell/tagging.h"

namespace contacts {

shell::BrowseSetup levelsBrowseSetup() {
  shell::BrowseSetup s;
  s.procedure = "vorna$VORNA085";
  s.label = "P1$QUICKWINDOW";
  s.file = &rec::MAIL;
  s.files = {&rec::TagFile_, &rec::TagFile_, &rec::MAIL};
  s.list = "?List";
  s.sheet = "?Sheet";
  s.orders = {{&rec::MAI_KEYLEVEL,
               {.locator = shell::Locator::Number,
                .entry = "?LevelEntry",
                .filter = "(MAI:Level <> ' ')",
                .stops = shell::Stops::Number}}};
  s.columns = {{&rec::MAI_LEVEL},       {&rec::MAI_FIRSTNAME}, {&rec::MAI_LASTNAME}, {&rec::MAI_SPONSOR},
               {&rec::MAI_COMPANYNAME}, {&rec::MAI_CITY},      {&rec::MAI_STATE},    {&rec::MAI_ZIP},
               {&rec::MAI_HOMEPHONE},   {&rec::MAI_WORKPHONE}};
  s.tagTable = rec::LevelsTagTable;
  s.tagValue = &rec::MAI_FIRSTNAME;
  s.buttons = {.close = "?Close", .showTagged = "?ShowTagged"};
  s.needRecord = {"?PhoneButton"};
  s.popup = std::vector<std::string>{};
  return s;
}

namespace {

// The procedures the buttons start, by name. "Help" is every window's help button, which
// the procedure frame runs.
struct CallButton {
  const char* equate;
  const char* procedure;
};
constexpr CallButton kCalls[] = {{"?PhoneButton", "VORNA004"}, {"?PrintButton", "VORNA086"}};

class LevelsBrowse : public shell::Browse {
 public:
  LevelsBrowse() : Browse(levelsBrowseSetup()) {}

 private:
  // The tags of an earlier visit are gone before the list is first filled.
  void beforeWindow() override { shell::ClearTagsWindow(rec::LevelsTagTable); }

  void windowOpened() override {
    Browse::windowOpened();
    rt::Window& w = window();
    for (const CallButton& b : kCalls)
      if (!shell::findProcedure(b.procedure)) w.setDisabled(w.byEquate(b.equate), true);
    w.setDisabled(w.byEquate("?Search"), !shell::findProcedure("VORNA165"));
  }

  // The list has no update form: Insert, Delete, Ctrl+Enter and a double click, which
  // would open one, only read the list again.
  void takeEvent(const rt::Event& e) override {
    if (e.control != 0 && e.control == listControl() && e.kind == rt::EventKind::AlertKey && opensForm(e.key)) {
      refillKeepingPage();
      postNewSelection();
      return;
    }
    Browse::takeEvent(e);
  }

  static bool opensForm(int key) {
    namespace k = rt::key;
    return key == k::Insert || key == k::Delete || key == (k::Ctrl | k::Enter) || key == k::MouseLeft2;
  }

  void otherEvent(const rt::Event& e) override {
    if (e.kind != rt::EventKind::Accepted || e.control == 0) return;
    rt::Window& w = window();
    if (e.control == w.byEquate("?Search")) {
      if (const shell::ProcedureFn form = shell::findProcedure("VORNA165")) searchForTags(form);
      return;
    }
    for (const CallButton& b : kCalls) {
      if (w.byEquate(b.equate) != e.control) continue;
      if (const shell::ProcedureFn procedure = shell::findProcedure(b.procedure)) {
        rereadHighlighted();
        call(procedure);
      }
      return;
    }
  }
};

}  // namespace

void VORNA085() { LevelsBrowse().run(); }

}  // namespace contacts
