// The card list "Printing Menu": the business cards by business name or by name, with the
// card form, the eight prints and the clearing of the whole file. The print buttons sit on
// the "Business Name" tab and so are hidden on the other.
#include <string_view>
#include <utility>

#include "cards/procedures.h"
#include "runtime/window/program.h"
#include "shell/browse.h"
#include "shell/records/cards.h"

namespace cards {
namespace {

// The clearing deletes every card without a transaction and cannot be undone, so the
// user is asked first; Cancel is the default.
constexpr const char* kClearQuestion =
    "Every business card in the file will be deleted. This cannot be undone.\n\nDo you want to delete all "
    "business cards?";
constexpr const char* kClearCaption = "Clear All Cards";

constexpr std::pair<std::string_view, shell::ProcedureFn> kPrintButtons[] = {
    {"?Style1", VORNA109}, {"?Style2", VORNA112}, {"?Style3", VORNA113}, {"?Style4", VORNA115},
    {"?Style5", VORNA116}, {"?Style6", VORNA117}, {"?Style7", VORNA118}, {"?Labels", VORNA114},
};

shell::BrowseSetup listSetup() {
  using shell::Locator;
  using shell::Stops;
  shell::BrowseSetup s;
  s.procedure = "vorna$VORNA107";
  s.label = "P1$QUICKWINDOW";
  s.file = &rec::CARDS;
  s.list = "?List";
  s.message = "Browsing Records";
  s.sheet = "?Sheet";
  s.orders = {{&rec::CAR_KEYBUSINESSNAME, {.locator = Locator::Text, .stops = Stops::Text}},
              {&rec::CAR_KEYNAME, {.locator = Locator::Text, .stops = Stops::Text}}};
  s.columns = {{&rec::CAR_BUSINESSNAME}, {&rec::CAR_NAME},  {&rec::CAR_ADDRESS}, {&rec::CAR_CITYSTATEZIP},
               {&rec::CAR_PHONE},        {&rec::CAR_FAX},   {&rec::CAR_EMAIL},   {&rec::CAR_WEBSITE}};
  s.updateForm = VORNA108;
  s.buttons = {.insert = "?Insert", .change = "?Change", .remove = "?Delete", .copy = "?Copy", .close = "?Close"};
  return s;
}

class CardList : public shell::Browse {
 public:
  CardList() : Browse(listSetup()) { useResizer(); }

 protected:
  void otherEvent(const rt::Event& event) override {
    if (event.kind != rt::EventKind::Accepted) return;
    const int control = event.control;
    for (const auto& [equate, print] : kPrintButtons)
      if (control == window().byEquate(std::string(equate))) {
        call(print);
        return;
      }
    if (control == window().byEquate("?ClearAll")) clearAll();
  }

 private:
  // The list closes once the clearing returns, whatever it answers.
  void clearAll() {
    if (rt::message(kClearQuestion, kClearCaption, rt::MessageIcon::Question, rt::button::Ok | rt::button::Cancel,
                    rt::button::Cancel) != rt::button::Ok)
      return;
    window().post(rt::EventKind::CloseWindow);
    call(VORNA111);
  }
};

}  // namespace

void VORNA107() { CardList().run(); }

}  // namespace cards
