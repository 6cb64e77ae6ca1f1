#include "checks/check_writeback.h"

#include <functional>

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

// Inside one short transaction: the check at `pointer` as stored, changed by `change`
// (which answers Marked to have it written) and written.
WriteBack rewrite(rt::DataFile& checks, int32_t pointer, const std::function<WriteBack(rt::Record&)>& change) {
  if (!rt::beginTransaction(checks)) return WriteBack::Failed;
  if (!checks.getByPointer(pointer)) {
    const bool gone = rt::errorCode() == rt::kRecordNotAvailable;
    rt::rollbackTransaction();
    return gone ? WriteBack::Gone : WriteBack::Failed;
  }
  const WriteBack changed = change(checks.rec);
  if (changed != WriteBack::Marked) {
    rt::rollbackTransaction();
    return changed;
  }
  if (!checks.put()) {
    rt::rollbackTransaction();
    return WriteBack::Failed;
  }
  return rt::commitTransaction() ? WriteBack::Marked : WriteBack::Failed;
}

}  // namespace

WriteBack markPrinted(rt::DataFile& checks, int32_t pointer, bool countDown) {
  return rewrite(checks, pointer, [countDown](rt::Record& check) {
    if (printedMark(check)) return WriteBack::AlreadyPrinted;
    check.setString(rec::CHE_DONE, "Y");
    if (countDown) check.setString(rec::CHE_X2, countedDown(check.getString(rec::CHE_X2)));
    return WriteBack::Marked;
  });
}

WriteBack numberDraft(rt::DataFile& checks, int32_t pointer, const rt::Record& asRead, const std::string& number,
                      rt::DayNumber date) {
  return rewrite(checks, pointer, [&](rt::Record& draft) {
    for (const rt::Field* f : {&rec::CHE_CHECKNUMBER, &rec::CHE_CHECKDATE, &rec::CHE_X2})
      if (draft.getText(*f) != asRead.getText(*f)) return WriteBack::AlreadyPrinted;
    draft.setString(rec::CHE_CHECKNUMBER, number);
    draft.setInt(rec::CHE_CHECKDATE, date);
    draft.setString(rec::CHE_X2, countedDown(draft.getString(rec::CHE_X2)));
    return WriteBack::Marked;
  });
}

}  // namespace checks
