// The check prints of the posting list: style 1 (check, client copy and payee copy on a
// page) and style 2 (a signature line in place of the disclaimers) for the tagged checks
// of the highlighted check's last name, style 1 and three checks to a page for every
// unprinted check. Each check is marked printed, and but in style 2 its drafts left
// counted down, before its page is generated, the checks of a batch in one transaction;
// the reprints in the register are the way back. A check that another station marked
// since the run read it is left off the pages, and counted, so that two stations printing
// at once print each check once.
#include <string>
#include <vector>

#include "checks/check_globals.h"
#include "checks/check_page.h"
#include "checks/checks.h"
#include "runtime/window/program.h"
#include "shell/file_use.h"
#include "shell/records/checks.h"
#include "shell/records/dynalbls.h"
#include "shell/records/tagfile.h"
#include "shell/report_pattern.h"

namespace checks {
namespace {

struct CheckPrintRow {
  const char* procedure;
  bool heldLastName;  // only tagged checks of the held check's last name
  bool countDown;     // drafts left taken down
  std::vector<const rt::Layout*> files;
};

const CheckPrintRow kPrints[] = {
    {"VORNA013", true, true, {&rec::TagFile_, &rec::CHECKS, &rec::DYNALBLS, &rec::PAYEE}},
    {"VORNA017", true, false, {&rec::TagFile_, &rec::CHECKS, &rec::PAYEE}},
    {"VORNA016", false, true, {&rec::CHECKS, &rec::PAYEE}},
    {"VORNA019", false, true, {&rec::CHECKS, &rec::PAYEE}},
};

constexpr const char* kSavedLastName = "Report:Save::CHE:LastName";

shell::ReportParams paramsOf(const CheckPrintRow& row) {
  return {.procedure = std::string("vorna$") + row.procedure,
          .files = row.files,
          .main = &rec::CHECKS,
          .order = &rec::CHE_KEYLASTNAME,
          .filter = row.heldLastName
                        ? "UPPER(CHE:LastName) = UPPER(Report:Save::CHE:LastName) AND (Che:Done <> 'Y')"
                        : "Che:Done <> 'Y'",
          .total = shell::ReportTotal::Fixed,
          .fixedTotal = 500,
          .perEvent = 25,
          .tagTable = row.heldLastName ? rec::UnprintedChecksTagTable : int16_t{0},
          .marks = kCheckMarks};
}

class CheckPrint : public CheckPage {
 public:
  explicit CheckPrint(const CheckPrintRow& row)
      : CheckPage(paramsOf(row), {}),
        row_(row),
        savedLastName_(shell::dataFile(rec::CHECKS).rec.getString(rec::CHE_LASTNAME)) {}

 protected:
  void prepare() override { buildTexts(); }

  bool claimsBatch() const override { return true; }
  void claimBatch(std::vector<shell::Claimed>& batch) override { claimPrinted(batch, row_.countDown); }

  std::optional<std::string> value(const std::string& name) override {
    if (name == kSavedLastName) return savedLastName_;
    if (name == "CheckID") return CheckID.plain();
    return CheckPage::value(name);
  }

 private:
  const CheckPrintRow& row_;
  std::string savedLastName_;
};

void print(const char* procedure) {
  for (const auto& row : kPrints)
    if (std::string(row.procedure) == procedure) return CheckPrint(row).run();
}

}  // namespace

void VORNA013() { print("VORNA013"); }
void VORNA016() { print("VORNA016"); }
void VORNA017() { print("VORNA017"); }
void VORNA019() { print("VORNA019"); }

}  // namespace checks
