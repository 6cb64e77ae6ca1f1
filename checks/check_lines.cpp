/*
 * Builds the texts printed on a check from its stored fields, and finds the payee's address.
 * micrValuesOf reads the MICR parts through a table of fields, so the same two line builders serve
 * both files. The builders trim or pad each part themselves, so callers pass the values as stored.
 */
#include "checks/check_lines.h"

#include "runtime/value/decimal.h"
#include "shell/file_use.h"
#include "shell/records/checks.h"

namespace checks {
namespace {

// The result points into the caller's characters, which must outlive it.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Cut or blank-padded to `width`.
std::string fixed(std::string s, size_t width) {
  s.resize(width, ' ');
  return s;
}

}  // namespace

const MicrFields kCheckMicrFields{&rec::CHE_CKSIGN, &rec::CHE_CHECKNUMBER, &rec::CHE_ANSIGN, &rec::CHE_TRANSIT,
                                  &rec::CHE_ACCOUNTNUMBER};
const MicrFields kBlankMicrFields{&rec::CHE1_CKSIGN, &rec::CHE1_CHECKNUMBER, &rec::CHE1_ANSIGN, &rec::CHE1_TRANSIT,
                                  &rec::CHE1_ACCOUNTNUMBER};

MicrValues micrValuesOf(const rt::Record& check, const MicrFields& f) {
  return {check.getString(*f.onUs), check.getString(*f.checkNumber), check.getString(*f.transitSymbol),
          check.getString(*f.transit), check.getString(*f.account)};
}

std::string MicrLine(const MicrValues& v) {
  const std::string onUs = fixed(v.onUs, 1), transitSymbol = fixed(v.transitSymbol, 1);
  std::string line = onUs;
  line += trimmed(v.checkNumber);
  line += onUs + " " + transitSymbol + fixed(v.transit, 9) + transitSymbol + " ";
  line += trimmed(v.account);
  line += onUs;
  return fixed(std::move(line), 70);
}

std::optional<std::string> PositionedMicrLine(const MicrValues& v) {
  const std::string_view account = trimmed(v.account);
  // Cutting the account would print a different one, so the caller gets no line at all.
  if (account.size() > kOnUsAccountLength) return std::nullopt;
  const std::string onUs = fixed(v.onUs, 1), transitSymbol = fixed(v.transitSymbol, 1);
  std::string line = onUs;                                                     // 45 and up
  line += trimmed(v.checkNumber);
  line += onUs + " ";                                                          // 45, 44
  line += transitSymbol + fixed(v.transit, 9) + transitSymbol;                 // 43-33
  // The blanks go before the account: one of 10 characters gets 8 and still ends in position 15.
  // The check above keeps this subtraction from wrapping below zero.
  line += std::string(kOnUsAccountLength - account.size(), ' ');               // 32 ...
  line += account;                                                             // ... 15
  line += onUs;                                                                // 14
  line += std::string(13, ' ');                                                // 13-1
  // Not padded to a fixed width: places count from the right, so blanks added at the end would
  // shift them all. A four-character check number gives 50 characters.
  return line;
}

std::string CityStateZipLine(std::string_view city, std::string_view state, std::string_view zip) {
  std::string line(trimmed(city));
  line += ", ";
  line += fixed(std::string(state), 2);
  line += ' ';
  line += zip;
  // A long city costs the end of the zip: 22 characters leave room for three of it.
  return fixed(std::move(line), 30);
}

std::string CityStateZipLine(const rt::Record& check) {
  return CityStateZipLine(check.getString(rec::CHE_CITY), check.getString(rec::CHE_STATE),
                          check.getString(rec::CHE_ZIP));
}

std::string countedDown(std::string_view draftsLeft) {
  const rt::Decimal n = rt::Decimal::read(draftsLeft);
  // "1" becomes "0", which then stays "0" instead of turning negative.
  if (n.isZero()) return std::string(draftsLeft);
  return (n - 1).plain();
}

PayeeAddress payeeOf(std::string_view payTo) {
  rt::DataFile& payees = shell::dataFile(rec::PAYEE);
  const rt::Record kept = payees.rec;
  PayeeAddress found;
  payees.rec.clear();
  payees.rec.setString(rec::PAY_PAYTO, payTo);
  // A blank name is not looked up, as it could match a payee stored without one.
  if (!trimmed(payTo).empty() && payees.get(rec::PAY_KEYPAYTO))
    found = {payees.rec.getString(rec::PAY_ADDRESS), payees.rec.getString(rec::PAY_CITYSTATEZIP)};
  payees.rec = kept;
  return found;
}

}  // namespace checks
