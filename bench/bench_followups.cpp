// The follow-up and appointments lists, their clearing and their reports over a names
// file of 1,000,000 names of which 1,000 have a follow-up date and 1,000 an appointment,
// beside the same work done directly with SQLite.
//
// Each list, driven as a user drives it (an event, then until the program rests):
// opening it, PgDn, PgUp on the first page, Home, End, a step-locator keystroke and the
// refresh when the contact window closes. Beside them BM_ListPage_Sqlite: the bare keyset
// query for one page from the first key the list's filter lets through, and beside the
// opening BM_ListOpen_Sqlite: the same with the file opened for it; beside the follow-ups'
// keystroke BM_ListStepPage_Sqlite: the page from the typed letter, none, then the last.
// BM_EventRoundTrip: an event the list ignores, the hand-off to the program's thread and
// back that every list operation costs; each list operation's ratio is taken less one.
// The clearing processes over 1,000 past dates, unpaced, beside BM_ClearWrites_Sqlite:
// the same records read through the key and written back one by one, each write a
// statement of its own. The reports over the 1,000 names to page files: pages per second.
//   records_read  records the list read through its view (the ones its filter refused
//                 included), or the process read
// The ratios are printed after the table.
//   bench_followups [--benchmark_filter=...]   (files are built in a folder of this run under TMPDIR)
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "bench/names_file.h"
#include "bench/program_bench.h"
#include "contacts/contacts.h"
#include "contacts/dated_list.h"
#include "runtime/file/key_codec.h"
#include "runtime/file/schema.h"
#include "runtime/file/transaction.h"
#include "runtime/value/date.h"
#include "shell/records/mail.h"

namespace {

namespace fs = std::filesystem;
const fs::path kRoot = program_bench::dataRoot("followups");
constexpr int64_t kNames = 1000000;
constexpr int kDated = 1000;
constexpr int kEvery = static_cast<int>(kNames / kDated);
const rt::DayNumber kToday = rt::makeDate(3, 15, 2024);

// Follow-up i is the name at pointer 1 + i * 1000, appointment i at 501 + i * 1000. Half
// of them past and half coming, or (for the clearing) all past.
void date(bool allPast) {
  rt::DataFile f(rec::MAIL);
  f.open();
  rt::beginTransaction(f, 2);
  for (int i = 0; i < kDated; ++i) {
    const rt::DayNumber day = allPast ? kToday - 2000 + i : kToday - kDated / 2 + i;
    if (f.getByPointer(1 + i * kEvery)) {
      f.rec.setInt(rec::MAI_CONTDAY, day);
      f.rec.setString(rec::MAI_FOLLOWUP, "Call Back");
      f.rec.setMemo(rec::MAI_CONTACTNOTES, "called twice");
      f.put();
    }
    if (f.getByPointer(501 + i * kEvery)) {
      f.rec.setString(rec::MAI_APPOINTMENTDATE, std::to_string(day));
      f.rec.setString(rec::MAI_APPOINTMENTTIME, "0930");
      f.rec.setString(rec::MAI_AM, "X");
      f.rec.setString(rec::MAI_APPOINTMENTSUBJECT, "Plans");
      f.put();
    }
  }
  rt::commitTransaction();
}

// The folder, its files built once per run; today is the day the dates are set around.
const fs::path& ensureFiles() {
  static const bool built = [] {
    program_bench::inFolder(kRoot);
    bench_names::ensureNamesFile(kNames);
    date(false);
    rt::setClockForTesting([] { return kToday; });
    return true;
  }();
  (void)built;
  return kRoot;
}

using program_bench::readCounter;

shell::BrowseSetup followUps() { return contacts::datedListSetup(contacts::followUpListParts()); }
shell::BrowseSetup appointments() { return contacts::datedListSetup(contacts::appointmentListParts()); }

class Bench : public program_bench::Driver {
 public:
  Bench()
      : Driver(ensureFiles(),
               {{"?FollowUps", program_bench::countedList(followUps)},
                {"?Appointments", program_bench::countedList(appointments)}},
               "?CloseButton") {}
};

Bench& bench() { return program_bench::program<Bench>(); }

const char* opener(const benchmark::State& state) { return state.range(0) == 0 ? "?FollowUps" : "?Appointments"; }

// Argument: 0 the follow-up list, 1 the appointments list.
void BM_ListOpen(benchmark::State& state) { bench().eachOpening(state, opener(state), {}, program_bench::fileWork("MAIL")); }

// Runs `op` on the open list, `before` untimed ahead of each.
void onList(benchmark::State& state, void (*before)(Bench&), void (*op)(Bench&)) {
  Bench& b = bench();
  b.onList(state, opener(state), [&](int) { op(b); }, {.before = [&](int) { before(b); }},
           program_bench::fileWork("MAIL"));
}

void home(Bench& b) { b.key(rt::key::Home); }
// An event the list takes and does nothing with: what every list operation costs besides
// its work.
void BM_EventRoundTrip(benchmark::State& state) {
  Bench& b = bench();
  b.onList(state, "?FollowUps", [&](int) { b.nothing(); });
}
void BM_ListPageDown(benchmark::State& state) {
  onList(state, home, [](Bench& b) { b.key(rt::key::PgDn); });
}
void BM_ListPageUpOnFirstPage(benchmark::State& state) {
  onList(state, home, [](Bench& b) { b.key(rt::key::PgUp); });
}
void BM_ListHome(benchmark::State& state) {
  onList(state, [](Bench& b) { b.key(rt::key::End); }, home);
}
void BM_ListEnd(benchmark::State& state) {
  onList(state, home, [](Bench& b) { b.key(rt::key::End); });
}
// A digit: the first date text that starts with it (a letter, on the follow-ups' blank
// texts, goes to the last page).
void BM_ListStepKeystroke(benchmark::State& state) {
  Bench& b = bench();
  const int c = state.range(0) == 0 ? 'x' : '8';
  b.onList(state, opener(state), [&](int) { b.key(c); }, {.before = [&](int) { home(b); }});
}
// The contact window opened on the highlighted name (untimed) and cancelled: the list is
// read again where it stands.
void BM_ListRefreshAfterWindow(benchmark::State& state) {
  onList(state, [](Bench& b) { b.press("?Change"); }, [](Bench& b) { b.press("?Cancel"); });
}

// ---- Clearing and reports, unpaced, as the program's main thread ----

// Argument: 0 the follow-ups, 1 the appointments.
void BM_Clear(benchmark::State& state) {
  ensureFiles();
  fs::current_path(kRoot);
  program_bench::runEach(state, "today 2024-03-15\nwait 600s\n",
                         state.range(0) == 0 ? contacts::VORNA155 : contacts::VORNA152, "the clearing",
                         {.before = [](int) { date(true); }});
  date(false);
  readCounter(state, kDated * state.iterations());
}

// The same records read through their key from the first past date and written back one
// by one: each write its own statement, all keys and the memos written as the file keeps
// them.
void BM_ClearWrites_Sqlite(benchmark::State& state) {
  ensureFiles();
  const bool appointments = state.range(0) == 1;
  const rt::Key& key = appointments ? rec::MAI_APOINTDATE : rec::MAI_KEYCONTACT;
  size_t k = 0;
  while (rec::MAIL.keys[k] != &key) ++k;
  sqlite3* db = nullptr;
  sqlite3_open_v2((kRoot / "MAIL.KVD").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_busy_timeout(db, 2000);
  sqlite3_stmt *read = nullptr, *write = nullptr;
  const std::string col = rt::schema::keyColumn(k);
  sqlite3_prepare_v2(db, ("SELECT " + rt::schema::rowColumns(rec::MAIL) + " FROM records WHERE " + col +
                          " >= ?1 ORDER BY " + col + ", id LIMIT 1")
                             .c_str(),
                     -1, &read, nullptr);
  std::string set = "ver = ver + 1, rec = ?1";
  for (size_t m = 0; m < rec::MAIL.memos.size(); ++m) set += ", " + rt::schema::memoColumn(m) + " = ?" + std::to_string(2 + m);
  const int firstKey = 2 + static_cast<int>(rec::MAIL.memos.size());
  for (size_t j = 0; j < rec::MAIL.keys.size(); ++j)
    set += ", " + rt::schema::keyColumn(j) + " = ?" + std::to_string(firstKey + static_cast<int>(j));
  sqlite3_prepare_v2(db, ("UPDATE records SET " + set + " WHERE id = ?" + std::to_string(firstKey + rec::MAIL.keys.size())).c_str(),
                     -1, &write, nullptr);
  rt::Record r(rec::MAIL);
  int64_t done = 0;
  for (auto _ : state) {
    state.PauseTiming();
    date(true);
    state.ResumeTiming();
    for (int i = 0; i < kDated; ++i) {
      r.clear();
      if (appointments) r.setString(rec::MAI_APPOINTMENTDATE, "1");
      else r.setInt(rec::MAI_CONTDAY, 1);
      const std::string from = rt::keys::encode(key, r.bytes());
      sqlite3_bind_blob(read, 1, from.data(), static_cast<int>(from.size()), SQLITE_TRANSIENT);
      if (sqlite3_step(read) != SQLITE_ROW) break;
      program_bench::loadRow(read, r);
      const int64_t id = sqlite3_column_int64(read, rt::schema::kColId);
      sqlite3_reset(read);
      if (appointments) {
        for (const rt::Field* f : {&rec::MAI_APPOITMENTTYPE, &rec::MAI_APPOINTMENTDATE, &rec::MAI_APPOINTMENTTIME,
                                   &rec::MAI_APPOINTMENTSUBJECT, &rec::MAI_AM, &rec::MAI_PM})
          r.setString(*f, "");
        r.setMemo(rec::MAI_APPOINTMENTNOTES, "");
      } else {
        r.setString(rec::MAI_FOLLOWUP, "");
        r.setString(rec::MAI_CONTDATE, "");
        r.setInt(rec::MAI_CONTDAY, 0);
        r.setMemo(rec::MAI_CONTACTNOTES, "");
        r.setMemo(rec::MAI_CONTACTLETTER, "");
      }
      sqlite3_bind_blob(write, 1, r.bytes(), static_cast<int>(r.size()), SQLITE_TRANSIENT);
      for (size_t m = 0; m < r.memos().size(); ++m)
        sqlite3_bind_blob(write, 2 + static_cast<int>(m), r.memos()[m].data(), static_cast<int>(r.memos()[m].size()),
                          SQLITE_TRANSIENT);
      for (size_t j = 0; j < rec::MAIL.keys.size(); ++j) {
        const auto value = rt::keys::stored(*rec::MAIL.keys[j], r.bytes());
        if (value) sqlite3_bind_blob(write, firstKey + static_cast<int>(j), value->data(), static_cast<int>(value->size()), SQLITE_TRANSIENT);
        else sqlite3_bind_null(write, firstKey + static_cast<int>(j));
      }
      sqlite3_bind_int64(write, firstKey + static_cast<int>(rec::MAIL.keys.size()), id);
      sqlite3_step(write);
      sqlite3_reset(write);
      ++done;
    }
  }
  sqlite3_finalize(read);
  sqlite3_finalize(write);
  sqlite3_close(db);
  date(false);
  readCounter(state, done);
}

// Argument: 0 the follow-up report, 1 the appointment report.
void BM_Report(benchmark::State& state) {
  ensureFiles();
  fs::current_path(kRoot);
  program_bench::printEach(state, program_bench::kPrintReport,
                           state.range(0) == 0 ? contacts::VORNA070 : contacts::VORNA071);
}

// ---- The bare page ----

// One page of the list's rows from the first key its filter lets through: a contact day
// of 1 under a blank contact-date text, or the first appointment-date text above "0".
// With `opens`, the file opened for it, as the list opens it (the lists have no thumb
// stops to read).
// The appointments list shows a row fewer (it has a horizontal scroll bar).
void listPage(benchmark::State& state, bool opens) {
  static const int rows[] = {bench().rowsOf("?FollowUps"), bench().rowsOf("?Appointments")};
  const bool appointments = state.range(0) == 1;
  program_bench::listReads(state, kRoot, rec::MAIL, appointments ? rec::MAI_APOINTDATE : rec::MAI_KEYCONTACT,
                           rows[appointments ? 1 : 0],
                           [appointments](rt::Record& r, int) {
                             if (appointments) r.setString(rec::MAI_APPOINTMENTDATE, "1");
                             else r.setInt(rec::MAI_CONTDAY, 1);
                           },
                           {.opens = opens, .stops = false});
}
void BM_ListPage_Sqlite(benchmark::State& state) { listPage(state, false); }
// The follow-ups' step keystroke: the page from the typed letter on in the contact-date
// text, which no name has, so the last page read back from the end, as the list finds it.
void BM_ListStepPage_Sqlite(benchmark::State& state) {
  static const int rows = bench().rowsOf("?FollowUps");
  program_bench::KeysetPages bare(kRoot, rec::MAIL, rec::MAI_KEYCONTACT, rows);
  for (auto _ : state) {
    const int64_t before = bare.rowsRead();
    bare.pageFrom("x");
    if (bare.rowsRead() == before) state.SkipWithError("the step page read nothing");
  }
  program_bench::readCounter(state, bare.rowsRead());
}
void BM_ListOpen_Sqlite(benchmark::State& state) { listPage(state, true); }

// Each list operation beside its bare side, list by list (see inTurn).
const bool kListOperations = [] {
  using program_bench::inTurn;
  inTurn("BM_EventRoundTrip", BM_EventRoundTrip);
  for (int64_t list = 0; list <= 1; ++list) {
    inTurn("BM_ListOpen", BM_ListOpen, {list});
    inTurn("BM_ListOpen_Sqlite", BM_ListOpen_Sqlite, {list});
    inTurn("BM_ListPageDown", BM_ListPageDown, {list});
    inTurn("BM_ListPageUpOnFirstPage", BM_ListPageUpOnFirstPage, {list});
    inTurn("BM_ListPage_Sqlite", BM_ListPage_Sqlite, {list});
    inTurn("BM_ListHome", BM_ListHome, {list});
    inTurn("BM_ListEnd", BM_ListEnd, {list});
    inTurn("BM_ListRefreshAfterWindow", BM_ListRefreshAfterWindow, {list});
    inTurn("BM_ListStepKeystroke", BM_ListStepKeystroke, {list});
    if (list == 0) inTurn("BM_ListStepPage_Sqlite", BM_ListStepPage_Sqlite);
  }
  return true;
}();

BENCHMARK(BM_Clear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ClearWrites_Sqlite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Report)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void ratios(program_bench::RatioReporter& r) {
  for (const auto& [name, t] : r.times()) {
    if (name.rfind("BM_List", 0) != 0 || name.find("_Sqlite") != std::string::npos) continue;
    const std::string arg = name.find("/1/") != std::string::npos ? "/1" : "/0";
    const bool opening = name.rfind("BM_ListOpen/", 0) == 0;
    const bool stepped = name.rfind("BM_ListStepKeystroke/0/", 0) == 0;
    r.eventRatio(name,
                 stepped ? std::string("BM_ListStepPage_Sqlite/real_time")
                         : (opening ? "BM_ListOpen_Sqlite" : "BM_ListPage_Sqlite") + arg + "/real_time",
                 "BM_EventRoundTrip/real_time");
  }
  for (const char* arg : {"/0", "/1"})
    r.ratio(std::string("BM_Clear") + arg + "/iterations:3/real_time",
            std::string("BM_ClearWrites_Sqlite") + arg + "/iterations:3/real_time");
}

}  // namespace

int main(int argc, char** argv) {
  return program_bench::run(argc, argv, {.qt = true, .before = contacts::registerProcedures, .ratios = ratios});
}
