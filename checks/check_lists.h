// The lists of checks as classes, so that the benchmarks can watch what they read; the
// program runs them through their procedures only. The check register (VORNA011) and the
// monthly drafts (VORNA012) list CHECKS in the same six sort orders, from one setup
// (check_list_setup.cpp); the posting list (posting_browse.h) shares their buttons.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "runtime/value/decimal.h"
#include "shell/browse.h"

namespace checks {

// What the two lists do not share: the procedure, the filter that makes them what they
// are, the files, the columns, the tag table and the update form.
struct CheckListParts {
  const char* procedure;  // "vorna$VORNA011"
  const char* filter;     // "(che:Done = 'Y')"
  std::vector<const rt::Layout*> files;
  std::vector<shell::Column> columns;
  std::vector<std::string> icons;
  int16_t tagTable;
  shell::ProcedureFn updateForm;
};
shell::BrowseSetup checkListSetup(CheckListParts parts);

// A button that calls another procedure with the highlighted check in the buffer, by the
// procedure's name: it stays disabled until that procedure is part of the program.
struct Caller {
  const char* button;
  const char* procedure;
};

// What the lists of checks do alike: every visit starts with no check tagged; the callers'
// buttons, which find the highlighted check in the buffer (the prints take its last name
// from it) and read the list again after; the search (`search`, none when null), whose
// answer tags or shows what it found.
class CheckList : public shell::Browse {
 protected:
  CheckList(shell::BrowseSetup setup, std::span<const Caller> callers, const char* search);
  void windowOpened() override;
  void otherEvent(const rt::Event& e) override;

 private:
  void search(shell::ProcedureFn fn);

  std::span<const Caller> callers_;
  const char* search_;
};

// "Check Register - Printed Checks": the printed checks; reprints and reports the tagged.
class CheckRegister : public CheckList {
 public:
  CheckRegister();

 protected:
  void windowOpened() override;
};

// "Print Monthly Drafts": the checks with drafts left, the sum of the listed (or tagged)
// drafts' amounts; prints the tagged drafts as checks.
class MonthlyDrafts : public CheckList {
 public:
  MonthlyDrafts();

 protected:
  void windowOpened() override;
  // Exactly when the thumb stops are prepared: the first fill, a tab change, a forced
  // refresh, the draft form's return and a search.
  void listReloaded() override { addUpAmounts(); }

 private:
  void addUpAmounts();

  rt::Decimal total_;
};

}  // namespace checks
