// The draft form as the monthly drafts list calls it: changes that keep what the entries
// do not show, the amount paid, another station's change, the closing question, the
// payee's address and the delete.
#include <gtest/gtest.h>

#include "tests/checks/checks_fixture.h"
#include "tests/shell/other_station.h"

namespace testing_checks {
namespace {

class DraftForm : public ChecksTest {
 protected:
  // Calls the form as the drafts list does: the draft read under watch.
  int32_t form(const std::string& scenario, int32_t request, int32_t pointer, std::function<void(int)> rested = {}) {
    int32_t answer = 0;
    const int rc = play(
        scenario,
        [&] {
          shell::ProcedureFiles files{&rec::CHECKS};
          files.open();
          rt::DataFile& f = shell::dataFile(rec::CHECKS);
          f.watch();
          EXPECT_TRUE(f.getByPointer(pointer));
          rt::ProcedureRequest = request;
          checks::VORNA093();
          answer = rt::ProcedureResponse;
        },
        std::move(rested));
    EXPECT_EQ(rc, 0) << transcript;
    return answer;
  }
  static std::string storedText(int32_t pointer, const rt::Field& field) {
    auto f = stored(rec::CHECKS, pointer);
    return f ? f->rec.getText(field) : "(gone)";
  }
};

// Opened with blank MICR symbols and left with OK: nothing is written, the answer is 1.
TEST_F(DraftForm, OpeningAloneWritesNothing) {
  const int32_t p = addCheck({{"CHE:FIRSTNAME", "Ann"}, {"CHE:X2", "3"}, {"CHE:AMOUNT", "20.00"}});
  rt::DataFile watcher(rec::CHECKS);
  ASSERT_TRUE(watcher.open());
  watcher.watch();
  ASSERT_TRUE(watcher.getByPointer(p));
  EXPECT_EQ(form(R"(
expect window "Enter Check Information"
expect ?OnUsSign shows "C"
expect ?TransitSign shows "A"
press "OK"
)",
                 rt::RequestChange, p),
            rt::ResponseCompleted);
  EXPECT_TRUE(watcher.put()) << "the form wrote a draft the user did not change";
  EXPECT_EQ(storedText(p, rec::CHE_CKSIGN), "");
}

// Drafts left and a draft day wider than their entries survive a change of something
// else; the monthly amount typed is what the draft pays.
TEST_F(DraftForm, AChangeKeepsWhatTheEntriesDoNotShow) {
  const int32_t p = addCheck({{"CHE:FIRSTNAME", "Ann"}, {"CHE:X1", "15th"}, {"CHE:X2", "1200"}, {"CHE:AMOUNT", "20.00"}});
  EXPECT_EQ(form(R"(
expect ?Amount shows "****$20.00"
type "Renewal" into ?Memo
type "25.00" into ?MonthlyAmount
expect ?Amount shows "****$25.00"
press "OK"
)",
                 rt::RequestChange, p),
            rt::ResponseCompleted);
  EXPECT_EQ(storedText(p, rec::CHE_X1), "15th");
  EXPECT_EQ(storedText(p, rec::CHE_X2), "1200");
  EXPECT_EQ(storedText(p, rec::CHE_CHECKMEMO), "Renewal");
  EXPECT_EQ(storedText(p, rec::CHE_AMOUNT), "25");
  EXPECT_EQ(storedText(p, rec::CHE_CKSIGN), "C");
}

// Another station changed the draft while it was open: OK shows that version and keeps
// the form open.
TEST_F(DraftForm, AChangeMadeElsewhereIsShown) {
  const int32_t p = addCheck({{"CHE:FIRSTNAME", "Ann"}, {"CHE:X2", "3"}});
  EXPECT_EQ(form(R"(
type "Mine" into ?Memo
press "OK"
expect message "Update Operation Error" "This record was changed by another station."
answer Ok
expect active "Enter Check Information"
expect ?FirstName shows "Theirs"
expect ?Memo shows ""
press "Cancel"
answer No
)",
                 rt::RequestChange, p,
                 [p](int line) {
                   if (line != 2) return;
                   testing_shell::OtherStation other("change", rec::CHECKS, p, "CHE:FIRSTNAME", "Theirs");
                   EXPECT_EQ(other.finish(), 0);
                 }),
            rt::ResponseCancelled);
  EXPECT_EQ(storedText(p, rec::CHE_FIRSTNAME), "Theirs");
  EXPECT_EQ(storedText(p, rec::CHE_CHECKMEMO), "");
}

// Closing with unsaved changes asks (No by default); Cancel keeps the typed values, No
// closes without saving.
TEST_F(DraftForm, ClosingWithChangesAsks) {
  const int32_t p = addCheck({{"CHE:FIRSTNAME", "Ann"}, {"CHE:X2", "3"}});
  EXPECT_EQ(form(R"(
type "Typed" into ?Memo
close
expect message "Update Cancelled" buttons Yes|No|Cancel default No
answer Cancel
expect ?Memo shows "Typed"
close
answer No
)",
                 rt::RequestChange, p),
            rt::ResponseCancelled);
  EXPECT_EQ(storedText(p, rec::CHE_CHECKMEMO), "");
}

// The client copy's payee: the address of the payee the draft names, shown only, blank
// when there is no such payee.
TEST_F(DraftForm, ShowsTheNamedPayeesAddress) {
  addPayee({{"PAY:PAYTO", "Zeta Corp"}, {"PAY:ADDRESS", "9 Last St"}, {"PAY:CITYSTATEZIP", "Reno, NV 89501"}});
  addPayee({{"PAY:PAYTO", "Acme Supply"}, {"PAY:ADDRESS", "1 Acme Way"}, {"PAY:CITYSTATEZIP", "Provo, UT 84601"}});
  const int32_t p = addCheck({{"CHE:FIRSTNAME", "Ann"}, {"CHE:X2", "3"}, {"CHE:PAYTO", "acme supply"}});
  form(R"(
expect ?PayeeAddress shows "1 Acme Way"
expect ?PayeeCityStateZip shows "Provo, UT 84601"
type "Nobody" into ?PayTo
expect ?PayeeAddress shows ""
type "Zeta Corp" into ?PayTo
expect ?PayeeAddress shows "9 Last St"
press "Cancel"
answer No
)",
       rt::RequestChange, p);
}

// A delete asks first and never opens the form.
TEST_F(DraftForm, DeleteAsksFirst) {
  const int32_t p = addCheck({{"CHE:FIRSTNAME", "Ann"}, {"CHE:X2", "3"}});
  EXPECT_EQ(form("expect message \"Confirm Delete\"\nanswer Cancel\n", rt::RequestDelete, p), rt::ResponseCancelled);
  EXPECT_TRUE(stored(rec::CHECKS, p));
  EXPECT_EQ(form("answer Ok\n", rt::RequestDelete, p), rt::ResponseCompleted);
  EXPECT_FALSE(stored(rec::CHECKS, p));
  EXPECT_FALSE(said("open #")) << transcript;
}

}  // namespace
}  // namespace testing_checks
