/*
 * Decides which checks of a print run get a page, builds the texts of that page and claims the
 * checks in the file. accept() and buildTexts() read the main file's record buffer, so it must
 * hold the check concerned when they run; value() then answers from what buildTexts() last stored.
 * claimPrinted() and claimWith() turn write-back answers into shell claims. Names of checks that
 * need a word gather in four lists along the way, and scanEnded() joins them into one message.
 */
#include "checks/check_page.h"

#include "runtime/window/program.h"
#include "shell/records/checks.h"

namespace checks {
namespace {

// Each name brings its own line break in front, so the list follows a sentence directly and an
// empty one adds nothing.
std::string listed(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += "\n    " + n;
  return out;
}

}  // namespace

// The initializers go by position and the field pointers share one type, so two swapped ones would
// still compile.
const CheckFields kCheckFields{kCheckMicrFields, &rec::CHE_LASTNAME, &rec::CHE_CHECKNUMBER, &rec::CHE_CITY,
                               &rec::CHE_STATE, &rec::CHE_ZIP, &rec::CHE_PAYTO};
const CheckFields kBlankFields{kBlankMicrFields, &rec::CHE1_LASTNAME, &rec::CHE1_CHECKNUMBER, &rec::CHE1_CITY,
                               &rec::CHE1_STATE, &rec::CHE1_ZIP, nullptr};

const shell::PrintMarks kCheckMarks{
    .records = "checks",
    .caption = "Check Printing",
    .again = {"It is printed again from \"Check Register And Reprint Checks\": tag it there and press \"Reprint Tagged "
              "Checks\".",
              "They are printed again from \"Check Register And Reprint Checks\": tag them there and press \"Reprint "
              "Tagged Checks\"."}};

// The space goes in only between two non-empty parts: a check with just a number is named "1001",
// without a leading blank.
std::string nameOf(const rt::Record& check, const CheckFields& fields) {
  std::string name = check.getText(*fields.lastName);
  const std::string number = check.getText(*fields.checkNumber);
  if (!number.empty()) name += (name.empty() ? "" : " ") + number;
  return name.empty() ? "(no name)" : name;
}

// `fields` is kept by reference and must outlive the page. An empty `notWrittenBack` will do for a
// page that never calls claimWith(), the one place that fills notWritten_.
CheckPage::CheckPage(shell::ReportParams params, shell::OneOrMore notWrittenBack, const CheckFields& fields)
    : ReportPattern(std::move(params)), notWrittenBack_(std::move(notWrittenBack)), fields_(fields) {}

// A check whose account number cannot stand in the on-us field is not printed: its MICR
// line would run into the transit field.
bool CheckPage::accept() {
  // The base test goes first, so that a check outside this run is never named as too long.
  if (!ReportPattern::accept()) return false;
  const rt::Record& check = mainFile().rec;
  if (PositionedMicrLine(micrValuesOf(check, fields_.micr))) return true;
  tooLong_.push_back(nameOf(check, fields_));
  return false;
}

void CheckPage::buildTexts() {
  const rt::Record& check = mainFile().rec;
  // accept() keeps only whether the line fits, so it is built again here; the fallback to an empty
  // text also replaces the line of the check before.
  micr_ = PositionedMicrLine(micrValuesOf(check, fields_.micr)).value_or(std::string());
  cityStateZip_ = CityStateZipLine(check.getString(*fields_.city), check.getString(*fields_.state),
                                   check.getString(*fields_.zip));
  if (fields_.payTo) payee_ = payeeOf(check.getString(*fields_.payTo));
}

std::optional<std::string> CheckPage::value(const std::string& name) {
  if (name == "MicrLine") return micr_;
  if (name == "CityStateZipLine") return cityStateZip_;
  if (name == "PAY:ADDRESS") return payee_.address;
  if (name == "PAY:CITYSTATEZIP") return payee_.cityStateZip;
  // No value means the name is not known here, which differs from an empty text, a valid answer.
  return std::nullopt;
}

void CheckPage::claimPrinted(std::vector<shell::Claimed>& batch, bool countDown) {
  std::vector<int32_t> pointers;
  std::vector<shell::Claimed*> unprinted;
  for (shell::Claimed& c : batch) {
    // A check skipped here keeps the claim it came with.
    if (c.record.getString(rec::CHE_DONE) == "Y") continue;
    pointers.push_back(c.pointer);
    unprinted.push_back(&c);
  }
  std::vector<rt::Record> stored;
  // Answers, stored records and `unprinted` share one index, which is not the batch's: with A
  // already printed and B and C not, answers[0] belongs to B. `stored` comes back empty when the
  // whole batch failed, so it may be read only under Marked.
  const std::vector<WriteBack> answers = markPrintedTogether(mainFile(), pointers, countDown, &stored);
  for (size_t i = 0; i < answers.size(); ++i) {
    shell::Claimed& c = *unprinted[i];
    switch (answers[i]) {
      case WriteBack::Marked:
        c.claim = shell::Claim::Marked;
        c.record = stored[i];
        break;
      case WriteBack::AlreadyPrinted:
        c.claim = shell::Claim::Theirs;
        break;
      case WriteBack::Gone:  // deleted meanwhile, perhaps voided: it must not be paid
        c.claim = shell::Claim::Refused;
        gone_.push_back(nameOf(c.record, fields_));
        break;
      case WriteBack::Failed:
        c.claim = shell::Claim::Refused;
        notMarked_.push_back(nameOf(c.record, fields_));
        break;
    }
  }
}

shell::Claim CheckPage::claimWith(const std::function<WriteBack()>& write) {
  rt::DataFile& file = mainFile();
  // A copy, because the write-back reads the stored check into this same buffer and may change it
  // there before the write fails.
  const rt::Record asRead = file.rec;
  switch (write()) {
    case WriteBack::Marked:
      return shell::Claim::Marked;
    case WriteBack::AlreadyPrinted:
      return shell::Claim::Theirs;
    case WriteBack::Gone:
    case WriteBack::Failed:
      break;
  }
  file.rec = asRead;
  notWritten_.push_back(nameOf(asRead, fields_));
  return shell::Claim::Unmarked;
}

// Checks printed but not written back would be printed (and paid) again; checks left out
// would be missed. Either is said before the pages are shown.
void CheckPage::scanEnded(bool) {
  static const shell::OneOrMore kNotMarked{
      "This check was not printed: it could not be marked as printed, so it is still to be printed:",
      "These checks were not printed: they could not be marked as printed, so they are still to be printed:"};
  static const shell::OneOrMore kGone{"This check was not printed: another station deleted it meanwhile:",
                                      "These checks were not printed: another station deleted them meanwhile:"};
  static const shell::OneOrMore kTooLong{
      "This check was not printed: its account number is longer than the 18 characters the MICR line holds:",
      "These checks were not printed: their account number is longer than the 18 characters the MICR line holds:"};
  struct Listed {
    const std::vector<std::string>& names;
    const shell::OneOrMore& said;
  };
  std::string text;
  // The order here is the order in the message. A list without names is skipped, and a blank line
  // parts the groups, so one deleted check and two too long make two paragraphs.
  for (const Listed& l : {Listed{notMarked_, kNotMarked}, Listed{gone_, kGone}, Listed{notWritten_, notWrittenBack_},
                          Listed{tooLong_, kTooLong}}) {
    if (l.names.empty()) continue;
    if (!text.empty()) text += "\n\n";
    text += l.said.of(static_cast<int64_t>(l.names.size())) + listed(l.names);
  }
  if (!text.empty()) rt::message(text, "Check Printing", rt::MessageIcon::Exclamation);
}

}  // namespace checks
