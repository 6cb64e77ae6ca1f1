// The texts every check print builds for a check just before its band prints, written
// once for the posting prints, the reprints, the draft checks and the blank checks: the
// MICR line (as text and as placed for the bank), the city-state-zip line, the
// drafts-left countdown and the payee whose address the client copy shows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/value/layout.h"
#include "runtime/value/record.h"

namespace checks {

// What a MICR line is made of, as stored (blank-padded): the on-us and transit symbols
// the check form keeps ("C" and "A"), the check number, the nine transit characters and
// the account number.
struct MicrValues {
  std::string onUs, checkNumber, transitSymbol, transit, account;
};

// The fields a file keeps them in (CHECKS and BLANK have their own).
struct MicrFields {
  const rt::Field *onUs, *checkNumber, *transitSymbol, *transit, *account;
};
extern const MicrFields kCheckMicrFields;  // CHE:
extern const MicrFields kBlankMicrFields;  // CHE1:
MicrValues micrValuesOf(const rt::Record& check, const MicrFields& fields = kCheckMicrFields);

// The longest account number the on-us field holds (positions 15 to 32).
inline constexpr size_t kOnUsAccountLength = 18;

// 70 characters: on-us symbol, check number trimmed, on-us symbol, a blank, transit
// symbol, the nine transit characters as stored, transit symbol, a blank, account number
// trimmed, on-us symbol; blank-padded (46 characters at most are used).
std::string MicrLine(const MicrValues& v);

// The same values at the bank standard's places, the last character in position 1:
// positions 1-13 blank (the amount field, encoded by the bank), the account and its on-us
// symbol ending in 15 and 14, the transit field in 33-43, position 44 blank, the check
// number between on-us symbols ending in 45. nullopt when the account number is too long
// for the on-us field.
std::optional<std::string> PositionedMicrLine(const MicrValues& v);

// 30 characters: the city trimmed, ", ", the two state characters, a blank, the zip;
// blank-padded and cut at 30.
std::string CityStateZipLine(std::string_view city, std::string_view state, std::string_view zip);
std::string CityStateZipLine(const rt::Record& check);  // CHE: fields

// The drafts-left count after one more draft: the text read as a number and, when that
// is not zero, the number minus one as plain text; otherwise the text unchanged.
std::string countedDown(std::string_view draftsLeft);

// The payee a check is made out to: the first PAYEE record (by key, then pointer) whose
// name equals `payTo` ignoring case; address and city line blank when there is none. The
// PAYEE file must be open; its record buffer is left as it was.
struct PayeeAddress {
  std::string address, cityStateZip;
};
PayeeAddress payeeOf(std::string_view payTo);

}  // namespace checks
