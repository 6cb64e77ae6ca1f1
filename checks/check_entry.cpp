/*
 * Changes only the record passed in, keeping the entered and the paid amount in step.
 */
#include "checks/check_entry.h"

#include "shell/records/checks.h"

namespace checks {

void startEditing(rt::Record& check) {
  check.setString(rec::CHE_CKSIGN, "C");
  check.setString(rec::CHE_ANSIGN, "A");
  const rt::Decimal pays = check.getDecimal(rec::CHE_AMOUNT);
  // An entered amount other than zero stays, even where the paid one differs.
  if (check.getDecimal(rec::CHE_MONTHLYAMOUNT).isZero() && !pays.isZero())
    check.setDecimal(rec::CHE_MONTHLYAMOUNT, pays);
}

void payAmountEntered(rt::Record& check) {
  check.setDecimal(rec::CHE_AMOUNT, check.getDecimal(rec::CHE_MONTHLYAMOUNT));
}

}  // namespace checks
