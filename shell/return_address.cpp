/*
 * Holds the address lines and tax rate of one company as program-wide values that reports fetch by
 * name. Setting and clearing both replace all six values, so nothing of the former company is left
 * behind.
 */
#include "shell/return_address.h"

#include "shell/records/company.h"

namespace shell {
namespace {

constexpr size_t kLine = 30, kNumber = 20;

// Makes the text exactly `width` long: a shorter one gets trailing blanks, a longer one loses its
// end. With a width of 30, 34 characters lose their last 4 and an empty text becomes 30 blanks.
std::string padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

ReturnAddressLines blankLines() {
  const std::string line(kLine, ' '), number(kNumber, ' ');
  return {line, line, line, number, number};
}

}  // namespace

ReturnAddressLines ReturnAddress = blankLines();
rt::Decimal SalesTaxRate;

void SetReturnAddress(const rt::Record& company) {
  ReturnAddress.ReturnAddressName = padded(company.getString(rec::COM_COMPANYNAME), kLine);
  ReturnAddress.ReturnAddressStreet = padded(company.getString(rec::COM_ADDRESS), kLine);
  ReturnAddress.ReturnAddressCityStateZip = padded(company.getString(rec::COM_CITYSTATEZIP), kLine);
  SalesTaxRate = company.getDecimal(rec::COM_SALESTAX);
  ReturnAddress.ReturnAddressPhone = padded(company.getDecimal(rec::COM_PHONE).plain(), kNumber);
  ReturnAddress.ReturnAddressFax = padded(company.getDecimal(rec::COM_FAX).plain(), kNumber);
}

void ClearReturnAddress() {
  ReturnAddress = blankLines();
  SalesTaxRate = rt::Decimal();
}

// Names match exactly, case included. Texts come back with their padding, so a blank line is 30 or
// 20 blanks, not nullopt.
std::optional<std::string> returnAddressValue(const std::string& name) {
  if (name == "ReturnAddressName") return ReturnAddress.ReturnAddressName;
  if (name == "ReturnAddressStreet") return ReturnAddress.ReturnAddressStreet;
  if (name == "ReturnAddressCityStateZip") return ReturnAddress.ReturnAddressCityStateZip;
  if (name == "ReturnAddressPhone") return ReturnAddress.ReturnAddressPhone;
  if (name == "ReturnAddressFax") return ReturnAddress.ReturnAddressFax;
  if (name == "SalesTaxRate") return SalesTaxRate.plain();
  return std::nullopt;
}

}  // namespace shell
