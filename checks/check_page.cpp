#include "checks/check_page.h"

#include "checks/check_writeback.h"

#include "runtime/window/program.h"
#include "shell/records/checks.h"

namespace checks {
namespace {

std::string listed(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += "\n    " + n;
  return out;
}

}  // namespace

std::string nameOf(const rt::Record& check) {
  std::string name = check.getText(rec::CHE_LASTNAME);
  const std::string number = check.getText(rec::CHE_CHECKNUMBER);
  if (!number.empty()) name += (name.empty() ? "" : " ") + number;
  return name.empty() ? "(no name)" : name;
}

CheckPage::CheckPage(shell::ReportParams params, std::string notWrittenBack)
    : ReportPattern(std::move(params)), notWrittenBack_(std::move(notWrittenBack)) {}

// A check whose account number cannot stand in the on-us field is not printed: its MICR
// line would run into the transit field.
bool CheckPage::accept() {
  if (!ReportPattern::accept()) return false;
  const rt::Record& check = mainFile().rec;
  if (PositionedMicrLine(micrValuesOf(check))) return true;
  tooLong_.push_back(nameOf(check));
  return false;
}

void CheckPage::buildTexts() {
  const rt::Record& check = mainFile().rec;
  micr_ = PositionedMicrLine(micrValuesOf(check)).value_or(std::string());
  cityStateZip_ = CityStateZipLine(check);
  payee_ = payeeOf(check.getString(rec::CHE_PAYTO));
  pointer_ = mainFile().pointer();
  name_ = nameOf(check);
}

std::optional<std::string> CheckPage::value(const std::string& name) {
  if (name == "MicrLine") return micr_;
  if (name == "CityStateZipLine") return cityStateZip_;
  if (name == "PAY:ADDRESS") return payee_.address;
  if (name == "PAY:CITYSTATEZIP") return payee_.cityStateZip;
  return std::nullopt;
}

void CheckPage::markPrintedBack(bool countDown) {
  const WriteBack w = markPrinted(mainFile(), pointer_, countDown);
  if (w == WriteBack::Failed || w == WriteBack::Gone) notWrittenBack();
}

// Checks printed but not written back would be printed (and paid) again; checks left out
// would be missed. Either is said before the pages are shown.
void CheckPage::scanEnded(bool) {
  std::string text;
  if (!notWritten_.empty()) text += notWrittenBack_ + listed(notWritten_);
  if (!tooLong_.empty()) {
    if (!text.empty()) text += "\n\n";
    text += "These checks were not printed: their account number is longer than the 18 characters the MICR "
            "line holds:" + listed(tooLong_);
  }
  if (!text.empty()) rt::message(text, "Check Printing", rt::MessageIcon::Exclamation);
}

}  // namespace checks
