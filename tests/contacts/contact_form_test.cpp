// The contact form as the names hub calls it: insert, change and delete, the notes typed
// in the notes window, the sponsor taken over, the calendars, the zip look-up and the
// buttons that start procedures of other areas.
#include <gtest/gtest.h>

#include "contacts/picked_sponsor.h"
#include "runtime/value/date.h"
#include "shell/records/checks.h"
#include "shell/records/plf.h"
#include "shell/records/zip.h"
#include "tests/contacts/contacts_fixture.h"
#include "tests/shell/other_station.h"

namespace testing_contacts {
namespace {

const std::string kToday_ = std::to_string(kToday);

class ContactForm : public ContactsTest {
 protected:
  void SetUp() override {
    ContactsTest::SetUp();
    // The branding file the program never creates; the form opens it.
    rt::DataFile plf(rec::PLF);
    ASSERT_TRUE(plf.create());
    contacts::setPickedSponsor("", "", "");
  }
  Left form(const std::string& scenario, int32_t request, int32_t pointer = 0, std::function<void()> between = {}) {
    return call(kTodayLine + scenario, "VORNA003", request, pointer, std::move(between));
  }
};

TEST_F(ContactForm, ANewContactStartsWithItsPhoneTypesAndTodaysDate) {
  const Left left = form(R"(
expect status 1 "Adding a MAIL Record"
expect ?Phone1 shows "Home Phone"
expect ?Phone2 shows "Work Phone"
expect ?Phone3 shows "Fax"
expect ?Phone4 shows "Cell Phone"
expect ?Phone5 shows "Voice Mail"
expect ?Date shows "03/15/24"
press "Cancel"
expect message "Update Cancelled" "Are you sure you want to cancel?"
answer No
type "Ann" into ?FirstName
type "Lee" into ?LastName
press "OK"
)",
                         rt::RequestInsert);
  EXPECT_EQ(left.response, rt::ResponseCompleted);
  auto f = stored(rec::MAIL, 1);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->rec.getText(rec::MAI_FIRSTNAME), "Ann");
  EXPECT_EQ(f->rec.getInt(rec::MAI_DATE), kToday);
  EXPECT_EQ(f->rec.getInt(rec::MAI_ACCESSDATE), kToday);
  EXPECT_EQ(f->rec.getText(rec::MAI_PHONE5), "Voice Mail");
}

// Even untouched, a new form holds a change of its own (the day it was entered): leaving
// asks, and Yes leaves without adding.
TEST_F(ContactForm, LeavingANewFormAsksAndAddsNothing) {
  const Left left = form(R"(
press "Cancel"
expect message "Update Cancelled"
answer Yes
)",
                         rt::RequestInsert);
  EXPECT_EQ(left.response, rt::ResponseCancelled);
  EXPECT_FALSE(stored(rec::MAIL, 1));
}

// A copy starts from the copied contact, its numbers under their own types, but without
// its picture.
TEST_F(ContactForm, ACopyTakesTheContactWithItsPhoneTypesButNotItsPicture) {
  const int32_t p = addContact({{"MAI:FIRSTNAME", "Ann"}, {"MAI:PHONE1", "Cell Phone"}, {"MAI:PHONE5", "Data"},
                                {"MAI:HOMEPHONE", "5185550101"}, {"MAI:CITY", "Troy"}, {"MAI:DATE", "2020-01-01"}});
  {
    rt::DataFile f(rec::MAIL);
    ASSERT_TRUE(f.open() && f.getByPointer(p));
    f.rec.setBlob(rec::MAI_LETTERS, "a letter's picture");
    ASSERT_TRUE(f.put());
  }
  const Left left = form(R"(
expect ?FirstName shows "Ann"
expect ?Phone1 shows "Cell Phone"
expect ?Phone5 shows "Data"
expect ?Date shows "03/15/24"
press "OK"
)",
                         rt::RequestInsert, p);
  EXPECT_EQ(left.response, rt::ResponseCompleted);
  auto copy = stored(rec::MAIL, p + 1);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->rec.getText(rec::MAI_CITY), "Troy");
  EXPECT_EQ(copy->rec.getText(rec::MAI_HOMEPHONE), "5185550101");
  EXPECT_EQ(copy->rec.getText(rec::MAI_PHONE1), "Cell Phone");
  EXPECT_EQ(copy->rec.getText(rec::MAI_PHONE2), "");
  EXPECT_EQ(copy->rec.getText(rec::MAI_PHONE5), "Data");
  EXPECT_EQ(copy->rec.blob(rec::MAI_LETTERS), "");
}

// OK on an unchanged contact last seen today writes nothing: a watch of another reader
// on the record is not disturbed.
TEST_F(ContactForm, AnUnchangedContactSeenTodayIsNotWritten) {
  const int32_t p = addContact({{"MAI:FIRSTNAME", "Ann"}, {"MAI:LASTNAME", "Lee"}, {"MAI:ACCESSDATE", "2024-03-15"},
                                {"MAI:DATE", "2023-05-01"}, {"MAI:ZIP", "12207"}, {"MAI:EXT1", "12"}});
  rt::DataFile watcher(rec::MAIL);
  ASSERT_TRUE(watcher.open());
  watcher.watch();
  ASSERT_TRUE(watcher.getByPointer(p));
  const Left left = form(R"(
expect status 1 "Changing a MAIL Record"
press "OK"
)",
                         rt::RequestChange, p);
  EXPECT_EQ(left.response, rt::ResponseCompleted);
  watcher.rec.setString(rec::MAI_NOTE1, "mine");
  EXPECT_TRUE(watcher.put()) << "the form wrote an unchanged record";

}

// The access date alone makes a change: a contact last seen on another day is written.
TEST_F(ContactForm, AChangeIsSavedWithTodayAsAccessDate) {
  const int32_t p = addContact({{"MAI:FIRSTNAME", "Ann"}, {"MAI:ACCESSDATE", "2024-01-02"}});
  const Left left = form(R"(
type "Albany" into ?City
type "2" into ?Ext1
press "OK"
)",
                         rt::RequestChange, p);
  EXPECT_EQ(left.response, rt::ResponseCompleted);
  auto f = stored(rec::MAIL, p);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->rec.getText(rec::MAI_CITY), "Albany");
  EXPECT_EQ(f->rec.getText(rec::MAI_EXT1), "2");
  EXPECT_EQ(f->rec.getInt(rec::MAI_ACCESSDATE), kToday);
}

// Another station (a second process) changed the contact after it was read: saving shows
// that station's version, and the form stays open on it.
TEST_F(ContactForm, AContactChangedByAnotherStationIsShownAndTheFormStaysOpen) {
  const int32_t p = addContact({{"MAI:FIRSTNAME", "Ann"}, {"MAI:CITY", "Troy"}});
  const Left left = form(R"(
type "Albany" into ?City
press "OK"
expect message "Update Operation Error"
answer Ok
expect ?FirstName shows "Theirs"
expect ?City shows "Troy"
press "Cancel"
expect message "Update Cancelled"
answer Yes
)",
                         rt::RequestChange, p, [p] {
                           EXPECT_EQ(testing_shell::OtherStation("change", rec::MAIL, p, "MAI:FIRSTNAME", "Theirs").finish(), 0);
                         });
  EXPECT_EQ(left.response, rt::ResponseCancelled);
  EXPECT_EQ(storedText(p, rec::MAI_FIRSTNAME), "Theirs");
  EXPECT_EQ(storedText(p, rec::MAI_CITY), "Troy");
}

TEST_F(ContactForm, ADeleteAsksAndNeverOpensTheWindow) {
  const int32_t p = addContact({{"MAI:FIRSTNAME", "Ann"}});
  Left left = form("expect message \"Confirm Delete\"\nanswer Cancel\n", rt::RequestDelete, p);
  EXPECT_EQ(left.response, rt::ResponseCancelled);
  EXPECT_TRUE(stored(rec::MAIL, p));
  left = form("expect message \"Confirm Delete\"\nanswer Ok\n", rt::RequestDelete, p);
  EXPECT_EQ(left.response, rt::ResponseCompleted);
  EXPECT_FALSE(stored(rec::MAIL, p));
  EXPECT_FALSE(said("open #")) << transcript;
}

// Notes typed in the notes window are in the form's buffer: Cancel asks about them, OK
// saves them, and "More Notes" follows them.
TEST_F(ContactForm, NotesTypedInTheNotesWindowAreTheContactsToSaveOrDrop) {
  const int32_t p = addContact({{"MAI:FIRSTNAME", "Ann"}, {"MAI:ACCESSDATE", "2024-03-15"}});
  const std::string typeNotes = R"(
press "Add'l Notes"
expect window "Additional Notes"
expect ?CloseButton hidden
type "Call after six" into ?Notes
press "Ok"
expect no window "Additional Notes"
)";
  Left left = form(typeNotes + "press \"Cancel\"\nexpect message \"Update Cancelled\"\nanswer Yes\n", rt::RequestChange, p);
  EXPECT_EQ(left.response, rt::ResponseCancelled);
  EXPECT_EQ(stored(rec::MAIL, p)->rec.memo(rec::MAI_NOTES3), "");

  left = form(typeNotes + "expect status 1 \"Changing a MAIL Record\"\npress \"OK\"\n", rt::RequestChange, p);
  EXPECT_EQ(left.response, rt::ResponseCompleted);
  auto f = stored(rec::MAIL, p);
  EXPECT_EQ(f->rec.memo(rec::MAI_NOTES3), "Call after six");
  EXPECT_EQ(f->rec.getText(rec::MAI_CHECK1), "X");
}

// Whatever the user does to "More Notes", it shows whether the additional notes hold text.
TEST_F(ContactForm, MoreNotesFollowsTheNotesAlone) {
  const int32_t withNotes = addContact({{"MAI:FIRSTNAME", "Ann"}, {"MAI:NOTES3", "x"}});
  const int32_t without = addContact({{"MAI:FIRSTNAME", "Bo"}, {"MAI:CHECK1", "X"}});
  const std::string twice = "press \"More Notes\"\nexpect ?MoreNotes shows \"%\"\npress \"More Notes\"\n"
                            "expect ?MoreNotes shows \"%\"\npress \"OK\"\n";
  auto with = [&](const char* shown) {
    std::string s = twice;
    for (size_t at; (at = s.find('%')) != std::string::npos;) s.replace(at, 1, shown);
    return s;
  };
  form(with("1"), rt::RequestChange, withNotes);
  form(with(""), rt::RequestChange, without);
  EXPECT_EQ(storedText(withNotes, rec::MAI_CHECK1), "X");
  EXPECT_EQ(storedText(without, rec::MAI_CHECK1), "");
}

// "..." takes the sponsor picked last over. Each row: the picked level, id and name; the
// sponsor id, level and sponsor the contact then holds (a refused take-over leaves them).
TEST_F(ContactForm, TheSponsorPickedLastIsTakenOver) {
  struct Case {
    const char *level, *id, *name;
    const char *sponsorId, *newLevel, *sponsor;
    bool refused;
  };
  const Case cases[] = {
      {"", "", "", "", "1", "", false},  // nothing picked yet
      {"2", "A100", "ABC DEF", "A100", "3", "ABC DEF", false},
      {"-1", "Z9", "Top", "Z9", "0", "Top", false},
      {"4", "ABCDEFGHIJKL", "Twelve", "ABCDEFGHIJKL", "5", "Twelve", false},
      {"2", "ABCDEFGHIJKLMNO", "Too Long", "OLD-7", "4", "Old Sponsor", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const int32_t p = addContact(
        {{"MAI:FIRSTNAME", "Ann"}, {"MAI:SPONSORID", "OLD-7"}, {"MAI:LEVEL", "4"}, {"MAI:SPONSOR", "Old Sponsor"}});
    std::string scenario = "press \"...\"\n";
    if (c.refused) scenario += "expect message \"Sponsor\"\nanswer Ok\n";
    // "@n2": one digit shows behind a blank.
    scenario += std::string("expect ?Level shows \"") + (c.newLevel[1] ? "" : " ") + c.newLevel + "\"\npress \"OK\"\n";
    const Left left = form(scenario, rt::RequestChange, p, [&] { contacts::setPickedSponsor(c.level, c.id, c.name); });
    EXPECT_EQ(left.response, rt::ResponseCompleted);
    EXPECT_EQ(storedText(p, rec::MAI_SPONSORID), c.sponsorId);
    EXPECT_EQ(storedText(p, rec::MAI_LEVEL), c.newLevel);
    EXPECT_EQ(storedText(p, rec::MAI_SPONSOR), c.sponsor);
  }
}

// A cancelled calendar leaves the date as it was; a picked one is written, the
// appointment date as the day number's digits.
TEST_F(ContactForm, CalendarsWriteThePickedDateAndACancelKeepsIt) {
  const std::string held = std::to_string(rt::makeDate(4, 3, 2024));
  const int32_t p = addContact({{"MAI:FIRSTNAME", "Ann"}, {"MAI:CONTDAY", "2024-03-01"},
                                {"MAI:APPOINTMENTDATE", held}});
  Left left = form(R"(
choose tab "Contact Information"
press ?ContactCalendar
expect window "Contact Date"
key Down
press "Cancel"
expect ?ContactDate shows "03/01/24"
choose tab "Appointments"
press ?AppointmentCalendar
expect window "Appointment Date"
press "Cancel"
expect ?AppointmentDate shows "04/03/24"
press "OK"
)",
                   rt::RequestChange, p);
  EXPECT_EQ(left.response, rt::ResponseCompleted);
  EXPECT_EQ(stored(rec::MAIL, p)->rec.getInt(rec::MAI_CONTDAY), rt::makeDate(3, 1, 2024));
  EXPECT_EQ(storedText(p, rec::MAI_APPOINTMENTDATE), held);

  left = form(R"(
press ?ContactCalendar
key Down
press "OK"
expect ?ContactDate shows "03/22/24"
press ?AppointmentCalendar
key Right
press "OK"
expect ?AppointmentDate shows "04/04/24"
press "OK"
)",
              rt::RequestChange, p);
  EXPECT_EQ(stored(rec::MAIL, p)->rec.getInt(rec::MAI_CONTDAY), rt::makeDate(3, 22, 2024));
  EXPECT_EQ(storedText(p, rec::MAI_APPOINTMENTDATE), std::to_string(rt::makeDate(4, 4, 2024)));
}

// ---- Procedures of other areas ----

// Stand-ins for the zip picker, the area-code list, the help list and the check data
// window: each notes how it was called and edits the caller's MAIL buffer as the real
// ones do.
struct Called {
  std::vector<std::string> calls;
  int32_t zipAnswer = rt::ResponseCompleted;
};
Called& called() {
  static Called c;
  return c;
}
void takeOver(const char* name) {
  called().calls.push_back(std::string(name) + " " + std::to_string(rt::ProcedureRequest));
  rt::ProcedureRequest = 0;
}
void zipPicker() {
  takeOver("VORNA101");
  shell::useFile(rec::ZIP);
  if (called().zipAnswer == rt::ResponseCompleted) {
    shell::dataFile(rec::ZIP).rec.setString(rec::ZIP_ZIP, "10001");
    shell::dataFile(rec::MAIL).rec.setString(rec::MAI_CITY, "New York");
    shell::dataFile(rec::MAIL).rec.setString(rec::MAI_ZIP, "10001");
  }
  shell::releaseFile(rec::ZIP);
  rt::ProcedureResponse = called().zipAnswer;
}
void areaCodes() { takeOver("VORNA104"), rt::ProcedureResponse = 2; }
void helpList() { takeOver("VORNA125"), rt::ProcedureResponse = 2; }
void checkData() {
  takeOver("VORNA080");
  shell::dataFile(rec::MAIL).rec.setString(rec::MAI_BANKNAME, "First Bank");
  rt::ProcedureResponse = 2;
}

class OtherAreas : public ContactForm {
 protected:
  void SetUp() override {
    ContactForm::SetUp();
    called() = Called{};
  }
  void TearDown() override {
    for (const char* name : {"VORNA101", "VORNA104", "VORNA125", "VORNA080"}) shell::unregisterProcedure(name);
    ContactForm::TearDown();
  }
  static void registerAll() {
    shell::registerProcedure("VORNA101", zipPicker);
    shell::registerProcedure("VORNA104", areaCodes);
    shell::registerProcedure("VORNA125", helpList);
    shell::registerProcedure("VORNA080", checkData);
  }
  static void addZip(const char* zip) { add(rec::ZIP, {{"ZIP:ZIP", zip}, {"ZIP:CITY", "Somewhere"}}); }
};

TEST_F(OtherAreas, ButtonsOfProceduresNotInTheProgramStayDisabled) {
  addZip("60601");
  const int32_t p = addContact({{"MAI:FIRSTNAME", "Ann"}, {"MAI:ZIP", "99999"}});
  form(R"(
expect "Z" disabled
expect "A" disabled
expect "Help" disabled
expect "Enter Basic Check Information" disabled
focus ?Zip
press "Cancel"
)",
       rt::RequestChange, p);
  EXPECT_TRUE(called().calls.empty());
}

// The called windows edit the form's own buffer: what they change is saved with the
// contact; each is called without a request, the zip picker with request 4.
TEST_F(OtherAreas, ButtonsCallTheirProceduresOnceTheyAreThere) {
  registerAll();
  const int32_t p = addContact({{"MAI:FIRSTNAME", "Ann"}, {"MAI:ZIP", "60601"}});
  addZip("60601");
  const Left left = form(R"(
press "A"
press "Help"
press "Enter Basic Check Information"
press "Z"
expect ?City shows "New York"
expect ?Zip shows "10001"
expect status 1 "Changing a MAIL Record"
press "OK"
)",
                         rt::RequestChange, p);
  EXPECT_EQ(left.response, rt::ResponseCompleted);
  EXPECT_EQ(called().calls, (std::vector<std::string>{"VORNA104 0", "VORNA125 0", "VORNA080 0", "VORNA101 4"}));
  auto f = stored(rec::MAIL, p);
  EXPECT_EQ(f->rec.getText(rec::MAI_BANKNAME), "First Bank");
  EXPECT_EQ(f->rec.getText(rec::MAI_CITY), "New York");
}

// Entering the zip field looks its first five characters up; only a zip the zip file
// does not know opens the zip picker, and an empty zip file opens nothing. The picker's
// answer is not the form's.
TEST_F(OtherAreas, EnteringTheZipFieldOffersThePickerForAnUnknownZip) {
  registerAll();
  const int32_t p = addContact({{"MAI:FIRSTNAME", "Ann"}, {"MAI:ZIP", "60601-1234"}});
  form("focus ?Zip\npress \"Cancel\"\n", rt::RequestChange, p);
  EXPECT_TRUE(called().calls.empty()) << "an empty zip file";

  addZip("60601");
  form("focus ?Zip\npress \"Cancel\"\n", rt::RequestChange, p);
  EXPECT_TRUE(called().calls.empty()) << "a known zip";

  const int32_t unknown = addContact({{"MAI:FIRSTNAME", "Bo"}, {"MAI:ZIP", "99999"}});
  called().zipAnswer = rt::ResponseCancelled;
  form("focus ?Zip\nexpect ?Zip shows \"99999\"\nfocus ?City\nfocus ?Zip\npress \"Cancel\"\n", rt::RequestChange,
       unknown);
  EXPECT_EQ(called().calls, (std::vector<std::string>{"VORNA101 4", "VORNA101 4"}));

  called() = Called{};
  const Left left = form(R"(
focus ?Zip
expect ?Zip shows "10001"
press "Cancel"
expect message "Update Cancelled"
answer Yes
)",
                         rt::RequestChange, unknown);
  EXPECT_EQ(called().calls, (std::vector<std::string>{"VORNA101 4"}));
  EXPECT_EQ(left.response, rt::ResponseCancelled);
  EXPECT_EQ(storedText(unknown, rec::MAI_ZIP), "99999");
}

}  // namespace
}  // namespace testing_contacts
