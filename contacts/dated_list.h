// The follow-up list and the appointments list: one list of the names that carry a date,
// each row marked as coming, due today or past, with the highlighted contact beside it and
// the buttons that write to it, open its web site, dial it, print the list's report, pick
// more names for it and clear the dates that have passed. Each list gives only its
// particulars (its key, filter, columns and the procedures its buttons start).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/value/date.h"
#include "runtime/value/decimal.h"
#include "runtime/value/record.h"
#include "shell/browse.h"

namespace contacts {

// Row icons: the date's (1 today, 2 coming, 3 past) and the appointment time's.
enum DatedIcon { NoIcon = 0, DueToday = 1, Coming = 2, Past = 3, Afternoon = 4, Morning = 5 };

// The mark of a row dated `day` (a day number; 0 none) seen on `today`.
int dateIcon(const rt::Decimal& day, rt::DayNumber today);
// The same for a day stored as a whole number, as a date field holds it.
int dateIcon(int64_t day, rt::DayNumber today);

// An appointment date as the lists, reports and filters read it: the text read as a
// number up to its first character that is not part of one (a blank text is 0), so
// that an imported "12/05/2020" counts as day 12.
rt::Decimal appointmentDay(const rt::Record& mail);

struct DatedListParts {
  std::string procedure;       // "vorna$VORNA037"
  const rt::Key* key = nullptr;
  std::string filter;          // the names the list shows
  std::vector<shell::Column> columns;
  shell::ProcedureFn updateForm = nullptr;  // insert, change, delete
  shell::ProcedureFn report = nullptr;      // the print button
  shell::ProcedureFn clearing = nullptr;    // the clear button; the list closes after it
  shell::ProcedureFn picker = nullptr;      // the add button; the list closes after it
};

shell::BrowseSetup datedListSetup(const DatedListParts& parts);
void runDatedList(const DatedListParts& parts);

// The particulars of the two lists, for the benchmarks that measure them.
DatedListParts followUpListParts();
DatedListParts appointmentListParts();

}  // namespace contacts
