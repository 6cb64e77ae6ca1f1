/*
 * Changes checks in the file within transactions, judging each by its record as stored now and not
 * as the print read it. A Change inspects and edits the fresh record and answers whether to write
 * it; changeStored() applies it to one check. markPrintedTogether() does so for a batch in a
 * single transaction, numberDraft() for one draft through rewrite(). All work in the buffer
 * checks.rec, so a caller that still needs its contents must copy them first.
 */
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

using Change = std::function<WriteBack(rt::Record&)>;

// Within the open transaction: the check at `pointer` as stored, changed by `change`
// (which answers Marked to have it written) and written.
WriteBack changeStored(rt::DataFile& checks, int32_t pointer, const Change& change) {
  // Only a missing record counts as Gone; another read error is Failed, which in a batch undoes
  // every mark.
  if (!checks.getByPointer(pointer)) return rt::errorCode() == rt::kRecordNotAvailable ? WriteBack::Gone : WriteBack::Failed;
  const WriteBack changed = change(checks.rec);
  if (changed != WriteBack::Marked) return changed;
  return checks.put() ? WriteBack::Marked : WriteBack::Failed;
}

// Inside one short transaction: the check at `pointer` changed and written. Nothing is
// kept of a change that was not Marked.
WriteBack rewrite(rt::DataFile& checks, int32_t pointer, const Change& change) {
  if (!rt::beginTransaction(checks)) return WriteBack::Failed;
  const WriteBack changed = changeStored(checks, pointer, change);
  if (changed != WriteBack::Marked) {
    rt::rollbackTransaction();
    return changed;
  }
  return rt::commitTransaction() ? WriteBack::Marked : WriteBack::Failed;
}

// `countDown` is captured by value, since the returned function outlives this call.
Change marking(bool countDown) {
  return [countDown](rt::Record& check) {
    if (printedMark(check)) return WriteBack::AlreadyPrinted;
    check.setString(rec::CHE_DONE, "Y");
    if (countDown) check.setString(rec::CHE_X2, countedDown(check.getString(rec::CHE_X2)));
    return WriteBack::Marked;
  };
}

}  // namespace

std::vector<WriteBack> markPrintedTogether(rt::DataFile& checks, const std::vector<int32_t>& pointers, bool countDown,
                                           std::vector<rt::Record>* stored) {
  // One answer per pointer even on failure, so callers can index the answers by pointer.
  const std::vector<WriteBack> failed(pointers.size(), WriteBack::Failed);
  if (stored) stored->clear();
  if (pointers.empty()) return {};
  if (!rt::beginTransaction(checks)) return failed;
  const Change mark = marking(countDown);
  std::vector<WriteBack> answers;
  answers.reserve(pointers.size());
  for (int32_t pointer : pointers) {
    answers.push_back(changeStored(checks, pointer, mark));
    // AlreadyPrinted and Gone let the batch go on, but one failure takes all back: Marked, Gone,
    // Failed is returned as three times Failed.
    if (answers.back() == WriteBack::Failed) {
      rt::rollbackTransaction();
      if (stored) stored->clear();
      return failed;
    }
    // Pushed for checks not marked too, to keep `stored` in step with `answers`; such an entry is
    // not a marked check.
    if (stored) stored->push_back(checks.rec);
  }
  if (!rt::commitTransaction()) {
    if (stored) stored->clear();
    return failed;
  }
  return answers;
}

WriteBack numberDraft(rt::DataFile& checks, int32_t pointer, const rt::Record& asRead, const std::string& number,
                      rt::DayNumber date) {
  return rewrite(checks, pointer, [&](rt::Record& draft) {
    // Compared before the lines below overwrite these same fields. CHE_DONE is neither tested nor
    // set here, unlike in marking().
    for (const rt::Field* f : {&rec::CHE_CHECKNUMBER, &rec::CHE_CHECKDATE, &rec::CHE_X2})
      if (draft.getText(*f) != asRead.getText(*f)) return WriteBack::AlreadyPrinted;
    draft.setString(rec::CHE_CHECKNUMBER, number);
    draft.setInt(rec::CHE_CHECKDATE, date);
    draft.setString(rec::CHE_X2, countedDown(draft.getString(rec::CHE_X2)));
    return WriteBack::Marked;
  });
}

}  // namespace checks
