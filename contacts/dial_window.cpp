// "Dial Phone Numbers": the five phone numbers of the contact in the MAIL buffer with
// their types, each dialed by the button of its row. Numbers and types may be edited
// before dialing; nothing is written to the file, the edits stay in the caller's buffer.
#include "contacts/contacts.h"
#include "contacts/dialing.h"
#include "shell/file_use.h"
#include "shell/form_bindings.h"
#include "shell/procedure.h"
#include "shell/records/mail.h"

namespace contacts {
namespace {

class DialWindow : public shell::PlainWindow {
 public:
  DialWindow() : PlainWindow("vorna$VORNA004", {&rec::MAIL}) {}

 private:
  rt::Record& mail() { return shell::dataFile(rec::MAIL).rec; }

  void windowOpened() override {
    rt::Window& w = window();
    shell::bindRecordControls(w, {&rec::MAIL});
    w.setStatus(1, "View Telephone Numbers");
    nameLine_ = nameLine(mail());
  }

  void takeEvent(const rt::Event& e) override {
    if (e.kind != rt::EventKind::Accepted || e.control == 0) return;
    if (e.control == window().byEquate("?Close")) return closeWith(rt::ResponseCancelled);
    dialButton(window(), e.control, mail(), nameLine_);
  }

  std::string nameLine_;
};

}  // namespace

void VORNA004() { DialWindow().run(); }

}  // namespace contacts
