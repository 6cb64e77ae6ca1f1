// The zip code look-up: the zip file by city, state or zip code. Started with request 4 it
// is the contact form's picker: "Select" fills the contact's city, state and zip code in
// this thread's names buffer, which the form saves with the contact; the names file itself
// is neither opened nor written here.
#include <string>
#include <vector>

#include "cards/lists.h"
#include "cards/procedures.h"
#include "shell/browse.h"
#include "shell/file_use.h"
#include "shell/records/mail.h"
#include "shell/records/zip.h"

namespace cards {

shell::BrowseSetup zipLookupSetup() {
  using shell::Stops;
  shell::BrowseSetup s;
  s.procedure = "vorna$VORNA101";
  s.label = "P1$QUICKWINDOW";
  s.file = &rec::ZIP;
  s.list = "?List";
  s.sheet = "?Sheet";
  s.orders = {{&rec::ZIP_KEYCITY, {.entry = "?CityLocator"}},
              {&rec::ZIP_KEYSTATE, {.entry = "?StateLocator", .stops = Stops::Text}},
              {&rec::ZIP_KEYZIP, {.entry = "?ZipLocator", .stops = Stops::Text}}};
  s.columns = {{&rec::ZIP_CITY}, {&rec::ZIP_STATE}, {&rec::ZIP_ZIP}};
  s.buttons = {.select = "?Select", .close = "?Close"};
  s.popup = std::vector<std::string>{"?Select"};
  // The contact's old zip code is no place to start: the picker opens at the first city.
  s.selectFromTop = true;
  s.selectOnlyWhenPicking = true;
  return s;
}

namespace {

class ZipLookup : public shell::Browse {
 public:
  ZipLookup() : Browse(zipLookupSetup()) { useResizer(); }

 private:
  void otherEvent(const rt::Event& e) override {
    if (e.kind == rt::EventKind::Accepted && e.control == window().byEquate("?UpdateButton")) updateZipCodes();
  }

  // The look-up closes once the zip file has been maintained, also as a picker: the caller
  // gets no selection.
  void updateZipCodes() {
    rereadHighlighted();
    call(VORNA159);
    closeWith(rt::ResponseCancelled);
  }

  // The chosen record has been read again as the list closed. "Select" on an empty list
  // chose nothing: the contact keeps the address the user typed, and the caller hears
  // that nothing was selected.
  void afterWindowClosed() override {
    if (response() != rt::ResponseCompleted) return;
    if (rowCount() == 0) return setResponse(rt::ResponseCancelled);
    const rt::Record& zip = shell::dataFile(rec::ZIP).rec;
    rt::Record& contact = shell::dataFile(rec::MAIL).rec;
    contact.setString(rec::MAI_CITY, zip.getString(rec::ZIP_CITY));  // its first 15 characters
    contact.setString(rec::MAI_ZIP, zip.getString(rec::ZIP_ZIP));
    contact.setString(rec::MAI_STATE, zip.getString(rec::ZIP_STATE));
  }
};

}  // namespace

void VORNA101() { ZipLookup().run(); }

}  // namespace cards
