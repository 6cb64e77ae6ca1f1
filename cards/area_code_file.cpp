// The telephone area code file: its list, in the look-up's three orders, and the form
// that adds, changes and deletes an area code with its state, city and time zone. Nothing
// is validated: an area code of 0, a repeated one or a blank time zone is kept as entered;
// the time zone is one of the list's or typed, up to 10 characters.
#include "cards/area_codes.h"
#include "cards/procedures.h"
#include "shell/form.h"
#include "shell/records/areacode.h"

namespace cards {
namespace {

shell::BrowseSetup fileSetup() {
  shell::BrowseSetup s = areaCodeList("vorna$VORNA105");
  s.updateForm = VORNA106;
  s.buttons = {.insert = "?Insert", .change = "?Change", .remove = "?Delete", .close = "?Close"};
  return s;
}

class AreaCodeFile : public shell::Browse {
 public:
  AreaCodeFile() : Browse(fileSetup()) { useResizer(); }
};

class AreaCodeForm : public shell::Form {
 public:
  AreaCodeForm()
      : Form({.procedure = "vorna$VORNA106",
              .files = {&rec::AREACODE},
              .record = &rec::AREACODE,
              .label = "P1$QUICKWINDOW",
              .closeQuestion = shell::CloseQuestion::None,
              .showChanges = 0,
              .insertTitle = "Adding a AreaCode Record",
              .changeTitle = "Changing a AreaCode Record"}) {
    useResizer();
  }

 private:
  int firstFocus() override { return window().byEquate("?AreaCode"); }
};

}  // namespace

void VORNA105() { AreaCodeFile().run(); }
void VORNA106() { AreaCodeForm().run(); }

}  // namespace cards
