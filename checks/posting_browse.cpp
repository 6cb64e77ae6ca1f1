// "Post Checks To Print": the checks not yet printed, in six sort orders, with the sum of
// their amounts. Checks are added, changed and deleted through the check form, and tagged
// here for the check prints; every visit starts with no check tagged.
#include "checks/check_globals.h"
#include "checks/checks.h"
#include "checks/posting_browse.h"
#include "runtime/window/program.h"
#include "shell/branding.h"
#include "shell/procedures.h"
#include "shell/records/checks.h"
#include "shell/records/plf.h"
#include "shell/records/tagfile.h"
#include "shell/tagging.h"

namespace checks {
namespace {

constexpr const char* kUnprinted = "(Che:Done <> 'Y')";

constexpr Caller kPostingCallers[] = {
    {"?PrintTagged", "VORNA014"},
    {"?PrintAll", "VORNA018"},
};

shell::OrderParts unprinted(const char* entry) { return {.entry = entry, .filter = kUnprinted}; }

shell::BrowseSetup postingSetup() {
  shell::BrowseSetup s;
  s.procedure = "vorna$VORNA006";
  s.label = "P1$QUICKWINDOW";
  s.file = &rec::CHECKS;
  s.files = {&rec::TagFile_, &rec::CHECKS, &rec::PLF};
  s.list = "?List";
  s.message = "Browsing Records";
  s.sheet = "?Sheet";
  // "ID #" lists the checks by city, as it always has; typing there locates by city.
  s.orders = {
      {&rec::CHE_KEYFIRSTNAME, unprinted("?FirstNameLocator")},
      {&rec::CHE_KEYLASTNAME, unprinted("?LastNameLocator")},
      {&rec::CHE_KEYCOMPANYNAME, unprinted("?CompanyLocator")},
      {&rec::CHE_KEYCITY, unprinted("")},
      {&rec::CHE_KEYSTATE, unprinted("?StateLocator")},
      {&rec::CHE_KEYCHECKNUMBER, unprinted("?CheckNumberLocator")},
  };
  s.columns = {shell::markColumn(1), {&rec::CHE_FIRSTNAME}, {&rec::CHE_LASTNAME}, {&rec::CHE_COMPANYNAME},
               {&rec::CHE_AMOUNT},   {&rec::CHE_CHECKNUMBER}, {&rec::CHE_STATE},   {&rec::CHE_ZIP}};
  s.icons = {"Mark"};
  s.tagTable = rec::UnprintedChecksTagTable;
  s.tagValue = &rec::CHE_FIRSTNAME;
  s.updateForm = VORNA007;
  s.buttons = {.insert = "?Insert",
               .change = "?Change",
               .remove = "?Delete",
               .close = "?Close",
               .tag = "?Tag",
               .untag = "?Untag",
               .tagAll = "?TagAll",
               .untagAll = "?UntagAll"};
  return s;
}

}  // namespace

PostingBrowse::PostingBrowse() : CheckList(postingSetup(), kPostingCallers, nullptr) {}

void PostingBrowse::windowOpened() {
  rt::Window& w = window();
  shell::bindProductName(w);
  // Shown only: the figure is the sum the list works out, nothing to type over.
  w.bind(w.byEquate("?Total"), rt::bindPicture(total_, "@n$14.2"));
  CheckList::windowOpened();
}

void PostingBrowse::otherEvent(const rt::Event& e) {
  if (e.control != 0 && e.control == listControl()) {
    CheckID = file().rec.getNumber(rec::CHE_CHECKID);
    return;
  }
  CheckList::otherEvent(e);
}

// The sum of every listed check, tagged or not, exactly: a sum too large for the amount
// field still shows as it is.
void PostingBrowse::addUpAmounts() {
  total_ = sumOf(rec::CHE_AMOUNT);
}

void VORNA006() { PostingBrowse().run(); }

}  // namespace checks
