// Changing and deleting one record of a file that other stations share. Nothing is locked
// while a user edits a record: the write happens inside a short transaction, and a change
// is refused when another station wrote the record since this one read it under watch;
// the buffer then holds that station's version.
//
// One routine serves every file; each file has its three named members below:
//   Update<File>Record(flag)  0 written; 1 not written (a warning was shown); 2 another
//                             station changed the record first: its version is in the
//                             buffer, watched again. Flag 1 shows warning 38 for that
//                             case (with its hint on recalling one's own changes), 0
//                             shows warning 15.
//   Delete<File>Record()      0 deleted; 1 not deleted (a warning was shown).
//   Snapshot<File>Record()    called once after opening the file; no file has related
//                             files, so there is nothing to take.
// Every call leaves no transaction open, whatever its result.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "runtime/file/data_file.h"
#include "runtime/value/layout.h"

namespace shell {

enum UpdateResult : uint8_t {
  RecordWritten = 0,
  RecordNotWritten = 1,
  RecordChangedElsewhere = 2,
};

using SnapshotFn = void (*)();
using UpdateFn = uint8_t (*)(uint8_t showChanges);
using DeleteFn = uint8_t (*)();

// A file that forms change and delete: what the routines need to know of it.
struct RecordRoutines {
  const rt::Layout* file;
  const rt::Key* firstKey;  // orders the position taken before a delete
  const char* label;        // the file's word in warnings ("Zip", "MAIL")
  SnapshotFn snapshot;
  UpdateFn update;
  DeleteFn remove;
};

std::span<const RecordRoutines> recordRoutines();
// The routines of a file; nullptr for a file that has none (CONFIG, PLF, the tag file).
const RecordRoutines* routinesOf(const rt::Layout& file);
// The file's word in warnings ("Zip", "Checks"); the layout's label for a file without
// routines.
std::string labelWordOf(const rt::Layout& file);

// The position of the record being written, taken just before the write. One per program
// thread: a second thread's write must not move the first one's re-read.
inline thread_local std::string SavedPosition;

// Changes the current record of `file` as it is stored now and writes it: the record is
// read again by its pointer under watch, `change` applied and the record written; when
// another station writes it in between, its new version is changed instead. So a mark
// that a print or process leaves on a record never undoes another station's change made
// since the record was read. `change` returns false when the record needs none. False
// when the record could not be read or written (the file's error says why).
bool changeStoredRecord(rt::DataFile& file, const std::function<bool(rt::Record&)>& change);
// The same for the record at `pointer`, current or not (one read ahead of it, say).
bool changeStoredRecord(rt::DataFile& file, int32_t pointer, const std::function<bool(rt::Record&)>& change);

// The shared implementation behind the named routines.
uint8_t UpdateRecord(const RecordRoutines& file, uint8_t showChanges);
uint8_t DeleteRecord(const RecordRoutines& file);

// clang-format off
void SnapshotZipRecord();         uint8_t UpdateZipRecord(uint8_t showChanges);         uint8_t DeleteZipRecord();
void SnapshotWebRecord();         uint8_t UpdateWebRecord(uint8_t showChanges);         uint8_t DeleteWebRecord();
void SnapshotPayeeRecord();       uint8_t UpdatePayeeRecord(uint8_t showChanges);       uint8_t DeletePayeeRecord();
void SnapshotOrdersRecord();      uint8_t UpdateOrdersRecord(uint8_t showChanges);      uint8_t DeleteOrdersRecord();
void SnapshotMailRecord();        uint8_t UpdateMailRecord(uint8_t showChanges);        uint8_t DeleteMailRecord();
void SnapshotInformationRecord(); uint8_t UpdateInformationRecord(uint8_t showChanges); uint8_t DeleteInformationRecord();
void SnapshotInventorRecord();    uint8_t UpdateInventorRecord(uint8_t showChanges);    uint8_t DeleteInventorRecord();
void SnapshotHelpRecord();        uint8_t UpdateHelpRecord(uint8_t showChanges);        uint8_t DeleteHelpRecord();
void SnapshotChecksRecord();      uint8_t UpdateChecksRecord(uint8_t showChanges);      uint8_t DeleteChecksRecord();
void SnapshotCardsRecord();       uint8_t UpdateCardsRecord(uint8_t showChanges);       uint8_t DeleteCardsRecord();
void SnapshotCompanyRecord();     uint8_t UpdateCompanyRecord(uint8_t showChanges);     uint8_t DeleteCompanyRecord();
void SnapshotBlankRecord();       uint8_t UpdateBlankRecord(uint8_t showChanges);       uint8_t DeleteBlankRecord();
void SnapshotAreaCodeRecord();    uint8_t UpdateAreaCodeRecord(uint8_t showChanges);    uint8_t DeleteAreaCodeRecord();
// clang-format on

}  // namespace shell
