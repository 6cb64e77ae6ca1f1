// The update and delete routines of the shared files: each acts on its own file inside a
// transaction, a change made by another station is refused and shown, a locked file and
// a record gone meanwhile give their warnings, and a delete takes exactly its record.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "runtime/file/file_error.h"
#include "runtime/file/transaction.h"
#include "runtime/value/text.h"
#include "shell/file_use.h"
#include "shell/record_update.h"
#include "shell/records/records.h"
#include "tests/shell/other_station.h"
#include "tests/shell/program_fixture.h"

namespace testing_shell {
namespace {

using namespace shell;

// Adds a record whose first key holds `value`; its pointer.
int32_t addWithKey(const rt::Layout& layout, const std::string& value) {
  rt::DataFile& f = dataFile(layout);
  f.rec.clear();
  EXPECT_TRUE(f.rec.setText(*layout.keys[0]->parts()[0].field, value));
  EXPECT_TRUE(f.add()) << rt::errorCode();
  return f.pointer();
}

// The record as stored, read through an instance of its own (another connection).
std::unique_ptr<rt::DataFile> stored(const rt::Layout& layout, int32_t pointer) {
  auto f = std::make_unique<rt::DataFile>(layout);
  if (!f->open() || !f->getByPointer(pointer)) return nullptr;
  return f;
}

std::string firstKeyText(const rt::DataFile& f) { return f.rec.getText(*f.layout().keys[0]->parts()[0].field); }

class RecordUpdate : public ProgramTest {};

struct Named {
  const rt::Layout* file;
  UpdateFn update;
  DeleteFn remove;
  const char* label;
};

// clang-format off
const Named kNamed[] = {
  {&rec::ZIP,      UpdateZipRecord,         DeleteZipRecord,         "Zip"},
  {&rec::WEB,      UpdateWebRecord,         DeleteWebRecord,         "Web"},
  {&rec::PAYEE,    UpdatePayeeRecord,       DeletePayeeRecord,       "Payee"},
  {&rec::ORDERS,   UpdateOrdersRecord,      DeleteOrdersRecord,      "ORDERS"},
  {&rec::MAIL,     UpdateMailRecord,        DeleteMailRecord,        "MAIL"},
  {&rec::INFORMAT, UpdateInformationRecord, DeleteInformationRecord, "Information"},
  {&rec::INVENTOR, UpdateInventorRecord,    DeleteInventorRecord,    "INVENTOR"},
  {&rec::HELP,     UpdateHelpRecord,        DeleteHelpRecord,        "Help"},
  {&rec::CHECKS,   UpdateChecksRecord,      DeleteChecksRecord,      "Checks"},
  {&rec::CARDS,    UpdateCardsRecord,       DeleteCardsRecord,       "Cards"},
  {&rec::COMPANY,  UpdateCompanyRecord,     DeleteCompanyRecord,     "COMPANY"},
  {&rec::BLANK,    UpdateBlankRecord,       DeleteBlankRecord,       "Blank"},
  {&rec::AREACODE, UpdateAreaCodeRecord,    DeleteAreaCodeRecord,    "AreaCode"},
};
// clang-format on

// Each named routine writes and deletes in its own file, and a delete takes the record
// it was given, not another with the same first-key value; the label word shows in the
// warning of a failed delete.
TEST_F(RecordUpdate, EachFileChangesAndDeletesExactlyItsRecord) {
  ASSERT_EQ(recordRoutines().size(), std::size(kNamed));
  run([&] {
    for (const Named& n : kNamed) {
      SCOPED_TRACE(std::string(n.file->label));
      ASSERT_NE(routinesOf(*n.file), nullptr);
      EXPECT_EQ(routinesOf(*n.file)->firstKey, n.file->keys[0]);
      ProcedureFiles files{n.file};
      files.open();
      const bool unique = n.file->keys[0]->unique;
      const int32_t p1 = addWithKey(*n.file, unique ? "1" : "7");
      const int32_t p2 = addWithKey(*n.file, unique ? "2" : "7");
      const int32_t p3 = addWithKey(*n.file, unique ? "3" : "7");
      rt::DataFile& f = dataFile(*n.file);

      f.watch();
      ASSERT_TRUE(f.getByPointer(p2));
      f.rec.setText(*n.file->keys[0]->parts()[0].field, "5");
      EXPECT_EQ(n.update(0), RecordWritten);
      EXPECT_EQ(rt::transactionFile(), nullptr);
      auto after = stored(*n.file, p2);
      ASSERT_TRUE(after);
      EXPECT_EQ(firstKeyText(*after), "5");

      ASSERT_TRUE(f.getByPointer(p2));
      EXPECT_EQ(n.remove(), RecordWritten);
      EXPECT_EQ(rt::transactionFile(), nullptr);
      EXPECT_FALSE(stored(*n.file, p2));
      EXPECT_TRUE(stored(*n.file, p1));
      EXPECT_TRUE(stored(*n.file, p3));

      // The buffer's record is gone now: a second delete fails and names the file.
      const size_t before = shown.size();
      EXPECT_EQ(n.remove(), RecordNotWritten);
      ASSERT_EQ(shown.size(), before + 1);
      EXPECT_EQ(shown.back().text, std::string("An error (Record Not Available (33)) was experienced when attempting "
                                               "to delete a record from the file ") + n.label + ".");
      EXPECT_TRUE(stored(*n.file, p1));
      EXPECT_TRUE(stored(*n.file, p3));
    }
  });
  EXPECT_EQ(shown.size(), std::size(kNamed));
}

struct ChangeCase {
  const rt::Layout* file;
  UpdateFn update;
  uint8_t showChanges;
  const char* field;
  const char* caption;
  const char* text;
};

class ChangedElsewhere : public RecordUpdate, public testing::WithParamInterface<ChangeCase> {};

// Another station (a second process) writes the record after this one read it: the write
// is refused, the buffer shows that station's version and is watched again, so a further
// change is caught as well; then saving again goes through.
TEST_P(ChangedElsewhere, IsRefusedShownAndWatchedAgain) {
  const ChangeCase& c = GetParam();
  const rt::Field& field = *rt::findField(*c.file, c.field);
  int32_t p = 0;
  std::string inBuffer[2];
  uint8_t results[3] = {};
  run([&] {
    ProcedureFiles files{c.file};
    files.open();
    rt::DataFile& f = dataFile(*c.file);
    p = addWithKey(*c.file, "Ours");
    f.watch();
    ASSERT_TRUE(f.getByPointer(p));
    EXPECT_EQ(OtherStation("change", *c.file, p, c.field, "Theirs").finish(), 0);
    f.rec.setText(field, "Mine");
    results[0] = c.update(c.showChanges);
    inBuffer[0] = f.rec.getText(field);
    EXPECT_EQ(OtherStation("change", *c.file, p, c.field, "Theirs again").finish(), 0);
    f.rec.setText(field, "Mine");
    results[1] = c.update(c.showChanges);
    inBuffer[1] = f.rec.getText(field);
    f.rec.setText(field, "Mine");
    results[2] = c.update(c.showChanges);
    EXPECT_EQ(rt::transactionFile(), nullptr);
  });
  EXPECT_EQ(results[0], RecordChangedElsewhere);
  EXPECT_EQ(inBuffer[0], "Theirs");
  EXPECT_EQ(results[1], RecordChangedElsewhere);
  EXPECT_EQ(inBuffer[1], "Theirs again");
  EXPECT_EQ(results[2], RecordWritten);
  auto after = stored(*c.file, p);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->rec.getText(field), "Mine");
  ASSERT_EQ(shown.size(), 2u);
  for (const Shown& s : shown) {
    EXPECT_EQ(s.caption, c.caption);
    EXPECT_EQ(s.text, c.text);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Flags, ChangedElsewhere,
    testing::Values(ChangeCase{&rec::MAIL, UpdateMailRecord, 0, "MAI:LASTNAME", "Update Operation Error",
                               "This record was changed by another station."},
                    ChangeCase{&rec::ZIP, UpdateZipRecord, 1, "ZIP:CITY", "Record Was Not Updated",
                               "This record was changed by another station. Those changes will now be displayed. Use "
                               "the Ditto Button or Ctrl+' to recall your changes."}),
    [](const testing::TestParamInfo<ChangeCase>& i) { return std::string(i.param.file->label); });

struct LockCase {
  const char* role;  // what the other station holds
  const rt::Layout* file;
  bool remove;
  const char* caption;
  const char* text;
};

class HeldElsewhere : public RecordUpdate, public testing::WithParamInterface<LockCase> {};

// Another station holds the file for longer than the two seconds the routine waits,
// with a transaction (the write cannot begin) or with an unfinished read (the write
// cannot be committed): nothing is written or deleted, and the warning says so. Once the
// other station lets go, trying again goes through.
TEST_P(HeldElsewhere, NothingChangesUntilItLetsGo) {
  const LockCase& c = GetParam();
  const RecordRoutines& r = *routinesOf(*c.file);
  int32_t p = 0;
  {
    rt::DataFile seed(*c.file);
    ASSERT_TRUE(seed.create() && seed.open());
    seed.rec.setText(*c.file->keys[0]->parts()[0].field, "Kept");
    ASSERT_TRUE(seed.add());
    p = seed.pointer();
  }
  uint8_t results[2] = {};
  std::string whileHeld;
  std::chrono::steady_clock::duration waited{};
  OtherStation holder(c.role, *c.file);
  ASSERT_TRUE(holder.ready());
  run([&] {
    ProcedureFiles files{c.file};
    files.open();
    rt::DataFile& f = dataFile(*c.file);
    f.watch();
    ASSERT_TRUE(f.getByPointer(p));
    f.rec.setText(*c.file->keys[0]->parts()[0].field, "Changed");
    const auto start = std::chrono::steady_clock::now();
    results[0] = c.remove ? r.remove() : r.update(0);
    waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(rt::transactionFile(), nullptr);
    auto now = stored(*c.file, p);
    whileHeld = now ? firstKeyText(*now) : "(gone)";
    holder.go();
    EXPECT_EQ(holder.finish(), 0);
    f.rec.setText(*c.file->keys[0]->parts()[0].field, "Changed");
    results[1] = c.remove ? r.remove() : r.update(0);
  });
  EXPECT_EQ(results[0], RecordNotWritten);
  EXPECT_GE(waited, std::chrono::milliseconds(1900));
  EXPECT_EQ(whileHeld, "Kept");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, c.caption);
  EXPECT_EQ(shown[0].text, c.text);
  EXPECT_EQ(results[1], RecordWritten);
  auto after = stored(*c.file, p);
  if (c.remove) {
    EXPECT_FALSE(after);
  } else {
    ASSERT_TRUE(after);
    EXPECT_EQ(firstKeyText(*after), "Changed");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Holds, HeldElsewhere,
    testing::Values(LockCase{"hold", &rec::ZIP, true, "Transaction Framing Error",
                             "Error: (File Is Already Locked (32)) attempting to frame the delete transaction on Zip.  "
                             "Delete transaction cancelled."},
                    LockCase{"hold", &rec::MAIL, false, "Transaction Framing Error",
                             "Error: (File Is Already Locked (32)) attempting to frame the update transaction on "
                             "MAIL.  Update transaction cancelled."},
                    // A commit that fails is a failed write, never a success.
                    LockCase{"read", &rec::ZIP, false, "Update Operation Error",
                             "An error (File Is Already Locked (32)) was experienced when attempting to update a "
                             "record from the file.  Probable Cause: Zip."},
                    LockCase{"read", &rec::MAIL, true, "Delete Operation Error",
                             "An error (File Is Already Locked (32)) was experienced when attempting to delete a "
                             "record from the file MAIL."}),
    [](const testing::TestParamInfo<LockCase>& i) {
      return std::string(i.param.role) + (i.param.remove ? "Delete" : "Update") + std::string(i.param.file->label);
    });

// A record that another station deleted after this one read it: the delete fails rather
// than take a neighbour, and a change reports the missing record.
TEST_F(RecordUpdate, RecordGoneMeanwhileIsNeitherDeletedNorWritten) {
  int32_t p[3] = {};
  uint8_t deleted = 0, updated = 0;
  run([&] {
    ProcedureFiles files{&rec::MAIL};
    files.open();
    for (int32_t& q : p) q = addWithKey(rec::MAIL, "Same");
    rt::DataFile& f = dataFile(rec::MAIL);
    f.watch();
    ASSERT_TRUE(f.getByPointer(p[1]));
    EXPECT_EQ(OtherStation("delete", rec::MAIL, p[1]).finish(), 0);
    deleted = DeleteMailRecord();
    ASSERT_TRUE(f.getByPointer(p[0]));
    // The first one goes too, so a change of it has nothing to write to.
    EXPECT_EQ(OtherStation("delete", rec::MAIL, p[0]).finish(), 0);
    updated = UpdateMailRecord(0);
  });
  EXPECT_EQ(deleted, RecordNotWritten);
  EXPECT_EQ(updated, RecordNotWritten);
  EXPECT_TRUE(stored(rec::MAIL, p[2]));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].caption, "Delete Operation Error");
  EXPECT_EQ(shown[0].text,
            "An error (Record Not Available (33)) was experienced when attempting to delete a record from the file "
            "MAIL.");
  EXPECT_EQ(shown[1].caption, "Update Operation Error");
  EXPECT_EQ(shown[1].text,
            "An error (Record Not Available (33)) was experienced when attempting to update a record from the file.  "
            "Probable Cause: MAIL.");
}

// A mark written onto a record as it is stored now: another station's change made since
// this one read the record stays; a record that needs no change is not written; one
// that is gone is reported.
TEST_F(RecordUpdate, MarkGoesOntoTheStoredVersion) {
  int32_t p[3] = {};
  bool marked = false, unchanged = false, gone = true;
  int32_t goneError = 0;
  run([&] {
    ProcedureFiles files{&rec::ORDERS};
    files.open();
    rt::DataFile& f = dataFile(rec::ORDERS);
    for (int32_t& q : p) q = addWithKey(rec::ORDERS, "Ann");
    const auto mark = [](rt::Record& r) {
      if (r.getString(rec::ORD_PRINTED) == "Y") return false;
      r.setString(rec::ORD_PRINTED, "Y");
      return true;
    };
    ASSERT_TRUE(f.getByPointer(p[0]));
    EXPECT_EQ(OtherStation("change", rec::ORDERS, p[0], "ORD:PAID", "25.00").finish(), 0);
    marked = changeStoredRecord(f, mark);

    // Already marked: nothing is written, so another station's later write is not refused.
    ASSERT_TRUE(f.getByPointer(p[1]));
    f.rec.setString(rec::ORD_PRINTED, "Y");
    ASSERT_TRUE(f.put());
    EXPECT_EQ(OtherStation("change", rec::ORDERS, p[1], "ORD:PAID", "7").finish(), 0);
    unchanged = changeStoredRecord(f, [&](rt::Record& r) { return mark(r); }) &&
                rt::clip(f.rec.getString(rec::ORD_PAID)) == "7";

    ASSERT_TRUE(f.getByPointer(p[2]));
    EXPECT_EQ(OtherStation("delete", rec::ORDERS, p[2]).finish(), 0);
    gone = changeStoredRecord(f, mark);
    goneError = rt::errorCode();
  });
  EXPECT_TRUE(marked);
  auto first = stored(rec::ORDERS, p[0]);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->rec.getString(rec::ORD_PRINTED), "Y");
  EXPECT_EQ(rt::clip(first->rec.getString(rec::ORD_PAID)), "25.00") << "the other station's payment stays";
  EXPECT_TRUE(unchanged);
  EXPECT_FALSE(gone);
  EXPECT_EQ(goneError, rt::kRecordNotAvailable);
  EXPECT_TRUE(shown.empty()) << "the caller decides what to show";
}

}  // namespace
}  // namespace testing_shell
