// "Reprint Tagged Checks": every check tagged in the check register, printed or not, in
// last-name order, one to a page, in style 1 (VORNA089, with the authorization text and
// the drafts-left countdown) or style 2 (VORNA090, a signature line). A reprint shows the
// check as stored: its number, date and MICR line. Only a check not yet marked printed
// (tagged through the search) is written back, marked printed and, in style 1, counted
// down from its stored count; a printed one is left as it is.
#include <string>
#include <string_view>

#include "checks/check_page.h"
#include "checks/checks.h"
#include "shell/records/checks.h"
#include "shell/records/tagfile.h"

namespace checks {
namespace {

struct ReprintRow {
  const char* procedure;
  bool countDown;
};

constexpr ReprintRow kReprints[] = {{"VORNA089", true}, {"VORNA090", false}};

shell::ReportParams reprintParams(const ReprintRow& row) {
  return {.procedure = std::string("vorna$") + row.procedure,
          .files = {&rec::TagFile_, &rec::CHECKS, &rec::PAYEE},
          .main = &rec::CHECKS,
          .order = &rec::CHE_KEYLASTNAME,
          .total = shell::ReportTotal::Records,
          .perEvent = 25,
          .tagTable = rec::PrintedChecksTagTable,
          .marks = kCheckMarks};
}

class Reprint : public CheckPage {
 public:
  explicit Reprint(const ReprintRow& row)
      : CheckPage(reprintParams(row), {}),
        countDown_(row.countDown) {}

 protected:
  void prepare() override { buildTexts(); }

  // A check read as printed is not written at all; one read as unprinted is marked as
  // stored, and left out when another station marked it meanwhile.
  bool claimsBatch() const override { return true; }
  void claimBatch(std::vector<shell::Claimed>& batch) override { claimPrinted(batch, countDown_); }

 private:
  bool countDown_;
};

void reprint(std::string_view procedure) {
  for (const ReprintRow& row : kReprints)
    if (procedure == row.procedure) return Reprint(row).run();
}

}  // namespace

void VORNA089() { reprint("VORNA089"); }
void VORNA090() { reprint("VORNA090"); }

}  // namespace checks
