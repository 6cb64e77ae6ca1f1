// What every print of checks on a page does for each check, whichever checks it takes
// and whatever it writes back: it leaves out a check whose account number the MICR line
// cannot hold, builds the texts the page shows beside the check's fields (the MICR line,
// the city line, the payee's address on the client copy), and says once at the end which
// checks it left out or printed without writing them back. The same for the checks of
// CHECKS and the blank checks of BLANK, each through its own fields.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "checks/check_lines.h"
#include "checks/check_writeback.h"
#include "shell/report_pattern.h"

namespace checks {

// The fields a page's checks are built from, in the file the print scans.
struct CheckFields {
  MicrFields micr;
  const rt::Field *lastName, *checkNumber, *city, *state, *zip;
  const rt::Field* payTo;  // nullptr: no payee's address on the page
};
extern const CheckFields kCheckFields;  // CHE:
extern const CheckFields kBlankFields;  // CHE1:

// What the prints that mark checks printed call them, and where they are printed again.
extern const shell::PrintMarks kCheckMarks;

class CheckPage : public shell::ReportPattern {
 public:
  // `notWrittenBack`: what the closing message says of the checks that printed but could
  // not be written back through claimWith(), before their names (claimPrinted() never
  // prints a check it could not mark).
  CheckPage(shell::ReportParams params, shell::OneOrMore notWrittenBack, const CheckFields& fields = kCheckFields);

 protected:
  // The tag test, then the MICR line's room for the account number.
  bool accept() override;
  // The check in the buffer, as it prints: the texts its page shows beside its fields.
  void buildTexts();
  std::optional<std::string> value(const std::string& name) override;
  void scanEnded(bool completed) override;

  // The batch's checks about to print marked printed in the file, together (their drafts
  // left counted down with `countDown`); each marked one prints as stored. A check read
  // as printed already is reprinted as it is, not written. Theirs when another station
  // marked it since it was read; one another station deleted since is not printed and is
  // named at the end. When the marks cannot be written none of the batch prints:
  // Refused, named at the end, still to be printed.
  void claimPrinted(std::vector<shell::Claimed>& batch, bool countDown);
  // A write-back of the check about to print (`write`): Theirs as the write-back answers
  // AlreadyPrinted; Failed and Gone leave the buffer as read and the check printing,
  // named at the end.
  shell::Claim claimWith(const std::function<WriteBack()>& write);

 private:
  shell::OneOrMore notWrittenBack_;
  const CheckFields& fields_;
  std::string micr_, cityStateZip_;
  PayeeAddress payee_;
  std::vector<std::string> notWritten_, notMarked_, gone_, tooLong_;
};

// "Smith 1001": how a message names a check.
std::string nameOf(const rt::Record& check, const CheckFields& fields = kCheckFields);

}  // namespace checks
