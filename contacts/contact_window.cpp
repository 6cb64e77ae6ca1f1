// The contact and appointment windows: the whole contact on three tabs (the follow-up,
// the name, address, phone and bank data, the appointment), through which the follow-up
// and appointments lists and their name pickers add, change and delete names. The two
// are one window; they differ in the order of their tabs, and so in the one in front.
#include "contacts/contact_fields.h"
#include "contacts/contacts.h"
#include "runtime/value/date.h"
#include "shell/file_use.h"
#include "shell/form.h"
#include "shell/payee_lookup.h"
#include "shell/procedures.h"
#include "shell/records/checks.h"
#include "shell/records/mail.h"

namespace contacts {
namespace {

class ContactWindow : public shell::Form {
 public:
  explicit ContactWindow(const char* procedure)
      : Form({.procedure = procedure,
              .files = {&rec::MAIL, &rec::PAYEE},
              .record = &rec::MAIL,
              .label = "P1$QUICKWINDOW",
              .closeQuestion = shell::CloseQuestion::AreYouSure,
              .showChanges = 0,
              .blobs = {&rec::MAI_LETTERS},
              .insertTitle = "Adding a MAIL Record",
              .changeTitle = "Changing a MAIL Record"}) {}

 private:
  rt::Record& mail() { return file().rec; }
  int control(const char* equate) { return window().byEquate(equate); }

  // ---- The form's particulars ----

  bool prime() override {
    primePhoneTypes(mail());
    return true;
  }
  // Set after the copy was taken: a new name always counts as changed.
  void primed() override { mail().setInt(rec::MAI_DATE, rt::today()); }

  void bindControls() override { bindContactChecks(window(), mail()); }

  // The first control of the tab in front that takes input.
  int firstFocus() override {
    const rt::Window& w = window();
    const int sheet = control("?Sheet");
    const int front = std::max(1, std::atoi(w.text(sheet).c_str()));
    int tab = 0, seen = 0;
    for (int n = sheet + 1; n <= w.def().count() && !tab; ++n)
      if (w.def().control(n).parent == sheet && ++seen == front) tab = n;
    for (int n = tab + 1; tab && n <= w.def().count(); ++n) {
      if (!within(n, tab)) break;
      switch (w.kindOf(n)) {
        case rt::ControlKind::Entry: case rt::ControlKind::Text: case rt::ControlKind::Spin:
        case rt::ControlKind::DropList: case rt::ControlKind::Radio: case rt::ControlKind::Check:
          if (!w.disabled(n) && !w.hidden(n)) return n;
          break;
        default:
          break;
      }
    }
    return 0;
  }
  bool within(int n, int ancestor) {
    for (int p = window().def().control(n).parent; p != 0; p = window().def().control(p).parent)
      if (p == ancestor) return true;
    return false;
  }

  // The access date is set before the record is compared with its copy, so a change is
  // saved whenever the stored access date was not today.
  void completing() override { mail().setInt(rec::MAI_ACCESSDATE, rt::today()); }

  void formEvent(const rt::Event& e) override {
    using K = rt::EventKind;
    // The frame redisplays on these; the focus goes back to the front tab's first field.
    if (e.kind == K::GainFocus || e.kind == K::Sized) return focusFirst();
    if (e.control == 0) return;
    if (e.control == control("?Sheet")) {
      if (e.kind == K::NewSelection || e.kind == K::TabChanging) refresh();
      return;
    }
    if (e.control == control("?MoreNotes")) {
      followNotes(mail());
      window().display(e.control);
      return;
    }
    if (e.kind == K::Selected && e.control == control("?PayTo")) return lookUpPayee();
    if (e.kind != K::Accepted) return;
    const std::string equate = window().def().control(e.control).equate;
    if (equate == "?MonthlyAmount") {
      mail().setNumber(rec::MAI_AMOUNT, mail().getNumber(rec::MAI_MONTHLYAMOUNT));
      refresh();
    } else if (equate == "?ContactCalendar") {
      pickContactDate(mail(), "Contact Date ");
      refresh();
    } else if (equate == "?AppointmentCalendar") {
      pickAppointmentDate(mail(), "Appointment Date", true);
      refresh();
    } else if (equate == "?AddlNotesButton") {
      call(VORNA005);
    }
  }

  // A pay-to name the payee file does not know offers the payee picker; a payee picked
  // there becomes the pay-to. The window's own answer stays as it was.
  void lookUpPayee() {
    const auto run = [this](shell::ProcedureFn fn, int32_t r) { return call(fn, r); };
    if (shell::lookUpPayTo(mail(), rec::MAI_PAYTO, run) != shell::PayeeFound::InFile) refresh();
  }
};

}  // namespace

void VORNA066() { ContactWindow("vorna$VORNA066").run(); }
void VORNA067() { ContactWindow("vorna$VORNA067").run(); }

}  // namespace contacts
