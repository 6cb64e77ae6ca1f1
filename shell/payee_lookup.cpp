/*
 * Resolves a typed payee name by a keyed read first, then by running the picker through the
 * caller's `call`. A payee found or picked stays in the PAYEE file's own record buffer, and
 * lookUpPayTo copies the picked name from there.
 */
#include "shell/payee_lookup.h"

#include "shell/browse.h"
#include "shell/file_use.h"
#include "shell/procedures.h"
#include "shell/records/checks.h"

namespace shell {

PayeeFound lookUpPayee(std::string_view payTo, const std::function<int32_t(ProcedureFn, int32_t)>& call) {
  rt::DataFile& payees = dataFile(rec::PAYEE);
  payees.rec.setString(rec::PAY_PAYTO, payTo);
  if (payees.get(rec::PAY_KEYPAYTO)) return PayeeFound::InFile;
  const ProcedureFn picker = findProcedure("VORNA009");
  if (!picker) return PayeeFound::None;
  // Only a payee the picker read again is taken: never a buffer an empty list cleared.
  if (call(picker, rt::RequestSelect) == rt::ResponseCompleted && handedBack(rec::PAYEE)) return PayeeFound::Picked;
  return PayeeFound::None;
}

PayeeFound lookUpPayTo(rt::Record& rec, const rt::Field& payTo, const std::function<int32_t(ProcedureFn, int32_t)>& call) {
  const PayeeFound found = lookUpPayee(rec.getString(payTo), call);
  // An InFile result leaves the field as typed, even where its letter case differs from the
  // payee's.
  if (found == PayeeFound::Picked) rec.setString(payTo, dataFile(rec::PAYEE).rec.getString(rec::PAY_PAYTO));
  return found;
}

}  // namespace shell
