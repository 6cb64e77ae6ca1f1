/*
 * Holds the picked company's return address and sales tax rate as globals that are set together
 * and cleared together. The address lines are padded to a fixed width from program start on, so a
 * reader finds blanks, not empty strings, before a company is picked.
 */
#include "invoices/return_address.h"

#include "shell/records/company.h"

namespace invoices {
namespace {

constexpr size_t kLine = 30, kNumber = 20;

// Cuts as well as fills: at width 30, a 34-character text loses its last four characters.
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

}  // namespace invoices
