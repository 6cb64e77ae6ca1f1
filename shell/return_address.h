// The return address and the sales-tax rate of the company picked last: the invoice
// form computes its tax at the rate; the invoice prints, the invoice shipping labels, the
// shipping labels and the envelopes print the address. Blank and 0 when the program
// starts; they stay until the next pick in any of the company picks. One set for the
// whole program: its threads run one at a time, so no lock guards them.
#pragma once

#include <optional>
#include <string>

#include "runtime/value/decimal.h"
#include "runtime/value/record.h"

namespace shell {

struct ReturnAddressLines {
  std::string ReturnAddressName;          // STRING(30)
  std::string ReturnAddressStreet;        // STRING(30)
  std::string ReturnAddressCityStateZip;  // STRING(30)
  std::string ReturnAddressPhone;         // STRING(20): the phone's plain digits
  std::string ReturnAddressFax;           // STRING(20)
};

extern ReturnAddressLines ReturnAddress;
extern rt::Decimal SalesTaxRate;  // DECIMAL(7,5): 0.06500 for 6.5 %

// All six from a COMPANY record: the three texts as stored, the rate, then phone and fax
// as the plain digits of their numbers ("-" before a negative one, "0" for none),
// blank-padded to 20.
void SetReturnAddress(const rt::Record& company);
// Blank texts and a rate of 0, as at the program's start.
void ClearReturnAddress();

// The member a report binds by its name ("ReturnAddressName", ..., "SalesTaxRate" in
// plain form); nullopt for any other name.
std::optional<std::string> returnAddressValue(const std::string& name);

}  // namespace shell
