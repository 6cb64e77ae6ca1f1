// The sponsor picker: every record of the names file, client or distributor, in four
// orders, from which the distributor picks the sponsor of a new distributor. "Select"
// leaves the highlighted member's level, id and name in the picked-sponsor globals, which
// the contact form takes over later; the picker itself hands nothing back and answers 2.
#include <string>

#include "contacts/contacts.h"
#include "contacts/dialing.h"
#include "contacts/picked_sponsor.h"
#include "shell/browse.h"
#include "shell/records/mail.h"
#include "shell/records/plf.h"

namespace contacts {
namespace {

// The name line the picker keeps of the highlighted member; the pick takes its beginning.
constexpr size_t kNameLineWidth = 30;

shell::BrowseSetup sponsorPickerSetup() {
  using shell::Locator;
  using shell::Stops;
  shell::BrowseSetup s;
  s.procedure = "vorna$VORNA161";
  s.label = "P1$QUICKWINDOW";
  s.file = &rec::MAIL;
  // The branding file is only opened: without it the program cannot go on.
  s.files = {&rec::MAIL, &rec::PLF};
  s.list = "?List";
  s.sheet = "?Sheet";
  s.orders = {
      {&rec::MAI_KEYFIRSTNAME, {.entry = "?FirstNameLocator"}},
      {&rec::MAI_KEYLASTNAME, {.entry = "?LastNameLocator", .stops = Stops::Text}},
      {nullptr, {.locator = Locator::None}},  // the order the members were added in
      {&rec::MAI_KEYFIRSTNAME, {.stops = Stops::Text}},
  };
  s.columns = {{&rec::MAI_FIRSTNAME}, {&rec::MAI_LASTNAME}, {&rec::MAI_IDNUMBER}, {&rec::MAI_LEVEL}};
  // Nothing is picked from an empty list: the last pick stays as it was.
  s.needRecord = {"?Select"};
  s.popup = std::vector<std::string>{};
  return s;
}

class SponsorPicker : public shell::Browse {
 public:
  SponsorPicker() : Browse(sponsorPickerSetup()) { useResizer(true); }

 private:
  void otherEvent(const rt::Event& e) override {
    if (e.kind == rt::EventKind::Accepted && e.control != 0 && e.control == window().byEquate("?Select")) pick();
  }

  // The member as he stands in the file, not as the row or a typed entry left the buffer.
  void pick() {
    if (!rereadHighlighted()) return;
    const rt::Record& r = file().rec;
    setPickedSponsor(std::to_string(r.getInt(rec::MAI_LEVEL)), r.getString(rec::MAI_IDNUMBER),
                     nameLine(r, kNameLineWidth));
    closeWith(rt::ResponseCancelled);
  }
};

}  // namespace

void VORNA161() { SponsorPicker().run(); }

}  // namespace contacts
