// "Check Register - Printed Checks": every check printed so far, in six sort orders. The
// user finds and tags printed checks, opens or deletes one in the check form (clearing
// its "Printed" mark sends it back to the posting list), reprints the tagged checks and
// prints their register. Every visit starts with no check tagged.
#include "checks/check_lists.h"
#include "checks/checks.h"
#include "shell/branding.h"
#include "shell/procedures.h"
#include "shell/records/checks.h"
#include "shell/records/plf.h"
#include "shell/records/tagfile.h"
#include "shell/tagging.h"

namespace checks {
namespace {

constexpr Caller kRegisterCallers[] = {{"?Reprint", "VORNA015"}, {"?Report", "VORNA024"}, {"?Search", "VORNA025"}};

shell::BrowseSetup registerSetup() {
  return checkListSetup({.procedure = "vorna$VORNA011",
                         .filter = "(che:Done = 'Y')",
                         .files = {&rec::TagFile_, &rec::TagFile_, &rec::CHECKS, &rec::PLF},
                         .columns = {shell::markColumn(1), {&rec::CHE_FIRSTNAME}, {&rec::CHE_LASTNAME},
                                     {&rec::CHE_CHECKDATE}, {&rec::CHE_CHECKNUMBER}, {&rec::CHE_AMOUNT},
                                     {&rec::CHE_COMPANYNAME}, {&rec::CHE_CITY}, {&rec::CHE_STATE}, {&rec::CHE_ZIP}},
                         .icons = {"Mark"},
                         .tagTable = rec::PrintedChecksTagTable,
                         .updateForm = VORNA007});
}

}  // namespace

CheckRegister::CheckRegister() : CheckList(registerSetup(), kRegisterCallers, "VORNA025") {}

void CheckRegister::windowOpened() {
  CheckList::windowOpened();
  shell::bindProductName(window());
}

void VORNA011() { CheckRegister().run(); }

}  // namespace checks
