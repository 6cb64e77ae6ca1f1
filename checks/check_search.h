// The two searches of the check lists as setups of the shell's search form, so that tests
// and the benchmark can run one and see what it read; the program runs them through
// VORNA025 and VORNA092.
#pragma once

#include "shell/search_form.h"

namespace checks {

// The check search of the register: sixteen fields of CHECKS, tagging in table 2.
shell::SearchFormSetup checkSearchSetup();
// The draft-day search of the monthly drafts: the draft day, tagging in table 8.
shell::SearchFormSetup draftDaySearchSetup();

}  // namespace checks
