// The invoice's arithmetic, in exact decimals, on the ORDERS record buffer: what the form
// recomputes when one of its amount fields is accepted or gains the focus. Each amount is
// stored as it is computed (rounded half up to its field's two places); one that does not
// fit its field or does not show in its picture (the balance, held as text, within
// 999,999.99 either way) is not stored, and nothing after it is computed.
#pragma once

#include <optional>

#include "runtime/value/decimal.h"
#include "runtime/value/layout.h"
#include "runtime/value/record.h"

namespace invoices {

constexpr int kInvoiceLines = 8;

// The fields of item line n (1 to 8).
struct InvoiceLine {
  const rt::Field& item;      // ORD:ITEMNOn
  const rt::Field& disc;      // ORD:DISCn
  const rt::Field& quantity;  // ORD:Qn
  const rt::Field& price;     // ORD:Pn
  const rt::Field& total;     // ORD:Tn
};
const InvoiceLine& invoiceLine(int n);

// An amount too large for its field (rt::holdsAmount).
struct Overflow {
  const rt::Field* field;
  rt::Decimal value;
};
using Refused = std::optional<Overflow>;

// A price accepted: line n's total := quantity x price; the subtotal of the eight lines;
// when taxable ("Y") the tax := rate x subtotal (otherwise the tax stays as it is); the
// total := subtotal + tax + shipping.
Refused priceChanged(rt::Record& order, int line, const rt::Decimal& rate);
// Shipping or total accepted: the total := tax + shipping + subtotal.
Refused totalChanged(rt::Record& order);
// Paid accepted: the balance text := tax + shipping + subtotal - the number the paid text
// starts with ("1,000.00" reads as 1), written plain ("12.5", "12", "0", "-2.5").
Refused paidChanged(rt::Record& order);

}  // namespace invoices
