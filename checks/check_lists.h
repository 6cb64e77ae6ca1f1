// The check register (VORNA011) and the monthly drafts (VORNA012) as classes, so that the
// benchmark can watch what they read; the program runs them through their procedures only.
// Both list CHECKS in the same six sort orders, from one setup (check_list_setup.cpp).
#pragma once

#include <cstdint>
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

// "Check Register - Printed Checks": the printed checks; reprints and reports the tagged.
class CheckRegister : public shell::Browse {
 public:
  CheckRegister();

 protected:
  void windowOpened() override;
  void otherEvent(const rt::Event& e) override;
};

// "Print Monthly Drafts": the checks with drafts left, the sum of the listed (or tagged)
// drafts' amounts; prints the tagged drafts as checks.
class MonthlyDrafts : public shell::Browse {
 public:
  MonthlyDrafts();

 protected:
  void windowOpened() override;
  // Exactly when the thumb stops are prepared: the first fill, a tab change, a forced
  // refresh, the draft form's return and a search.
  void listReloaded() override { addUpAmounts(); }
  void otherEvent(const rt::Event& e) override;

 private:
  void addUpAmounts();
  void search();

  rt::Decimal total_;
};

}  // namespace checks
