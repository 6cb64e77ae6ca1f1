// Clearing the follow-ups and appointments dated before today: only names that carry
// such a date are touched, each once although its key changes under the scan; the bar
// against its fixed 100; Cancel between batches; and an appointment another station
// changed after it was read stops the run there.
#include <gtest/gtest.h>

#include "runtime/value/text.h"
#include "shell/records/mail.h"
#include "tests/contacts/contacts_fixture.h"
#include "tests/shell/other_station.h"

namespace testing_contacts {
namespace {

class ClearOldDates : public ContactsTest {
 protected:
  int32_t run(const char* procedure, const std::string& scenario, rt::ScenarioOptions options = {}) {
    int32_t response = 0;
    EXPECT_EQ(play("today 2024-03-15\n" + scenario,
                   [&] {
                     shell::findProcedure(procedure)();
                     response = rt::ProcedureResponse;
                   },
                   std::move(options)),
              0)
        << transcript;
    return response;
  }
  // `n` names dated `first` on, one day apart; their pointers.
  static std::vector<int32_t> dated(int n, rt::DayNumber first, bool appointment) {
    std::vector<int32_t> p;
    rt::DataFile f(rec::MAIL);
    EXPECT_TRUE(f.create() && f.open() && f.stream());
    for (int i = 0; i < n; ++i) {
      f.rec.clear();
      f.rec.setString(rec::MAI_FIRSTNAME, "Name" + std::to_string(1000 + i));
      if (appointment) {
        f.rec.setString(rec::MAI_APPOINTMENTDATE, std::to_string(first + i));
        f.rec.setString(rec::MAI_APPOINTMENTSUBJECT, "Subject");
        f.rec.setMemo(rec::MAI_APPOINTMENTNOTES, "notes");
      } else {
        f.rec.setInt(rec::MAI_CONTDAY, first + i);
        f.rec.setString(rec::MAI_FOLLOWUP, "Call Back");
        f.rec.setMemo(rec::MAI_CONTACTNOTES, "notes");
      }
      EXPECT_TRUE(f.add());
      p.push_back(f.pointer());
    }
    EXPECT_TRUE(f.flush());
    return p;
  }
  // How many names have what the clearing blanks still in place.
  static int stillDated(bool appointment) {
    rt::DataFile f(rec::MAIL);
    if (!f.open()) return -1;
    f.setFileOrder();
    int n = 0;
    while (f.next())
      n += appointment ? !rt::isBlank(f.rec.getString(rec::MAI_APPOINTMENTSUBJECT))
                       : !rt::isBlank(f.rec.getString(rec::MAI_FOLLOWUP));
    return n;
  }
};

// Only names with a date before today: one dated today and one without a date keep
// everything; every field the clearing does not name stays.
TEST_F(ClearOldDates, FollowUpsDatedBeforeTodayOnly) {
  const int32_t past = addContact({{"MAI:FIRSTNAME", "Ann"}, {"MAI:CONTDAY", "2024-03-14"},
                                   {"MAI:FOLLOWUP", "Call Back"}, {"MAI:CONTDATE", "A"},
                                   {"MAI:CONTACTNOTES", "notes"}, {"MAI:CONTACTLETTER", "letter"},
                                   {"MAI:CONTACTRESULTS", "results"}, {"MAI:EMAIL1", "ann@example.org"},
                                   {"MAI:APPOINTMENTDATE", "81000"}});
  const int32_t today = addContact({{"MAI:FIRSTNAME", "Bob"}, {"MAI:CONTDAY", "2024-03-15"},
                                    {"MAI:FOLLOWUP", "Finished"}, {"MAI:CONTACTNOTES", "notes"}});
  const int32_t none = addContact({{"MAI:FIRSTNAME", "Dee"}, {"MAI:FOLLOWUP", "Call Back"}, {"MAI:CONTDATE", "B"},
                                   {"MAI:CONTACTNOTES", "keep"}, {"MAI:CONTACTLETTER", "keep"}});
  EXPECT_EQ(run("VORNA155", R"(
expect window "Processing Records"
expect ?ProgressUserString shows "Clearing Contact Information"
wait 1
expect no window "Processing Records"
)"),
            rt::ResponseCompleted);
  auto a = stored(rec::MAIL, past);
  EXPECT_EQ(a->rec.getInt(rec::MAI_CONTDAY), 0);
  EXPECT_EQ(a->rec.getText(rec::MAI_FOLLOWUP), "");
  EXPECT_EQ(a->rec.getText(rec::MAI_CONTDATE), "");
  EXPECT_EQ(a->rec.memo(rec::MAI_CONTACTNOTES), "");
  EXPECT_EQ(a->rec.memo(rec::MAI_CONTACTLETTER), "");
  EXPECT_EQ(a->rec.memo(rec::MAI_CONTACTRESULTS), "results");
  EXPECT_EQ(a->rec.getText(rec::MAI_EMAIL1), "ann@example.org");
  EXPECT_EQ(a->rec.getText(rec::MAI_APPOINTMENTDATE), "81000");
  EXPECT_EQ(storedText(today, rec::MAI_FOLLOWUP), "Finished");
  EXPECT_EQ(stored(rec::MAIL, today)->rec.memo(rec::MAI_CONTACTNOTES), "notes");
  auto d = stored(rec::MAIL, none);
  EXPECT_EQ(d->rec.getText(rec::MAI_FOLLOWUP), "Call Back");
  EXPECT_EQ(d->rec.getText(rec::MAI_CONTDATE), "B");
  EXPECT_EQ(d->rec.memo(rec::MAI_CONTACTNOTES), "keep");
  EXPECT_EQ(d->rec.memo(rec::MAI_CONTACTLETTER), "keep");
}

TEST_F(ClearOldDates, AppointmentsDatedBeforeTodayOnly) {
  const int32_t past = addContact({{"MAI:FIRSTNAME", "Eve"}, {"MAI:APPOINTMENTDATE", std::to_string(kToday - 1)},
                                   {"MAI:APPOINTMENTTIME", "0930"}, {"MAI:AM", "X"}, {"MAI:PM", "X"},
                                   {"MAI:APPOITMENTTYPE", "Business"}, {"MAI:APPOINTMENTSUBJECT", "Plans"},
                                   {"MAI:APPOINTMENTNOTES", "notes"}, {"MAI:FOLLOWUP", "Call Back"},
                                   {"MAI:CONTDAY", "2024-03-01"}});
  const int32_t imported = addContact({{"MAI:FIRSTNAME", "Hal"}, {"MAI:APPOINTMENTDATE", "12/05/2020"},
                                       {"MAI:APPOINTMENTSUBJECT", "Cake"}});
  const int32_t today = addContact({{"MAI:FIRSTNAME", "Fay"}, {"MAI:APPOINTMENTDATE", std::to_string(kToday)},
                                    {"MAI:APPOINTMENTSUBJECT", "Lunch"}});
  const int32_t none = addContact({{"MAI:FIRSTNAME", "Ivy"}, {"MAI:APPOINTMENTSUBJECT", "No date yet"},
                                   {"MAI:AM", "X"}, {"MAI:APPOINTMENTNOTES", "keep"}});
  const int32_t zero = addContact({{"MAI:FIRSTNAME", "Jon"}, {"MAI:APPOINTMENTDATE", "0"},
                                   {"MAI:APPOINTMENTSUBJECT", "Zero"}});
  EXPECT_EQ(run("VORNA152", R"(
expect ?ProgressUserString shows "Clearing Old Appointments"
wait 1
expect no window "Processing Records"
)"),
            rt::ResponseCompleted);
  auto e = stored(rec::MAIL, past);
  for (const rt::Field* f : {&rec::MAI_APPOINTMENTDATE, &rec::MAI_APPOINTMENTTIME, &rec::MAI_AM, &rec::MAI_PM,
                             &rec::MAI_APPOITMENTTYPE, &rec::MAI_APPOINTMENTSUBJECT})
    EXPECT_EQ(e->rec.getText(*f), "") << f->label;
  EXPECT_EQ(e->rec.memo(rec::MAI_APPOINTMENTNOTES), "");
  EXPECT_EQ(e->rec.getText(rec::MAI_FOLLOWUP), "Call Back");
  EXPECT_EQ(e->rec.getInt(rec::MAI_CONTDAY), rt::makeDate(3, 1, 2024));
  EXPECT_EQ(storedText(imported, rec::MAI_APPOINTMENTSUBJECT), "");  // day 12: long past
  EXPECT_EQ(storedText(today, rec::MAI_APPOINTMENTSUBJECT), "Lunch");
  EXPECT_EQ(storedText(none, rec::MAI_APPOINTMENTSUBJECT), "No date yet");
  EXPECT_EQ(storedText(none, rec::MAI_AM), "X");
  EXPECT_EQ(stored(rec::MAIL, none)->rec.memo(rec::MAI_APPOINTMENTNOTES), "keep");
  EXPECT_EQ(storedText(zero, rec::MAI_APPOINTMENTSUBJECT), "Zero");
}

struct ManyCase {
  const char* procedure;
  bool appointment;
};

class ClearMany : public ClearOldDates, public testing::WithParamInterface<ManyCase> {};

// 150 past dates: each cleared once, the bar at 100% after 100 and there until the end.
TEST_P(ClearMany, EachOnceWithTheBarAtItsEndAfterAHundred) {
  const ManyCase& c = GetParam();
  dated(150, kToday - 200, c.appointment);
  dated(5, kToday + 1, c.appointment);
  EXPECT_EQ(run(c.procedure, R"(
wait 3
expect ?ProgressPctText shows " 76% Completed"
wait 1
expect ?ProgressPctText shows "100% Completed"
wait 1
expect ?ProgressPctText shows "100% Completed"
wait 1
expect shown "Process Completed"
expect no window "Processing Records"
)"),
            rt::ResponseCompleted);
  EXPECT_EQ(stillDated(c.appointment), 5);
}

// Cancel after the first batch: the 25 cleared stay cleared, the rest keep their dates.
TEST_P(ClearMany, CancelKeepsTheFirstBatch) {
  const ManyCase& c = GetParam();
  dated(150, kToday - 200, c.appointment);
  EXPECT_EQ(run(c.procedure, R"(
wait 1
expect ?ProgressPctText shows " 26% Completed"
press "Cancel"
expect no window "Processing Records"
)"),
            rt::ResponseCancelled);
  EXPECT_EQ(stillDated(c.appointment), 125);
}

INSTANTIATE_TEST_SUITE_P(Both, ClearMany,
                         testing::Values(ManyCase{"VORNA155", false}, ManyCase{"VORNA152", true}),
                         [](const auto& info) { return std::string(info.param.procedure); });

// Another station changes the 26th appointment after the first batch read it: the write
// is refused (warning 15, then 31), the run ends there, not completed, the 25 before it stay
// cleared and the other station's change is kept.
TEST_F(ClearOldDates, AnAppointmentChangedElsewhereStopsTheRunThere) {
  const std::vector<int32_t> p = dated(30, kToday - 100, true);
  bool changed = false;
  rt::ScenarioOptions options;
  options.rested = [&] {
    // Once the first batch is through (and has read the 26th).
    if (changed || storedText(p[24], rec::MAI_APPOINTMENTSUBJECT) != "") return;
    changed = true;
    EXPECT_EQ(testing_shell::OtherStation("change", rec::MAIL, p[25], "MAI:APPOINTMENTSUBJECT", "Theirs").finish(), 0);
  };
  EXPECT_EQ(run("VORNA152", R"(
wait 1
wait 1
expect message "Update Operation Error"
answer Ok
expect message "Process PUT Error"
answer Ok
expect no window "Processing Records"
)",
                options),
            rt::ResponseCancelled);
  for (int i = 0; i < 25; ++i) EXPECT_EQ(storedText(p[i], rec::MAI_APPOINTMENTSUBJECT), "") << i;
  EXPECT_EQ(storedText(p[25], rec::MAI_APPOINTMENTSUBJECT), "Theirs");
  EXPECT_EQ(storedText(p[25], rec::MAI_APPOINTMENTDATE), std::to_string(kToday - 75));
  for (int i = 26; i < 30; ++i) EXPECT_EQ(storedText(p[i], rec::MAI_APPOINTMENTSUBJECT), "Subject") << i;
}

}  // namespace
}  // namespace testing_contacts
