#include "contacts/dated_list.h"

#include "contacts/contacts.h"
#include "runtime/platform/platform.h"
#include "shell/records/mail.h"

namespace contacts {
namespace {

// The list's icons, by the numbers of DatedIcon.
const std::vector<std::string> kIcons{"~Blueb.ico", "~Greenb.ico", "~Redb.ico", "~blueb.ico", "~greenb.ico"};

class DatedList : public shell::Browse {
 public:
  explicit DatedList(const DatedListParts& parts) : Browse(datedListSetup(parts)), parts_(parts) {}

 protected:
  void windowOpened() override {
    Browse::windowOpened();
    const rt::Window& w = window();
    email_ = w.byEquate("?EmailButton");
    web_ = w.byEquate("?WebButton");
    print_ = w.byEquate("?PrintButton");
    dial_ = w.byEquate("?DialButton");
    clear_ = w.byEquate("?ClearButton");
    add_ = w.byEquate("?AddButton");
  }

  void otherEvent(const rt::Event& e) override {
    if (e.kind != rt::EventKind::Accepted || e.control == 0) return;
    const int c = e.control;
    if (c != email_ && c != web_ && c != print_ && c != dial_ && c != clear_ && c != add_) return;
    // The called procedure works on the whole current record, not on the row's copy.
    rereadHighlighted();
    const rt::Record& mail = file().rec;
    if (c == email_) rt::platform::openAddress("MailTo:" + mail.getString(rec::MAI_NOTE2));
    else if (c == web_) rt::platform::openAddress(mail.getString(rec::MAI_WEBSITE));
    // Outcomes do not matter: each call is followed by a refresh that reads the list again.
    else if (c == dial_) call(VORNA004);
    else if (c == print_) call(parts_.report);
    else if (c == clear_ || c == add_) {
      call(c == clear_ ? parts_.clearing : parts_.picker);
      // What was cleared or added shows when the list is opened again.
      closeWith(rt::ResponseCancelled);
    }
  }

 private:
  DatedListParts parts_;
  int email_ = 0, web_ = 0, print_ = 0, dial_ = 0, clear_ = 0, add_ = 0;
};

}  // namespace

int dateIcon(const rt::Decimal& day, rt::DayNumber today) {
  // Two comparisons of decimals: a list marks every row it shows.
  const auto order = day <=> rt::Decimal(today);
  if (order == 0) return DueToday;
  if (!(day > rt::Decimal())) return NoIcon;
  return order > 0 ? Coming : Past;
}

int dateIcon(int64_t day, rt::DayNumber today) {
  if (day == today) return DueToday;
  if (day <= 0) return NoIcon;
  return day > today ? Coming : Past;
}

rt::Decimal appointmentDay(const rt::Record& mail) {
  return rt::Decimal::read(mail.stringView(rec::MAI_APPOINTMENTDATE));
}

shell::BrowseSetup datedListSetup(const DatedListParts& parts) {
  shell::BrowseSetup s;
  s.procedure = parts.procedure;
  s.label = "P1$BROWSEWINDOW";
  s.file = &rec::MAIL;
  s.files = {&rec::MAIL};
  s.list = "?List";
  // One order; typing walks through the first component of its key.
  s.orders = {{parts.key, {.locator = shell::Locator::Step, .filter = parts.filter}}};
  s.columns = parts.columns;
  s.icons = kIcons;
  s.updateForm = parts.updateForm;
  s.buttons = {.insert = "?Insert", .change = "?Change", .remove = "?Delete", .close = "?CloseButton"};
  s.needRecord = {"?EmailButton", "?WebButton", "?DialButton"};
  return s;
}

void runDatedList(const DatedListParts& parts) { DatedList(parts).run(); }

}  // namespace contacts
