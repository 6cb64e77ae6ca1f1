// "Names And Information": the hub of the contact book. A list of the names file in six
// sort orders with their locators, tags and a search by example; contacts added, opened,
// copied and deleted through the update and search form; a new distributor posted into
// his up-line's downline counts; and the other areas of the program started from it.
#include "contacts/names_hub.h"

#include <algorithm>

#include "contacts/contacts.h"
#include "contacts/highlighted_member.h"
#include "contacts/upline.h"
#include "runtime/file/file_error.h"
#include "runtime/platform/platform.h"
#include "runtime/value/text.h"
#include "runtime/window/program.h"
#include "shell/procedures.h"
#include "shell/records/mail.h"
#include "shell/warnings.h"

namespace contacts {
namespace {

using hub::Button;
using hub::Does;

// The downline counts, level 1 to 10.
constexpr const rt::Field* kLevelCounts[] = {&rec::MAI_L1, &rec::MAI_L2, &rec::MAI_L3, &rec::MAI_L4, &rec::MAI_L5,
                                             &rec::MAI_L6, &rec::MAI_L7, &rec::MAI_L8, &rec::MAI_L9, &rec::MAI_L10};
// The longest address the desktop is handed.
constexpr size_t kAddressLength = 119;

class NamesHub : public shell::Browse {
 public:
  NamesHub() : Browse(hub::setup()) {}

 private:
  void windowOpened() override {
    Browse::windowOpened();
    rt::Window& w = window();
    // A button whose procedure is not part of the program stays disabled.
    for (const Button& b : hub::buttons())
      if (b.procedure && !shell::findProcedure(b.procedure))
        if (const int n = w.byEquate(b.equate)) w.setDisabled(n, true);
  }

  // The downline panel's "Search Upline" starts from the member highlighted here, in
  // whichever thread the panel runs.
  void beforeRefresh() override {
    Browse::beforeRefresh();
    publishHighlightedMember(highlightedPointer());
  }
  void afterWindowClosed() override { publishHighlightedMember(0); }

  void otherEvent(const rt::Event& e) override {
    if (e.kind != rt::EventKind::Accepted || e.control == 0) return;
    for (const Button& b : hub::buttons())
      if (window().byEquate(b.equate) == e.control) return act(b);
  }

  void act(const Button& b) {
    switch (b.does) {
      case Does::Run: return runProcedure(b);
      case Does::RunInThread: return runInThread(b);
      case Does::StartProgram:
        rt::platform::startProgram(b.program);  // says so when the desktop has none
        forceRefresh();
        return;
      case Does::Mail: return open("MailTo:", rec::MAI_NOTE2);
      case Does::Web: return open("", rec::MAI_WEBSITE);
      case Does::PostDistributor: return postNewDistributor();
      case Does::Search: return search();
    }
  }

  // Another procedure on the highlighted record (read again first; with an empty list it
  // starts all the same). Its answer is not used; the list is shown again as it stands.
  void runProcedure(const Button& b) {
    const shell::ProcedureFn procedure = shell::findProcedure(b.procedure);
    if (!procedure) return;
    rereadHighlighted();
    call(procedure, b.request, false);
    afterCall();
  }

  void runInThread(const Button& b) {
    const shell::ProcedureFn procedure = shell::findProcedure(b.procedure);
    if (!procedure) return;
    rereadHighlighted();
    rt::startThread(procedure);
  }

  void afterCall() {
    restoreRequest();
    setResponse(rt::ResponseCancelled);
    refresh();
  }

  // The address from the highlighted contact, as the fields hold it, to the desktop.
  void open(const std::string& scheme, const rt::Field& field) {
    rereadHighlighted();
    std::string address = scheme + file().rec.getString(field);
    address.resize(std::min(address.size(), kAddressLength));
    rt::platform::openAddress(address);
  }

  // ---------------------------------------------------------------- the search

  void search() {
    const shell::ProcedureFn form = shell::findProcedure("VORNA023");
    searchForTags(form ? form : VORNA023);
  }

  // ---------------------------------------------------------------- Post New Distributor

  // The new distributor counts once more on each level of his up-line, up to ten levels:
  // his sponsor's level 1, the sponsor's sponsor's level 2, and so on. Each count is
  // written at once. A count that cannot take one more, or a read or write that fails,
  // ends the walk with a message; the counts written before stay.
  void postNewDistributor() {
    if (!rereadHighlighted()) return;
    rt::DataFile& f = file();
    const int32_t distributor = f.pointer();
    walkUpline(f, static_cast<int>(std::size(kLevelCounts)), [&](int level) {
      const rt::Field& count = *kLevelCounts[level - 1];
      if (f.rec.setNumber(count, f.rec.getNumber(count) + rt::Decimal(1))) return writeBack(f);
      countFull(level);
      return false;
    });
    f.getByPointer(distributor);
    refresh();
  }

  void countFull(int level) {
    const rt::Record& r = file().rec;
    const std::string name = std::string(rt::clip(r.getString(rec::MAI_FIRSTNAME))) + " " +
                             std::string(rt::clip(r.getString(rec::MAI_LASTNAME)));
    rt::message("The level " + std::to_string(level) + " count of " + name +
                    " is full; the new distributor was not posted there or above.",
                "Post New Distributor", rt::MessageIcon::Exclamation);
  }
};

}  // namespace

void VORNA001() {
  NamesHub().run();
  rt::ProcedureResponse = rt::ResponseCancelled;
}

}  // namespace contacts
