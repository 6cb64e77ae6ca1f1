// The form pattern, driven as a user would: insert, change, delete, the questions on
// closing, and a record that another station changed or deleted while the form was open.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "runtime/window/procedure_state.h"
#include "shell/file_use.h"
#include "shell/form.h"
#include "shell/records/records.h"
#include "tests/shell/other_station.h"
#include "tests/shell/pattern_fixture.h"

namespace testing_shell {
namespace {

using shell::CloseQuestion;

class ZipForm : public shell::Form {
 public:
  explicit ZipForm(CloseQuestion question = CloseQuestion::SaveChanges, uint8_t showChanges = 0,
                   rt::Record* ditto = nullptr)
      : Form({.procedure = "test$TFORMS",
              .files = {&rec::ZIP},
              .record = &rec::ZIP,
              .closeQuestion = question,
              .showChanges = showChanges,
              .insertTitle = "Adding a Zip Code",
              .changeTitle = "Changing a Zip Code",
              .ditto = ditto}) {}

 protected:
  bool prime() override {
    file().rec.setString(rec::ZIP_STATE, "NY");
    return true;
  }
};

class InfoForm : public shell::Form {
 public:
  explicit InfoForm(bool reportsDuplicates)
      : Form({.procedure = "test$TFORMS",
              .files = {&rec::INFORMAT},
              .record = &rec::INFORMAT,
              .label = "P2$FORMWINDOW",
              .duplicateKey = reportsDuplicates ? &rec::INF_KEYINFORMATIONFILE : nullptr,
              .duplicateKeyText = "INF:KeyInformationFile"}) {}
};

class FormTest : public PatternTest {
 protected:
  int32_t addZip(const std::string& city, const std::string& state = "NY") {
    rt::DataFile f(rec::ZIP);
    EXPECT_TRUE(f.create() && f.open());
    f.rec.setString(rec::ZIP_CITY, city);
    f.rec.setString(rec::ZIP_STATE, state);
    EXPECT_TRUE(f.add());
    return f.pointer();
  }
  // The stored record, or nullptr when it is gone.
  static std::unique_ptr<rt::DataFile> stored(const rt::Layout& layout, int32_t pointer) {
    auto f = std::make_unique<rt::DataFile>(layout);
    if (!f->open() || !f->getByPointer(pointer)) return nullptr;
    return f;
  }
  static std::string city(int32_t pointer) {
    auto f = stored(rec::ZIP, pointer);
    return f ? f->rec.getText(rec::ZIP_CITY) : "(gone)";
  }

  // Calls `form` as a list does: the file held open, the record read under watch (or the
  // buffer cleared for an insert), then `between` (another station at work), then the
  // form with `request`. Returns the form's response.
  int run(const std::string& scenario, const rt::Layout& layout, int32_t request, int32_t pointer,
          std::function<void()> form, std::function<void()> between = {}) {
    int32_t response = 0;
    const int rc = play(scenario, [&] { response = callFormAsList(layout, request, pointer, form, between); });
    EXPECT_EQ(rc, 0) << transcript;
    return response;
  }
};

void zipForm() { ZipForm().run(); }

TEST_F(FormTest, InsertAddsThePrimedRecord) {
  const int response = run(R"(
expect window "Adding a Zip Code"
expect "State:" shows "NY"
type "Albany" into "City:"
press "OK"
expect no window "Adding a Zip Code"
)",
                           rec::ZIP, rt::RequestInsert, 0, zipForm);
  EXPECT_EQ(response, rt::ResponseCompleted);
  auto f = stored(rec::ZIP, 1);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->rec.getText(rec::ZIP_CITY), "Albany");
  EXPECT_EQ(f->rec.getText(rec::ZIP_STATE), "NY");
}

// The primed defaults are no change of the user's: leaving at once asks nothing.
TEST_F(FormTest, InsertLeftAtOnceAsksNothingAndAddsNothing) {
  const int response = run(R"(
press "Cancel"
expect no window "Adding a Zip Code"
)",
                           rec::ZIP, rt::RequestInsert, 0, zipForm);
  EXPECT_EQ(response, rt::ResponseCancelled);
  EXPECT_FALSE(said("Update Cancelled")) << transcript;
  EXPECT_FALSE(stored(rec::ZIP, 1));
}

// Priming may refuse the insert (a number that could not be given, say): the form closes
// without its window and adds nothing.
TEST_F(FormTest, InsertRefusedWhilePrimingNeverOpens) {
  class Refusing : public ZipForm {
    bool prime() override { return false; }
  };
  const int response = run("expect no window \"Adding a Zip Code\"\n", rec::ZIP, rt::RequestInsert, 0,
                           [] { Refusing().run(); });
  EXPECT_EQ(response, rt::ResponseCancelled);
  EXPECT_FALSE(said("open #")) << transcript;
  EXPECT_FALSE(stored(rec::ZIP, 1));
}

TEST_F(FormTest, ChangeWithoutChangeCompletesWithoutWriting) {
  const int32_t p = addZip("Albany");
  // A watch of this station's own: any write of the record would make its put fail.
  rt::DataFile watcher(rec::ZIP);
  ASSERT_TRUE(watcher.open());
  watcher.watch();
  ASSERT_TRUE(watcher.getByPointer(p));
  const int response = run(R"(
expect window "Changing a Zip Code"
expect "City:" shows "Albany"
press "OK"
expect no window "Changing a Zip Code"
)",
                           rec::ZIP, rt::RequestChange, p, zipForm);
  EXPECT_EQ(response, rt::ResponseCompleted);
  watcher.rec.setString(rec::ZIP_ZIP, "12207");
  EXPECT_TRUE(watcher.put()) << "the form wrote an unchanged record";
}

TEST_F(FormTest, ChangeWritesTheRecord) {
  const int32_t p = addZip("Albany");
  const int response = run(R"(
type "Troy" into "City:"
type "49170" into "Population:"
press "OK"
expect no window "Changing a Zip Code"
)",
                           rec::ZIP, rt::RequestChange, p, zipForm);
  EXPECT_EQ(response, rt::ResponseCompleted);
  auto f = stored(rec::ZIP, p);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->rec.getText(rec::ZIP_CITY), "Troy");
  EXPECT_EQ(f->rec.getText(rec::ZIP_POPULATION), "49170");
}

// The ditto copy outlives the form: what one run completed, Ctrl+' brings back into the
// focused field of the next.
TEST_F(FormTest, DittoKeyRecallsTheLastCompletedRecord) {
  const int32_t p1 = addZip("Albany");
  const int32_t p2 = addZip("Schenectady");
  rt::Record ditto(rec::ZIP);
  const int rc = play(R"(
type "Troy" into "City:"
press "OK"
expect "City:" shows "Schenectady"
key "Ctrl+'" on "City:"
expect "City:" shows "Troy"
press "OK"
expect no window "Changing a Zip Code"
)",
                      [&] {
                        shell::ProcedureFiles files{&rec::ZIP};
                        files.open();
                        for (const int32_t p : {p1, p2}) {
                          shell::dataFile(rec::ZIP).watch();
                          ASSERT_TRUE(shell::dataFile(rec::ZIP).getByPointer(p));
                          rt::ProcedureRequest = rt::RequestChange;
                          ZipForm(CloseQuestion::SaveChanges, 1, &ditto).run();
                        }
                      });
  ASSERT_EQ(rc, 0) << transcript;
  EXPECT_EQ(city(p1), "Troy");
  EXPECT_EQ(city(p2), "Troy");
}

// A change of the memo alone is a change.
TEST_F(FormTest, ChangedMemoIsWritten) {
  int32_t p;
  {
    rt::DataFile f(rec::INFORMAT);
    ASSERT_TRUE(f.create() && f.open());
    f.rec.setString(rec::INF_INFORMATIONFILE, "Hours");
    f.rec.setMemo(rec::INF_INFO, "Nine to five");
    ASSERT_TRUE(f.add());
    p = f.pointer();
  }
  const int response = run(R"(
expect "Text:" shows "Nine to five"
type "Ten to six" into "Text:"
press "OK"
expect no window "Information"
)",
                           rec::INFORMAT, rt::RequestChange, p, [] { InfoForm(false).run(); });
  EXPECT_EQ(response, rt::ResponseCompleted);
  auto f = stored(rec::INFORMAT, p);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->rec.memo(rec::INF_INFO), "Ten to six");
}

struct DeleteCase {
  const char* answer;
  int response;
  bool deleted;
};

class FormDelete : public FormTest, public testing::WithParamInterface<DeleteCase> {};

// The delete asks first and never shows the form; of two records with the same city it
// takes the one it was given.
TEST_P(FormDelete, AsksThenDeletesExactlyTheRecord) {
  const DeleteCase& c = GetParam();
  const int32_t p1 = addZip("Albany");
  const int32_t p2 = addZip("Albany");
  const int response = run(std::string(R"(
expect message "Confirm Delete" "You've selected to delete the highlighted record.  Press OK to confirm deletion of this record."
expect no window "Zip Code"
answer )") + c.answer + "\n",
                           rec::ZIP, rt::RequestDelete, p2, zipForm);
  EXPECT_EQ(response, c.response);
  EXPECT_EQ(!stored(rec::ZIP, p2), c.deleted);
  EXPECT_TRUE(stored(rec::ZIP, p1));
  EXPECT_FALSE(said("open #")) << transcript;
}

INSTANTIATE_TEST_SUITE_P(Answers, FormDelete,
                         testing::Values(DeleteCase{"Ok", rt::ResponseCompleted, true},
                                         DeleteCase{"Cancel", rt::ResponseCancelled, false}));

// The record went away before the delete: the failure is reported and may be retried;
// giving up leaves every other record in place.
TEST_F(FormTest, FailedDeleteOffersToTryAgain) {
  const int32_t p1 = addZip("Albany");
  const int32_t p2 = addZip("Albany");
  const int response = run(R"(
answer Ok
expect message "Delete Operation Error" "An error (Record Not Available (33)) was experienced when attempting to delete a record from the file Zip."
answer Ok
expect message "Record Update Error" "An error was experienced deleting this record.  Do you want to try to save again?"
answer Yes
expect message "Delete Operation Error"
answer Ok
expect message "Record Update Error"
answer Cancel
)",
                           rec::ZIP, rt::RequestDelete, p2, zipForm,
                           [p2] { EXPECT_EQ(OtherStation("delete", rec::ZIP, p2).finish(), 0); });
  EXPECT_EQ(response, rt::ResponseCancelled);
  EXPECT_TRUE(stored(rec::ZIP, p1));
}

struct CloseCase {
  CloseQuestion question;
  const char* script;
  int response;
  const char* city;
};

class FormClose : public FormTest, public testing::WithParamInterface<CloseCase> {};

// Leaving a changed record asks, in the variant the form chose.
TEST_P(FormClose, AsksAboutUnsavedChanges) {
  const CloseCase& c = GetParam();
  const int32_t p = addZip("Albany");
  const CloseQuestion question = c.question;
  const int response = run(std::string("type \"Troy\" into \"City:\"\n") + c.script, rec::ZIP,
                           rt::RequestChange, p, [question] { ZipForm(question).run(); });
  EXPECT_EQ(response, c.response);
  EXPECT_EQ(city(p), c.city);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, FormClose,
    testing::Values(
        // Save the changes? Cancel stays, No leaves them.
        CloseCase{CloseQuestion::SaveChanges, R"(
press "Cancel"
expect message "Update Cancelled" "Do you want to save the changes to this record?"
answer Cancel
expect active "Changing a Zip Code"
press "Cancel"
answer No
expect no window "Changing a Zip Code"
)",
                  rt::ResponseCancelled, "Albany"},
        // Yes saves them.
        CloseCase{CloseQuestion::SaveChanges, R"(
close
expect message "Update Cancelled" "Do you want to save the changes to this record?"
answer Yes
expect no window "Changing a Zip Code"
)",
                  rt::ResponseCompleted, "Troy"},
        // Are you sure? No stays, Yes leaves without saving.
        CloseCase{CloseQuestion::AreYouSure, R"(
press "Cancel"
expect message "Update Cancelled" "Are you sure you want to cancel?"
answer No
expect active "Changing a Zip Code"
close
expect message "Update Cancelled" "Are you sure you want to cancel?"
answer Yes
expect no window "Changing a Zip Code"
)",
                  rt::ResponseCancelled, "Albany"}));

// A setting of the form and the warning it leads to.
struct WarningCase {
  uint8_t setting;
  const char* caption;
  const char* text;
};

class FormChangedElsewhere : public FormTest, public testing::WithParamInterface<WarningCase> {};

// Another station (a second process) changed the record after it was read: the save is
// refused, the form shows that station's version and stays open, and saving again works.
TEST_P(FormChangedElsewhere, ShowsTheOtherVersionThenSaves) {
  const WarningCase& c = GetParam();
  const int32_t p = addZip("Albany");
  const uint8_t flag = c.setting;  // the show-changes flag
  const int response = run(std::string(R"(
expect "City:" shows "Albany"
type "Mine" into "City:"
press "OK"
expect message ")") + c.caption + "\" \"" + c.text + R"("
answer Ok
expect active "Changing a Zip Code"
expect "City:" shows "Theirs"
type "Mine again" into "City:"
press "OK"
expect no window "Changing a Zip Code"
)",
                           rec::ZIP, rt::RequestChange, p, [flag] { ZipForm(CloseQuestion::SaveChanges, flag).run(); },
                           [p] { EXPECT_EQ(OtherStation("change", rec::ZIP, p, "ZIP:CITY", "Theirs").finish(), 0); });
  EXPECT_EQ(response, rt::ResponseCompleted);
  EXPECT_EQ(city(p), "Mine again");
}

INSTANTIATE_TEST_SUITE_P(
    Flags, FormChangedElsewhere,
    testing::Values(WarningCase{0, "Update Operation Error", "This record was changed by another station."},
                    WarningCase{1, "Record Was Not Updated",
                                "This record was changed by another station. Those changes will now be displayed. "
                                "Use the Ditto Button or Ctrl+' to recall your changes."}));

// A save that fails offers to try again: Yes tries, Cancel stays, No goes to the way out,
// where the unsaved change is asked about as on any other way out.
TEST_F(FormTest, FailedSaveOffersToTryAgain) {
  const int32_t p = addZip("Albany");
  const int response = run(R"(
type "Troy" into "City:"
press "OK"
expect message "Update Operation Error" "An error (Record Not Available (33)) was experienced when attempting to update a record from the file.  Probable Cause: Zip."
answer Ok
expect message "Record Update Error" "An error was experienced changing this record.  Do you want to try to save again?"
answer Yes
answer Ok
expect message "Record Update Error"
answer Cancel
expect active "Changing a Zip Code"
press "OK"
answer Ok
answer No
expect message "Update Cancelled" "Do you want to save the changes to this record?"
answer No
expect no window "Changing a Zip Code"
)",
                           rec::ZIP, rt::RequestChange, p, zipForm,
                           [p] { EXPECT_EQ(OtherStation("delete", rec::ZIP, p).finish(), 0); });
  EXPECT_EQ(response, rt::ResponseCancelled);
}

class FormInsertFails : public FormTest, public testing::WithParamInterface<WarningCase> {};

// An add that fails keeps the form open with the user's entries; a form that names its
// unique key reports the duplicate, others the failed add.
TEST_P(FormInsertFails, KeepsTheFormOpen) {
  const WarningCase& c = GetParam();
  {
    rt::DataFile f(rec::INFORMAT);
    ASSERT_TRUE(f.create() && f.open());
    f.rec.setString(rec::INF_INFORMATIONFILE, "Hours");
    ASSERT_TRUE(f.add());
  }
  const bool duplicates = c.setting;  // the form names its unique key
  const int response = run(std::string(R"(
type "Hours" into "Subject:"
type "Ten to six" into "Text:"
press "OK"
expect message ")") + c.caption + "\" \"" + c.text + R"("
answer Ok
expect active "Information"
expect "Text:" shows "Ten to six"
type "Prices" into "Subject:"
press "OK"
expect no window "Information"
)",
                           rec::INFORMAT, rt::RequestInsert, 0, [duplicates] { InfoForm(duplicates).run(); });
  EXPECT_EQ(response, rt::ResponseCompleted);
  auto f = stored(rec::INFORMAT, 2);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->rec.getText(rec::INF_INFORMATIONFILE), "Prices");
  EXPECT_EQ(f->rec.memo(rec::INF_INFO), "Ten to six");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FormInsertFails,
    testing::Values(WarningCase{1, "Duplicate Key Error",
                               "Adding this record creates a duplicate entry for the key:INF:KeyInformationFile"},
                    WarningCase{0, "Record Insert Error",
                               "An error was experienced during the update of record.  Error: Creates Duplicate Key "
                               "(40)."}));

// ---- Numbering a new record when the form opens ----

class NumberedForm : public shell::Form {
 public:
  NumberedForm()
      : Form({.procedure = "test$TFORMS",
              .files = {&rec::CHECKS},
              .record = &rec::CHECKS,
              .label = "P3$FORMWINDOW",
              .numberKey = &rec::CHE_KEYCHECKID}) {}
};

void numberedForm() { NumberedForm().run(); }

class FormNumbering : public FormTest {
 protected:
  static void addChecks(const std::vector<int>& ids) {
    rt::DataFile f(rec::CHECKS);
    ASSERT_TRUE(f.create() && f.open());
    for (const int id : ids) {
      f.rec.clear();
      f.rec.setNumber(rec::CHE_CHECKID, rt::Decimal(id));
      ASSERT_TRUE(f.add());
    }
  }
  // Every check's number and name, in number order.
  static std::vector<std::string> checks() {
    std::vector<std::string> all;
    rt::DataFile f(rec::CHECKS);
    if (!f.open()) return all;
    f.setKey(rec::CHE_KEYCHECKID);
    while (f.next()) all.push_back(f.rec.getText(rec::CHE_CHECKID) + " " + f.rec.getText(rec::CHE_FIRSTNAME));
    return all;
  }
};

struct NumberCase {
  std::vector<int> present;
  const char* next;
};

class NextNumber : public FormNumbering, public testing::WithParamInterface<NumberCase> {};

// The next number follows the highest in the file; gaps are not filled.
TEST_P(NextNumber, FollowsTheHighest) {
  const NumberCase& c = GetParam();
  addChecks(c.present);
  const int response = run(std::string("expect \"Id:\" shows \"") + c.next + R"("
type "Ann" into "Name:"
press "OK"
expect no window "Check"
)",
                           rec::CHECKS, rt::RequestInsert, 0, numberedForm);
  EXPECT_EQ(response, rt::ResponseCompleted);
  const std::vector<std::string> all = checks();
  ASSERT_EQ(all.size(), c.present.size() + 1);
  EXPECT_EQ(all.back(), std::string(c.next) + " Ann");
}

INSTANTIATE_TEST_SUITE_P(Files, NextNumber,
                         testing::Values(NumberCase{{}, "1"}, NumberCase{{1, 2, 7}, "8"}, NumberCase{{3}, "4"}));

// The record is added as the form opens; leaving without saving takes it away again, so
// that the next insert gets the same number.
TEST_F(FormNumbering, CancelledInsertFreesItsNumber) {
  addChecks({1, 2});
  const int rc = play(R"(
expect "Id:" shows "3"
press "Cancel"
expect "Id:" shows "3"
type "Bo" into "Name:"
close
answer No
expect "Id:" shows "3"
type "Cy" into "Name:"
press "OK"
expect no window "Check"
)",
                      [this] {
                        shell::ProcedureFiles files{&rec::CHECKS};
                        files.open();
                        for (int run = 0; run < 3; ++run) {
                          shell::dataFile(rec::CHECKS).rec.clear();
                          rt::ProcedureRequest = rt::RequestInsert;
                          numberedForm();
                          if (run < 2) {
                            EXPECT_EQ(checks().size(), 2u) << "run " << run;
                          }
                        }
                      });
  ASSERT_EQ(rc, 0) << transcript;
  EXPECT_EQ(checks(), (std::vector<std::string>{"1 ", "2 ", "3 Cy"}));
}

// A number that no longer fits its field cannot be added: after three tries the user may
// try three more times or give up, and the form then never opens.
TEST_F(FormNumbering, NumberThatCannotBeAddedAsksToRetry) {
  addChecks({9999999});
  const int response = run(R"(
expect message "Auto Increment Error"
answer Retry
expect message "Auto Increment Error"
answer Cancel
expect no window "Check"
)",
                           rec::CHECKS, rt::RequestInsert, 0, numberedForm);
  EXPECT_EQ(response, rt::ResponseCancelled);
  EXPECT_FALSE(said("open #")) << transcript;
  EXPECT_EQ(checks().size(), 1u);
}

// Another station (a second process) adds the next number while this one is adding it:
// this add meets the number taken and is tried again with the one after.
TEST_F(FormNumbering, StationsAddingAtOnceGetTheirOwnNumbers) {
  addChecks({1, 2});
  OtherStation other("add", rec::CHECKS, 0, "CHE:CHECKID", "3");
  ASSERT_TRUE(other.ready());
  // It commits while this station's add of 3 waits for its turn to write.
  std::thread commit([&other] { other.goOnceWaitedFor(); });
  const int response = run(R"(
expect "Id:" shows "4"
type "Mine" into "Name:"
press "OK"
expect no window "Check"
)",
                           rec::CHECKS, rt::RequestInsert, 0, numberedForm);
  commit.join();
  EXPECT_EQ(other.finish(), 0);
  EXPECT_EQ(response, rt::ResponseCompleted);
  EXPECT_EQ(checks(), (std::vector<std::string>{"1 ", "2 ", "3 ", "4 Mine"}));
  EXPECT_FALSE(said("Auto Increment Error")) << transcript;
}

}  // namespace
}  // namespace testing_shell
