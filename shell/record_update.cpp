#include "shell/record_update.h"

#include <algorithm>

#include "runtime/file/file_error.h"
#include "runtime/file/transaction.h"
#include "runtime/window/program.h"
#include "shell/file_use.h"
#include "shell/records/records.h"
#include "shell/saved_error.h"
#include "shell/warnings.h"

namespace shell {
namespace {

constexpr int kWaitSeconds = 2;

// Waits at most two seconds for other stations' writes. The wait is spent without the
// baton, so the program's other threads go on meanwhile.
bool frameTransaction(rt::DataFile& file) {
  if (rt::currentThread() == 0) return rt::beginTransaction(file, kWaitSeconds);
  rt::WithoutBaton outside;
  return rt::beginTransaction(file, kWaitSeconds);
}

// The failed step's error is kept (and the transaction rolled back) before the warning,
// so the warning reports it and not the rollback's.
uint8_t refuse(int32_t warning, const std::string& text1, const std::string& text2) {
  SaveFileError();
  ShowWarning(warning, text1, text2);
  return RecordNotWritten;
}

}  // namespace

uint8_t UpdateRecord(const RecordRoutines& r, uint8_t showChanges) {
  rt::DataFile& file = dataFile(*r.file);
  if (!frameTransaction(file)) return refuse(34, r.label, "Update");
  SavedPosition = file.position(*r.firstKey);
  if (file.put() && rt::commitTransaction()) return RecordWritten;
  SaveFileError();
  if (savedError().SavedErrorCode != rt::kRecordChangedByAnotherStation) {
    ShowWarningWithText(15, r.label);
    return RecordNotWritten;
  }
  if (showChanges == 1) ShowWarningNoText(38);
  else ShowWarningWithText(15, "Record Changed by Another Station");
  // The other station's version goes into the buffer, watched, so that a further change
  // made meanwhile is caught by the next write too.
  file.watch();
  file.reget(SavedPosition);
  return RecordChangedElsewhere;
}

bool changeStoredRecord(rt::DataFile& file, const std::function<bool(rt::Record&)>& change) {
  return changeStoredRecord(file, file.pointer(), change);
}

bool changeStoredRecord(rt::DataFile& file, int32_t pointer, const std::function<bool(rt::Record&)>& change) {
  // Another station would have to write the record again and again in the moment between
  // a read and a write for this to give up.
  constexpr int kTries = 5;
  for (int tries = 0; tries < kTries; ++tries) {
    file.watch();
    if (!file.getByPointer(pointer)) return false;
    if (!change(file.rec)) return true;
    if (file.put()) return true;
    if (rt::errorCode() != rt::kRecordChangedByAnotherStation) return false;
  }
  return false;
}

uint8_t DeleteRecord(const RecordRoutines& r) {
  rt::DataFile& file = dataFile(*r.file);
  // The position names the record itself, not its key value: records sharing the value
  // are left alone, and a record that is gone is not replaced by a neighbour.
  const std::string position = file.position(*r.firstKey);
  if (!frameTransaction(file)) return refuse(34, r.label, "Delete");
  if (file.reget(position) && file.erase() && rt::commitTransaction()) return RecordWritten;
  refuse(17, "", r.label);
  // A delete rolled back leaves the record current again, so that trying again works.
  file.reget(position);
  return RecordNotWritten;
}

#define ZR_RECORD_ROUTINES(Name, layout)                                                            \
  void Snapshot##Name##Record() {}                                                                  \
  uint8_t Update##Name##Record(uint8_t showChanges) { return UpdateRecord(*routinesOf(layout), showChanges); } \
  uint8_t Delete##Name##Record() { return DeleteRecord(*routinesOf(layout)); }

ZR_RECORD_ROUTINES(Zip, rec::ZIP)
ZR_RECORD_ROUTINES(Web, rec::WEB)
ZR_RECORD_ROUTINES(Payee, rec::PAYEE)
ZR_RECORD_ROUTINES(Orders, rec::ORDERS)
ZR_RECORD_ROUTINES(Mail, rec::MAIL)
ZR_RECORD_ROUTINES(Information, rec::INFORMAT)
ZR_RECORD_ROUTINES(Inventor, rec::INVENTOR)
ZR_RECORD_ROUTINES(Help, rec::HELP)
ZR_RECORD_ROUTINES(Checks, rec::CHECKS)
ZR_RECORD_ROUTINES(Cards, rec::CARDS)
ZR_RECORD_ROUTINES(Company, rec::COMPANY)
ZR_RECORD_ROUTINES(Blank, rec::BLANK)
ZR_RECORD_ROUTINES(AreaCode, rec::AREACODE)
#undef ZR_RECORD_ROUTINES

namespace {

// clang-format off
const RecordRoutines kRoutines[] = {
  {&rec::ZIP,      &rec::ZIP_KEYCITY,            "Zip",         SnapshotZipRecord,         UpdateZipRecord,         DeleteZipRecord},
  {&rec::WEB,      &rec::WEB_KEYSITENAME,        "Web",         SnapshotWebRecord,         UpdateWebRecord,         DeleteWebRecord},
  {&rec::PAYEE,    &rec::PAY_KEYPAYTO,           "Payee",       SnapshotPayeeRecord,       UpdatePayeeRecord,       DeletePayeeRecord},
  {&rec::ORDERS,   &rec::ORD_KEYFIRSTNAME,       "ORDERS",      SnapshotOrdersRecord,      UpdateOrdersRecord,      DeleteOrdersRecord},
  {&rec::MAIL,     &rec::MAI_KEYFIRSTNAME,       "MAIL",        SnapshotMailRecord,        UpdateMailRecord,        DeleteMailRecord},
  {&rec::INFORMAT, &rec::INF_KEYINFORMATIONFILE, "Information", SnapshotInformationRecord, UpdateInformationRecord, DeleteInformationRecord},
  {&rec::INVENTOR, &rec::INV_KEYITEM,            "INVENTOR",    SnapshotInventorRecord,    UpdateInventorRecord,    DeleteInventorRecord},
  {&rec::HELP,     &rec::HEL_KEYHELP,            "Help",        SnapshotHelpRecord,        UpdateHelpRecord,        DeleteHelpRecord},
  {&rec::CHECKS,   &rec::CHE_KEYFIRSTNAME,       "Checks",      SnapshotChecksRecord,      UpdateChecksRecord,      DeleteChecksRecord},
  {&rec::CARDS,    &rec::CAR_KEYBUSINESSNAME,    "Cards",       SnapshotCardsRecord,       UpdateCardsRecord,       DeleteCardsRecord},
  {&rec::COMPANY,  &rec::COM_KEYCOMPANY,         "COMPANY",     SnapshotCompanyRecord,     UpdateCompanyRecord,     DeleteCompanyRecord},
  {&rec::BLANK,    &rec::CHE1_KEYFIRSTNAME,      "Blank",       SnapshotBlankRecord,       UpdateBlankRecord,       DeleteBlankRecord},
  {&rec::AREACODE, &rec::ARE_KEYAREACODE,        "AreaCode",    SnapshotAreaCodeRecord,    UpdateAreaCodeRecord,    DeleteAreaCodeRecord},
};
// clang-format on

}  // namespace

std::span<const RecordRoutines> recordRoutines() { return kRoutines; }

const RecordRoutines* routinesOf(const rt::Layout& file) {
  const auto it = std::find_if(std::begin(kRoutines), std::end(kRoutines),
                               [&](const RecordRoutines& r) { return r.file == &file; });
  return it == std::end(kRoutines) ? nullptr : &*it;
}

std::string labelWordOf(const rt::Layout& file) {
  const RecordRoutines* r = routinesOf(file);
  return r ? r->label : std::string(file.label);
}

}  // namespace shell
