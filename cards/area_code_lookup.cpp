// The telephone area code look-up: the area codes by number, state or city, with their
// time zones. It only shows them; "Update Area Codes" opens the area code file.
#include "cards/area_codes.h"
#include "cards/procedures.h"
#include "shell/records/areacode.h"

namespace cards {

shell::BrowseSetup areaCodeList(const char* procedure) {
  using shell::Locator;
  using shell::Stops;
  shell::BrowseSetup s;
  s.procedure = procedure;
  s.label = "P1$QUICKWINDOW";
  s.file = &rec::AREACODE;
  s.list = "?List";
  s.sheet = "?Sheet";
  s.orders = {{&rec::ARE_KEYAREACODE, {.locator = Locator::Number, .entry = "?AreaCodeLocator"}},
              {&rec::ARE_KEYSTATE, {.entry = "?StateLocator", .stops = Stops::Text}},
              {&rec::ARE_KEYCITY, {.entry = "?CityLocator", .stops = Stops::Text}}};
  s.columns = {{&rec::ARE_AREACODE}, {&rec::ARE_STATE}, {&rec::ARE_CITY}, {&rec::ARE_TIMEZONE}};
  return s;
}

namespace {

shell::BrowseSetup lookupSetup() {
  shell::BrowseSetup s = areaCodeList("vorna$VORNA104");
  s.buttons = {.close = "?Close"};
  s.popup = std::vector<std::string>{};  // a right click offers nothing
  return s;
}

class AreaCodeLookup : public shell::Browse {
 public:
  AreaCodeLookup() : Browse(lookupSetup()) { useResizer(); }

 private:
  void otherEvent(const rt::Event& e) override {
    if (e.kind == rt::EventKind::Accepted && e.control == window().byEquate("?UpdateButton")) updateAreaCodes();
  }

  // The user is back in the window that started the look-up once the file was maintained.
  void updateAreaCodes() {
    rereadHighlighted();
    call(VORNA105);
    closeWith(rt::ResponseCancelled);
  }
};

}  // namespace

void VORNA104() { AreaCodeLookup().run(); }

}  // namespace cards
