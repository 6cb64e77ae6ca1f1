// The contact and appointment windows as the follow-up and appointment lists call them:
// the twins' definitions, the monthly amount, "More Notes", an unchanged OK, a delete
// declined, the calendars and the pay-to look-up with and without the payee picker.
#include <gtest/gtest.h>

#include <map>

#include "runtime/window/definition.h"
#include "shell/records/checks.h"
#include "tests/contacts/contacts_fixture.h"

namespace testing_contacts {
namespace {

class ContactWindow : public ContactsTest {
 protected:
  Left window(const std::string& scenario, const char* procedure, int32_t request, int32_t pointer = 0) {
    return call(kTodayLine + scenario, procedure, request, pointer);
  }
};

// A control as the twins must share it: everything but its number and parent's number.
std::string describe(const rt::ControlDef& c) {
  return std::string(rt::kindName(c.kind)) + "|" + c.equate + "|" + c.text + "|" + c.use + "|" + c.picture + "|" +
         c.tip + "|" + c.icon + "|" + std::to_string(c.at.x) + "," + std::to_string(c.at.y) + "," +
         std::to_string(c.at.w) + "," + std::to_string(c.at.h) + "|" + (c.hidden ? "h" : "") +
         (c.disabled ? "d" : "");
}

// Each tab's controls by the tab's caption, in order, and the tabs in their order.
struct Tabs {
  std::vector<std::string> order;
  std::map<std::string, std::vector<std::string>> controls;
  std::vector<std::string> outside;  // controls on no tab
};
Tabs tabsOf(const rt::WindowDef& w) {
  Tabs t;
  std::vector<std::string> tabOf(w.controls.size() + 1);
  for (size_t i = 0; i < w.controls.size(); ++i) {
    const rt::ControlDef& c = w.controls[i];
    const int n = static_cast<int>(i) + 1;
    if (c.kind == rt::ControlKind::Tab) {
      t.order.push_back(c.text);
      tabOf[static_cast<size_t>(n)] = c.text;
      continue;
    }
    const std::string tab = c.parent > 0 ? tabOf[static_cast<size_t>(c.parent)] : "";
    tabOf[static_cast<size_t>(n)] = tab;
    if (c.kind == rt::ControlKind::Sheet) continue;
    (tab.empty() ? t.outside : t.controls[tab]).push_back(describe(c));
  }
  return t;
}

// The twins hold the same controls and differ in the order of their tabs, the contact
// calendar's tip and the cursor.
TEST(ContactWindowTwins, SameControlsTabsTurnedAround) {
  const auto one = rt::findDefinition("vorna$VORNA066", "P1$QUICKWINDOW");
  const auto two = rt::findDefinition("vorna$VORNA067", "P1$QUICKWINDOW");
  ASSERT_TRUE(one && two);
  Tabs a = tabsOf(*one), b = tabsOf(*two);
  EXPECT_EQ(a.order, (std::vector<std::string>{"Contact Information", "&Name & Address File ", "Appointments"}));
  EXPECT_EQ(b.order, (std::vector<std::string>{"Appointments", "&Name & Address File ", "Contact Information"}));
  const std::string tipped = "button|?ContactCalendar||||Press For Calandar|Calendar.ico|";
  auto& contactA = a.controls["Contact Information"];
  for (std::string& c : contactA)
    if (c.rfind(tipped, 0) == 0) c.replace(0, tipped.size(), "button|?ContactCalendar|||||Calendar.ico|");
  EXPECT_EQ(a.controls, b.controls);
  EXPECT_EQ(a.outside, b.outside);
  EXPECT_EQ(one->cursor, "");
  EXPECT_EQ(two->cursor, "3dsarro.cur");
  EXPECT_EQ(one->at.w, 479);
  EXPECT_EQ(one->at.h, 270);
  EXPECT_EQ(one->wallpaper, two->wallpaper);
  EXPECT_EQ(one->font.name, "MS Sans Serif");
}

// Each opens on its own front tab with the focus on that tab's first field.
TEST_F(ContactWindow, EachOpensOnItsFrontTab) {
  const int32_t p = addContact({{"MAI:FIRSTNAME", "Ann"}});
  window(R"(
expect active "Changing a MAIL Record"
expect ?FollowUp1 focused
press "Cancel"
)",
         "VORNA066", rt::RequestChange, p);
  window(R"(
expect ?AppointmentType focused
press "Cancel"
)",
         "VORNA067", rt::RequestChange, p);
}

// The monthly amount is copied into the amount exactly; "More Notes" follows the notes.
TEST_F(ContactWindow, MonthlyAmountAndMoreNotes) {
  const int32_t p = addContact({{"MAI:FIRSTNAME", "Ann"}, {"MAI:AMOUNT", "5.00"}});
  const Left left = window(R"(
press ?NameTab
type "1234.56" into "Monthly Amount:"
expect ?MoreNotes unchecked
press "More Notes"
expect ?MoreNotes unchecked
press "OK"
)",
                           "VORNA066", rt::RequestChange, p);
  EXPECT_EQ(left.response, rt::ResponseCompleted);
  auto f = stored(rec::MAIL, p);
  EXPECT_EQ(f->rec.getNumber(rec::MAI_AMOUNT).plain(), "1234.56");
  EXPECT_EQ(f->rec.getNumber(rec::MAI_MONTHLYAMOUNT).plain(), "1234.56");
  EXPECT_EQ(f->rec.getText(rec::MAI_CHECK1), "");
}

// OK on a name not edited and seen today writes nothing; a delete declined deletes
// nothing and never shows the window; a new name always asks before it is dropped.
TEST_F(ContactWindow, UnchangedDeclinedAndNew) {
  const int32_t p = addContact({{"MAI:FIRSTNAME", "Ann"}, {"MAI:ACCESSDATE", "2024-03-15"}});
  Left left = window("press \"OK\"\n", "VORNA066", rt::RequestChange, p);
  EXPECT_EQ(left.response, rt::ResponseCompleted);
  EXPECT_FALSE(said("Update")) << transcript;
  left = window(R"(
expect message "Confirm Delete"
answer Cancel
)",
                "VORNA067", rt::RequestDelete, p);
  EXPECT_EQ(left.response, rt::ResponseCancelled);
  EXPECT_FALSE(said("MAIL Record")) << transcript;
  EXPECT_EQ(storedText(p, rec::MAI_FIRSTNAME), "Ann");
  left = window(R"(
expect active "Adding a MAIL Record"
press "Cancel"
expect message "Update Cancelled" "Are you sure you want to cancel?"
answer Yes
)",
                "VORNA067", rt::RequestInsert);
  EXPECT_EQ(left.response, rt::ResponseCancelled);
  EXPECT_EQ(left.text(rec::MAI_PHONE5), "Voice Mail");
}

// A cancelled calendar keeps the dates; picked ones are stored, the appointment's as the
// day number's digits.
TEST_F(ContactWindow, CalendarsKeepOnCancelAndStoreAPick) {
  const int32_t p = addContact({{"MAI:FIRSTNAME", "Ann"}, {"MAI:CONTDAY", "2024-03-01"},
                                {"MAI:APPOINTMENTDATE", std::to_string(rt::makeDate(4, 3, 2024))}});
  window(R"(
press ?ContactCalendar
expect window "Contact Date "
press "Cancel"
expect ?ContactDate shows "03/01/24"
choose tab "Appointments"
press ?AppointmentCalendar
press "Cancel"
expect ?AppointmentDate shows "04/03/24"
press "OK"
)",
         "VORNA066", rt::RequestChange, p);
  EXPECT_EQ(stored(rec::MAIL, p)->rec.getInt(rec::MAI_CONTDAY), rt::makeDate(3, 1, 2024));
  EXPECT_EQ(storedText(p, rec::MAI_APPOINTMENTDATE), std::to_string(rt::makeDate(4, 3, 2024)));
  // Both calendars open on today.
  window(R"(
press ?AppointmentCalendar
key Down
press "OK"
expect ?AppointmentDate shows "03/22/24"
choose tab "Contact Information"
press ?ContactCalendar
press "OK"
expect ?ContactDate shows "03/15/24"
press "OK"
)",
         "VORNA067", rt::RequestChange, p);
  EXPECT_EQ(stored(rec::MAIL, p)->rec.getInt(rec::MAI_CONTDAY), kToday);
  EXPECT_EQ(storedText(p, rec::MAI_APPOINTMENTDATE), std::to_string(kToday + 7));
}

// ---- The pay-to look-up ----

// A stand-in for the payee picker: notes its call and answers 1 with a name in the
// buffer, but hands no payee back, as Select on an empty list does. (The real picker's
// hand-back is shown where the check area's procedures run.)
int gPickerCalls = 0;
void payeePicker() {
  ++gPickerCalls;
  EXPECT_EQ(rt::ProcedureRequest, rt::RequestSelect);
  rt::ProcedureRequest = 0;
  shell::dataFile(rec::PAYEE).rec.setString(rec::PAY_PAYTO, "Not Handed Back");
  rt::ProcedureResponse = rt::ResponseCompleted;
}

TEST_F(ContactWindow, PayToLookUpWithoutThePayeePickerCallsNothing) {
  add(rec::PAYEE, {{"PAY:PAYTO", "Known Payee"}});
  const int32_t p = addContact({{"MAI:FIRSTNAME", "Ann"}, {"MAI:PAYTO", "Unknown"}});
  const Left left = window(R"(
press ?NameTab
focus "Pay To:"
expect "Pay To:" shows "Unknown"
press "OK"
)",
                           "VORNA066", rt::RequestChange, p);
  EXPECT_EQ(left.response, rt::ResponseCompleted);
  EXPECT_EQ(storedText(p, rec::MAI_PAYTO), "Unknown");
}

TEST_F(ContactWindow, PayToLookUpOffersThePickerForAnUnknownPayeeAndTakesOnlyOneHandedBack) {
  gPickerCalls = 0;
  shell::registerProcedure("VORNA009", payeePicker);
  add(rec::PAYEE, {{"PAY:PAYTO", "Known Payee"}});
  const int32_t known = addContact({{"MAI:FIRSTNAME", "Ann"}, {"MAI:PAYTO", "known payee"}});
  const int32_t unknown = addContact({{"MAI:FIRSTNAME", "Bob"}, {"MAI:PAYTO", "Nobody"}});
  Left left = window(R"(
press ?NameTab
focus "Pay To:"
press "OK"
)",
                     "VORNA066", rt::RequestChange, known);
  EXPECT_EQ(gPickerCalls, 0);
  // Nothing handed back: the name stays as typed, and nothing changed asks on leaving.
  left = window(R"(
press ?NameTab
focus "Pay To:"
expect "Pay To:" shows "Nobody"
close
expect no message
)",
                "VORNA066", rt::RequestChange, unknown);
  EXPECT_EQ(gPickerCalls, 1);
  EXPECT_EQ(left.response, rt::ResponseCancelled);
  EXPECT_EQ(left.text(rec::MAI_PAYTO), "Nobody");
  EXPECT_EQ(storedText(unknown, rec::MAI_PAYTO), "Nobody");
  shell::unregisterProcedure("VORNA009");
}

}  // namespace
}  // namespace testing_contacts
