// "Additional Notes": the contact's further notes, typed straight into the MAIL buffer of
// the caller, which saves them with the contact (or drops them) as it completes. Always
// answers 2, which its callers do not use; its close box asks nothing.
#include "contacts/contacts.h"
#include "shell/form_bindings.h"
#include "shell/procedure.h"
#include "shell/records/mail.h"

namespace contacts {
namespace {

class NotesWindow : public shell::PlainWindow {
 public:
  NotesWindow() : PlainWindow("vorna$VORNA005", {&rec::MAIL}, "P1$FORMWINDOW") {}

 private:
  void windowOpened() override { shell::bindRecordControls(window(), {&rec::MAIL}); }

  void takeEvent(const rt::Event& e) override {
    if (e.kind == rt::EventKind::Accepted && e.control != 0 && e.control == window().byEquate("?OkButton"))
      closeWith(rt::ResponseCancelled);
  }
};

}  // namespace

void VORNA005() { NotesWindow().run(); }

}  // namespace contacts
