// The zip code file: its list by city, state or zip code, and the form that adds, changes
// and deletes a zip code. The form validates nothing: blank, repeated or non-numeric zip
// codes are kept as typed.
#include "cards/procedures.h"
#include "shell/browse.h"
#include "shell/form.h"
#include "shell/records/zip.h"

namespace cards {
namespace {

shell::BrowseSetup zipFileSetup() {
  using shell::Locator;
  using shell::Stops;
  shell::BrowseSetup s;
  s.procedure = "vorna$VORNA159";
  s.label = "P1$QUICKWINDOW";
  s.file = &rec::ZIP;
  s.list = "?List";
  s.sheet = "?Sheet";
  s.orders = {{&rec::ZIP_KEYCITY, {.entry = "?CityLocator", .stops = Stops::Text}},
              {&rec::ZIP_KEYSTATE, {.locator = Locator::Step, .stops = Stops::Text}},
              {&rec::ZIP_KEYZIP, {.entry = "?ZipLocator", .stops = Stops::Text}}};
  s.columns = {{&rec::ZIP_CITY}, {&rec::ZIP_STATE}, {&rec::ZIP_ZIP}};
  s.updateForm = VORNA158;
  s.buttons = {.insert = "?Insert", .change = "?Change", .remove = "?Delete", .close = "?Close"};
  return s;
}

class ZipFile : public shell::Browse {
 public:
  ZipFile() : Browse(zipFileSetup()) { useResizer(); }
};

// What the user completed last, in any run of the form: Ctrl+' recalls it field by field.
rt::Record& zipDitto() {
  static rt::Record ditto(rec::ZIP);
  return ditto;
}

class ZipForm : public shell::Form {
 public:
  ZipForm()
      : Form({.procedure = "vorna$VORNA158",
              .files = {&rec::ZIP},
              .record = &rec::ZIP,
              .label = "P1$QUICKWINDOW",
              .closeQuestion = shell::CloseQuestion::None,
              .showChanges = 1,
              .insertTitle = "Adding a Zip Record",
              .changeTitle = "Changing a Zip Record",
              .ditto = &zipDitto()}) {
    useResizer();
  }

 private:
  int firstFocus() override { return window().byEquate("?City"); }
};

}  // namespace

void VORNA159() { ZipFile().run(); }
void VORNA158() { ZipForm().run(); }

}  // namespace cards
