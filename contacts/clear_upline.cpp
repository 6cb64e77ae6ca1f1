// "Clear View Above": takes every up-line mark off the names file, behind the progress
// window. The file is read in its own order and the bar counts bytes; only the records
// that carry a mark are written back, and only they count toward a batch. Rewriting an
// unmarked record would change nothing in it but move its change counter, so that a
// contact form open on it at another station could no longer save.
#include "contacts/contacts.h"
#include "runtime/value/text.h"
#include "shell/process.h"
#include "shell/records/mail.h"

namespace contacts {
namespace {

class ClearUpline : public shell::Process {
 public:
  ClearUpline()
      : Process({.files = {&rec::MAIL},
                 .file = &rec::MAIL,
                 .order = nullptr,
                 .filter = "",
                 .actsOn = [](const rt::Record& r) { return !rt::isBlank(r.getString(rec::MAI_FROMWHAT)); },
                 .title = "Processing Records",
                 .upper = "Clearing Upline",
                 .total = shell::ProcessTotal::Bytes,
                 .batchSize = 1000}) {}

 protected:
  void change(rt::Record& r) override { r.setString(rec::MAI_FROMWHAT, ""); }
};

}  // namespace

void VORNA162() { ClearUpline().run(); }

}  // namespace contacts
