// The contact form: adds, changes or deletes the contact in the MAIL buffer. Besides the
// fields it dials the contact's numbers, hands the e-mail and web addresses to the
// desktop, takes the picked sponsor over, picks the follow-up and appointment dates from
// the calendar, looks the zip code up, and opens the windows that edit more of the same
// record (notes, check data) and the reference lists. Windows it opens work on the same
// MAIL buffer, so what they change is saved, or dropped, with the contact.

#include "contacts/contact_fields.h"
#include "contacts/contacts.h"
#include "contacts/dialing.h"
#include "contacts/picked_sponsor.h"
#include "runtime/platform/platform.h"
#include "runtime/value/date.h"
#include "runtime/value/decimal.h"
#include "runtime/value/text.h"
#include "runtime/window/program.h"
#include "shell/file_use.h"
#include "shell/form.h"
#include "shell/procedures.h"
#include "shell/records/mail.h"
#include "shell/records/checks.h"
#include "shell/records/plf.h"
#include "shell/records/zip.h"

namespace contacts {
namespace {

// Buttons that start a procedure of another area, by name: disabled while the program
// does not have it.
struct Neighbour {
  const char* button;
  const char* procedure;
};
constexpr Neighbour kZipPicker{"?ZipButton", "VORNA101"};
constexpr Neighbour kNeighbours[] = {
    kZipPicker, {"?AreaButton", "VORNA104"}, {"?CheckInfoButton", "VORNA080"}, {"?HelpButton", "VORNA125"}};

constexpr size_t kZipLength = 5;

class ContactForm : public shell::Form {
 public:
  ContactForm()
      : Form({.procedure = "vorna$VORNA003",
              .files = {&rec::MAIL, &rec::PLF, &rec::PAYEE, &rec::ZIP},
              .record = &rec::MAIL,
              .label = "P1$QUICKWINDOW",
              .closeQuestion = shell::CloseQuestion::AreYouSure,
              .showChanges = 0,
              .blobs = {&rec::MAI_LETTERS}}) {}

 private:
  rt::Record& mail() { return file().rec; }
  int control(const char* equate) { return window().byEquate(equate); }

  // ---- The form's particulars ----

  // A new contact's phone types (a copied contact keeps its own); no change of the user's.
  bool prime() override {
    primePhoneTypes(mail());
    return true;
  }
  // The day it was entered, which counts as a change: leaving a new form asks.
  void primed() override { mail().setInt(rec::MAI_DATE, rt::today()); }

  void bindControls() override {
    rt::Window& w = window();
    if (inserting()) w.setStatus(1, "Adding a MAIL Record");
    else if (changing()) w.setStatus(1, "Changing a MAIL Record");
    nameLine_ = nameLine(mail());
    bindContactChecks(w, mail());
    for (const Neighbour& n : kNeighbours) w.setDisabled(control(n.button), !shell::findProcedure(n.procedure));
  }

  int firstFocus() override { return control("?FirstName"); }

  // The access date is set before the record is compared with its copy, so a change
  // is saved whenever the stored access date was not today.
  void completing() override { mail().setInt(rec::MAI_ACCESSDATE, rt::today()); }

  void formEvent(const rt::Event& e) override {
    if (e.control == 0) return;
    if (e.control == control("?MoreNotes")) return moreNotes();
    if (e.kind == rt::EventKind::Selected && e.control == control("?Zip")) return lookUpZip();
    if (e.kind != rt::EventKind::Accepted) return;
    if (dialButton(window(), e.control, mail(), nameLine_)) return;
    const std::string equate = window().def().control(e.control).equate;
    if (equate == "?EmailButton") rt::platform::openAddress("MailTo:" + mail().getString(rec::MAI_NOTE2));
    else if (equate == "?WebButton") rt::platform::openAddress(mail().getString(rec::MAI_WEBSITE));
    else if (equate == "?AddlNotesButton") call(VORNA005);
    else if (equate == "?SponsorButton") takeOverSponsor();
    else if (equate == "?ContactCalendar") pickDate(true);
    else if (equate == "?AppointmentCalendar") pickDate(false);
    else if (equate == kZipPicker.button) pickZip();
    else for (const Neighbour& n : kNeighbours)
        if (equate == n.button)
          if (const shell::ProcedureFn fn = shell::findProcedure(n.procedure)) call(fn);
  }

  // ---- Control handlers ----

  // Whatever happened to the box, it shows again whether the additional notes hold text.
  void moreNotes() {
    followNotes(mail());
    window().display(control("?MoreNotes"));
  }

  void takeOverSponsor() {
    const std::string_view id = rt::clip(PickedSponsorId);
    if (id.size() > rec::MAI_SPONSORID.size) {
      // Cut, the id would name nobody, and the up-line would end at this member unseen.
      rt::message("This sponsor's ID Number is longer than the " + std::to_string(rec::MAI_SPONSORID.size) +
                      " characters the Sponsor ID can hold. Nothing was taken over.",
                  "Sponsor", rt::MessageIcon::Exclamation, rt::button::Ok);
      return;
    }
    mail().setString(rec::MAI_SPONSORID, id);
    // The runtime's reading of a number: a blank level is 0, so the new member is on 1.
    mail().setNumber(rec::MAI_LEVEL, rt::Decimal::read(PickedSponsorLevel).rounded(0) + 1);
    mail().setString(rec::MAI_SPONSOR, PickedSponsorName);
    refresh();
  }

  // A cancelled calendar leaves the date as it was; a date is cleared by blanking it. The
  // appointment calendar opens on the appointment's own date, or on today when it has none.
  void pickDate(bool contact) {
    if (contact) pickContactDate(mail(), "Contact Date");
    else pickAppointmentDate(mail(), "Appointment Date", false);
    refresh();
  }

  // Entering the zip field with a zip the zip file does not know offers the zip picker.
  // A zip file with no record at all offers nothing: it is optional.
  void lookUpZip() {
    if (!shell::findProcedure(kZipPicker.procedure)) return;
    rt::DataFile& zip = shell::dataFile(rec::ZIP);
    if (zip.records() == 0) return;
    zip.rec.setString(rec::ZIP_ZIP, mail().getString(rec::MAI_ZIP).substr(0, kZipLength));
    if (zip.get(rec::ZIP_KEYZIP)) return;
    pickZip();
  }

  // The zip picker fills city, state and zip of the contact; the form's own answer stays.
  void pickZip() {
    const shell::ProcedureFn picker = shell::findProcedure(kZipPicker.procedure);
    if (!picker) return;
    if (call(picker, rt::RequestSelect) != rt::ResponseCompleted) return;
    mail().setString(rec::MAI_ZIP, shell::dataFile(rec::ZIP).rec.getString(rec::ZIP_ZIP).substr(0, kZipLength));
    refresh();
  }

  std::string nameLine_;
};

}  // namespace

void VORNA003() { ContactForm().run(); }

}  // namespace contacts
