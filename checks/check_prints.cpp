// The check prints of the posting list: style 1 (check, client copy and payee copy on a
// page) and style 2 (a signature line in place of the disclaimers) for the tagged checks
// of the highlighted check's last name, style 1 and three checks to a page for every
// unprinted check. Each check is marked printed, and but in style 2 its drafts left
// counted down, as its page is generated; the reprints in the register are the way back.
#include <string>
#include <vector>

#include "checks/check_globals.h"
#include "checks/check_lines.h"
#include "checks/check_writeback.h"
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
          .tagTable = row.heldLastName ? rec::UnprintedChecksTagTable : int16_t{0}};
}

// "Smith 1001": how a message names a check.
std::string nameOf(const rt::Record& check) {
  std::string name = check.getText(rec::CHE_LASTNAME);
  const std::string number = check.getText(rec::CHE_CHECKNUMBER);
  if (!number.empty()) name += (name.empty() ? "" : " ") + number;
  return name.empty() ? "(no name)" : name;
}

std::string listed(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += "\n    " + n;
  return out;
}

class CheckPrint : public shell::ReportPattern {
 public:
  explicit CheckPrint(const CheckPrintRow& row)
      : ReportPattern(paramsOf(row)),
        row_(row),
        savedLastName_(shell::dataFile(rec::CHECKS).rec.getString(rec::CHE_LASTNAME)) {}

 protected:
  // A check whose account number cannot stand in the on-us field is not printed: its
  // MICR line would run into the transit field.
  bool accept() override {
    if (!ReportPattern::accept()) return false;
    const rt::Record& check = mainFile().rec;
    if (PositionedMicrLine(micrValuesOf(check))) return true;
    tooLong_.push_back(nameOf(check));
    return false;
  }

  void prepare() override {
    const rt::Record& check = mainFile().rec;
    micr_ = PositionedMicrLine(micrValuesOf(check)).value_or(std::string());
    cityStateZip_ = CityStateZipLine(check);
    payee_ = payeeOf(check.getString(rec::CHE_PAYTO));
    pointer_ = mainFile().pointer();
    name_ = nameOf(check);
  }

  void writeBack() override {
    const WriteBack w = markPrinted(mainFile(), pointer_, row_.countDown);
    if (w == WriteBack::Failed || w == WriteBack::Gone) notMarked_.push_back(name_);
  }

  std::optional<std::string> value(const std::string& name) override {
    if (name == "MicrLine") return micr_;
    if (name == "CityStateZipLine") return cityStateZip_;
    if (name == "PAY:ADDRESS") return payee_.address;
    if (name == "PAY:CITYSTATEZIP") return payee_.cityStateZip;
    if (name == kSavedLastName) return savedLastName_;
    if (name == "CheckID") return CheckID.plain();
    return std::nullopt;
  }

  // Checks that printed but stayed unprinted in the file would be printed (and paid)
  // again; checks left out would be missed. Either is said before the pages are shown.
  void scanEnded(bool) override {
    std::string text;
    if (!notMarked_.empty())
      text += "These checks were printed but could not be marked as printed; they are still in the list of "
              "checks to print:" + listed(notMarked_);
    if (!tooLong_.empty()) {
      if (!text.empty()) text += "\n\n";
      text += "These checks were not printed: their account number is longer than the 18 characters the MICR "
              "line holds:" + listed(tooLong_);
    }
    if (!text.empty()) rt::message(text, "Check Printing", rt::MessageIcon::Exclamation);
  }

 private:
  const CheckPrintRow& row_;
  std::string savedLastName_;
  std::string micr_, cityStateZip_, name_;
  PayeeAddress payee_;
  int32_t pointer_ = 0;
  std::vector<std::string> notMarked_, tooLong_;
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
