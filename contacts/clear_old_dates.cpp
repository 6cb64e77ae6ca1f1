// Clearing the follow-ups and the appointments whose day has passed. Only names that
// have such a date are touched: a name without one keeps its notes and letter, which no
// list shows and so nothing would bring back. The follow-ups are written through the
// view; the appointments through the names file's update routine, each read under watch,
// so that a name another station changed meanwhile stops the run rather than losing
// that station's change.
#include <vector>

#include "contacts/contacts.h"
#include "shell/process.h"
#include "shell/record_update.h"
#include "shell/records/mail.h"

namespace contacts {
namespace {

struct Clearing {
  const char* upper;
  const rt::Key* key;
  const char* filter;
  std::vector<const rt::Field*> fields;  // blanked (numbers set to 0)
  std::vector<const rt::Memo*> memos;    // emptied
  bool throughUpdate;                    // UpdateMailRecord rather than the view
};

const Clearing kFollowUps{"Clearing Contact Information",
                          &rec::MAI_KEYCONTACT,
                          "(Mai:ContDay > 0) AND (Mai:ContDay < Today())",
                          {&rec::MAI_FOLLOWUP, &rec::MAI_CONTDATE, &rec::MAI_CONTDAY},
                          {&rec::MAI_CONTACTNOTES, &rec::MAI_CONTACTLETTER},
                          false};

const Clearing kAppointments{"Clearing Old Appointments",
                             &rec::MAI_APOINTDATE,
                             "(MAI:AppointmentDate > 0) AND (MAI:AppointmentDate < Today())",
                             {&rec::MAI_APPOITMENTTYPE, &rec::MAI_APPOINTMENTDATE, &rec::MAI_APPOINTMENTTIME,
                              &rec::MAI_APPOINTMENTSUBJECT, &rec::MAI_AM, &rec::MAI_PM},
                             {&rec::MAI_APPOINTMENTNOTES},
                             true};

class ClearOldDates : public shell::Process {
 public:
  explicit ClearOldDates(const Clearing& c)
      : Process({.files = {&rec::MAIL},
                 .file = &rec::MAIL,
                 .order = c.key,
                 .filter = c.filter,
                 .watchReads = c.throughUpdate,
                 .upper = c.upper,
                 .total = shell::ProcessTotal::Fixed,
                 .fixedTotal = 100}),
        clearing_(c) {}

 protected:
  void change(rt::Record& r) override {
    for (const rt::Field* f : clearing_.fields) {
      if (f->type == rt::FieldType::String) r.setString(*f, "");
      else r.setInt(*f, 0);
    }
    for (const rt::Memo* m : clearing_.memos) r.setMemo(*m, "");
  }

  bool act() override {
    if (!clearing_.throughUpdate) return Process::act();
    change(file().rec);
    return shell::UpdateMailRecord(0) == shell::RecordWritten;
  }

 private:
  const Clearing& clearing_;
};

}  // namespace

void VORNA155() { ClearOldDates(kFollowUps).run(); }
void VORNA152() { ClearOldDates(kAppointments).run(); }

}  // namespace contacts
