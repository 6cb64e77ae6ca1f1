// The names list's particulars, shared by its procedure and the tables of its buttons.
#pragma once

#include <cstdint>
#include <span>

#include "runtime/value/date.h"
#include "runtime/value/record.h"
#include "shell/browse.h"

namespace contacts::hub {

// What a button of the names list does besides the browse's own buttons.
enum class Does {
  Run,              // calls `procedure` with `request` on the highlighted record
  RunInThread,      // starts `procedure` in a program thread of its own, beside the list
  StartProgram,     // starts the desktop's `program` without waiting for it
  Mail,             // opens "MailTo:" and the highlighted contact's e-mail address
  Web,              // opens the highlighted contact's web address
  PostDistributor,  // adds the highlighted member to his up-line's downline counts
  Search,           // the search by example
};

struct Button {
  const char* equate;
  Does does;
  const char* procedure = nullptr;  // by name in the table of procedures
  int32_t request = 0;
  const char* program = nullptr;
};

std::span<const Button> buttons();
// The list: files, sort orders and locators, columns and icons, tags, buttons by role.
shell::BrowseSetup setup();
// The icon beside a contact's first name: follow-up or appointment ahead, today or past.
int statusIcon(const rt::Record& contact, rt::DayNumber today);

}  // namespace contacts::hub
