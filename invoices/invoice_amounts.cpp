/*
 * Recomputes an invoice's dependent amounts inside the record buffer. One helper stores each
 * result or returns it as refused, and a refusal ends the computation while amounts stored before
 * it stay. Later steps read the stored, rounded amounts back from the record.
 */
#include "invoices/invoice_amounts.h"

#include <array>

#include "runtime/value/picture.h"
#include "runtime/value/text.h"
#include "shell/records/orders.h"

namespace invoices {
namespace {

using namespace rec;

const std::array<InvoiceLine, kInvoiceLines> kLines{{
    {ORD_ITEMNO1, ORD_DISC1, ORD_Q1, ORD_P1, ORD_T1},
    {ORD_ITEMNO2, ORD_DISC2, ORD_Q2, ORD_P2, ORD_T2},
    {ORD_ITEMNO3, ORD_DISC3, ORD_Q3, ORD_P3, ORD_T3},
    {ORD_ITEMNO4, ORD_DISC4, ORD_Q4, ORD_P4, ORD_T4},
    {ORD_ITEMNO5, ORD_DISC5, ORD_Q5, ORD_P5, ORD_T5},
    {ORD_ITEMNO6, ORD_DISC6, ORD_Q6, ORD_P6, ORD_T6},
    {ORD_ITEMNO7, ORD_DISC7, ORD_Q7, ORD_P7, ORD_T7},
    {ORD_ITEMNO8, ORD_DISC8, ORD_Q8, ORD_P8, ORD_T8},
}};

// An amount is stored only where it shows: the balance, held as text, takes no more than
// its picture shows.
Refused store(rt::Record& r, const rt::Field& f, const rt::Decimal& value) {
  if (rt::holdsAmount(f, value) && r.setNumber(f, value)) return std::nullopt;
  return Overflow{&f, value};
}

rt::Decimal charged(const rt::Record& r) {
  return r.getDecimal(ORD_TAX) + r.getDecimal(ORD_SHIPPING) + r.getDecimal(ORD_SUBTOTAL);
}

}  // namespace

const InvoiceLine& invoiceLine(int n) { return kLines.at(static_cast<size_t>(n - 1)); }

Refused priceChanged(rt::Record& r, int line, const rt::Decimal& rate) {
  const InvoiceLine& l = invoiceLine(line);
  // Taxable at a rate of 0.065 with shipping 5.00, 3 x 19.99 gives 59.97, a tax of 3.89805 stored
  // as 3.90, and a total of 68.87 if the other lines are empty.
  if (Refused no = store(r, l.total, rt::Decimal(r.getInt(l.quantity)) * r.getDecimal(l.price))) return no;
  rt::Decimal subtotal;
  // The other lines count with their stored totals; their quantities and prices are not multiplied
  // again.
  for (const InvoiceLine& each : kLines) subtotal += r.getDecimal(each.total);
  if (Refused no = store(r, ORD_SUBTOTAL, subtotal)) return no;
  if (rt::clip(r.getString(ORD_TAXABLE)) == "Y")
    if (Refused no = store(r, ORD_TAX, rate * r.getDecimal(ORD_SUBTOTAL))) return no;
  return totalChanged(r);
}

Refused totalChanged(rt::Record& r) { return store(r, ORD_TOTAL, charged(r)); }

Refused paidChanged(rt::Record& r) {
  // Works from the parts, not the stored total; paying more than is charged gives a negative
  // balance.
  return store(r, ORD_BALANCE, charged(r) - rt::Decimal::read(r.getString(ORD_PAID)));
}

}  // namespace invoices
