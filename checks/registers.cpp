// The registers: one line per tagged check in check-date order, under a header that
// repeats on every page. "Print Tagged Report" of the check register lists its tagged
// printed checks with their memo (VORNA024); that of the monthly drafts lists its tagged
// drafts with drafts left, with their draft day and drafts left (VORNA091). Nothing is
// written. A page holds 43 lines: its flow area ends a quarter inch above the paper's
// bottom, so that no line is lost below the sheet.
#include <cstdint>
#include <string_view>

#include "checks/checks.h"
#include "shell/records/checks.h"
#include "shell/records/tagfile.h"
#include "shell/report_pattern.h"

namespace checks {
namespace {

struct RegisterRow {
  const char* procedure;
  const char* filter;
  int16_t tagTable;
};

constexpr RegisterRow kRegisters[] = {
    {"VORNA024", "Che:Done = 'Y'", rec::PrintedChecksTagTable},
    {"VORNA091", "Che:x2 <> 0", rec::DraftsTagTable},
};

void printRegister(std::string_view procedure) {
  for (const RegisterRow& row : kRegisters) {
    if (procedure != row.procedure) continue;
    // A tagged check without a date, which the date key leaves out, is listed too: first,
    // where a date of 0 sorts.
    shell::ReportPattern({.procedure = std::string("vorna$") + row.procedure,
                          .files = {&rec::TagFile_, &rec::CHECKS},
                          .main = &rec::CHECKS,
                          .order = &rec::CHE_KEYCHECKDATE,
                          .filter = row.filter,
                          .total = shell::ReportTotal::Fixed,
                          .fixedTotal = 500,
                          .perEvent = 25,
                          .tagTable = row.tagTable,
                          .withLeftOut = true})
        .run();
    return;
  }
}

}  // namespace

void VORNA024() { printRegister("VORNA024"); }
void VORNA091() { printRegister("VORNA091"); }

}  // namespace checks
