#include "checks/check_writeback.h"

#include "checks/check_lines.h"
#include "runtime/file/file_error.h"
#include "runtime/file/transaction.h"
#include "shell/records/checks.h"

namespace checks {
namespace {

bool printedMark(const rt::Record& check) {
  const std::string done = check.getString(rec::CHE_DONE);
  return done == "Y";
}

}  // namespace

WriteBack markPrinted(rt::DataFile& checks, int32_t pointer, bool countDown) {
  if (!rt::beginTransaction(checks)) return WriteBack::Failed;
  if (!checks.getByPointer(pointer)) {
    const bool gone = rt::errorCode() == rt::kRecordNotAvailable;
    rt::rollbackTransaction();
    return gone ? WriteBack::Gone : WriteBack::Failed;
  }
  if (printedMark(checks.rec)) {
    rt::rollbackTransaction();
    return WriteBack::AlreadyPrinted;
  }
  checks.rec.setString(rec::CHE_DONE, "Y");
  if (countDown) checks.rec.setString(rec::CHE_X2, countedDown(checks.rec.getString(rec::CHE_X2)));
  if (!checks.put()) {
    rt::rollbackTransaction();
    return WriteBack::Failed;
  }
  return rt::commitTransaction() ? WriteBack::Marked : WriteBack::Failed;
}

}  // namespace checks
