// The invoices over large files, beside the same work done directly with SQLite.
//
// The invoice list over 1,000,000 invoices, driven as a user drives it (an event, then
// until the program rests): opening it (with no tags, and with twenty tagged untimed
// before each opening, which its tag clearing then removes), a page down, a locator keystroke on "First Name",
// a change to "Order Date", and the first page of "With Balance", on which one invoice in
// a thousand has a balance. Beside them:
//   BM_LocatorPages_Sqlite  a letter's page, then the first page, as the locator's letter
//                           and Backspace read them
//   BM_TabPage_Sqlite       the highlighted invoice read again and the page in order-date
//                           order from it, after the same in first-name order (untimed, as
//                           the list's first tab is chosen before each change)
//   BM_PageForward_Sqlite   the bare keyset query for the page after the last, page after
//                           page from the first, as PgDn moves the list
//   BM_BalancePage_Sqlite   the same rows walked in first-name order, each record's
//                           balance text read as a number and tested, until a page of
//                           invoices with a balance is found
// BM_EventRoundTrip is an event the list takes and ignores: the hand-over to the program's
// thread and back that every list operation includes, and that its ratio leaves out once.
// The openings' own bare counterparts (BM_ListOpen_Sqlite, BM_PickerOpen_Sqlite) open the
// file and read the first page, with the key's first and last record where the list has
// thumb stops (the picker).
// The next invoice number (the highest number read backward through its key, as the
// invoice form does before it adds) beside BM_HighestNumber_Sqlite; and an inventory
// picker opened at an item of 100,000 beside the keyset page of the item key.
//   records_read  records the list or picker read through its view (a filter's passes
//                 only: the records it passes over are tested inside the file layer)
// The ratios are printed after the table.
//   bench_invoices [--benchmark_filter=...]   (files are built in a folder of this run under TMPDIR)
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "bench/program_bench.h"
#include "invoices/inventory_pickers.h"
#include "invoices/invoice_list.h"
#include "invoices/invoices.h"
#include "runtime/file/data_file.h"
#include "runtime/file/key_codec.h"
#include "runtime/file/schema.h"
#include "runtime/file/transaction.h"
#include "runtime/value/date.h"
#include "shell/file_use.h"
#include "shell/records/inventor.h"
#include "shell/records/orders.h"
#include "shell/records/tagfile.h"
#include "shell/tagging.h"

namespace {

namespace fs = std::filesystem;
const fs::path kRoot = program_bench::dataRoot("invoices");
constexpr int64_t kInvoices = 1000000;
constexpr int64_t kItems = 100000;
constexpr int kBalanceEvery = 1000;

using program_bench::ensureFile;
using program_bench::randomName;

const fs::path& ensureFiles() {
  program_bench::inFolder(kRoot);
  const rt::DayNumber first = rt::makeDate(1, 1, 2020);
  ensureFile(rec::ORDERS, kInvoices, [first](rt::Record& r, int64_t j, std::mt19937_64& e) {
    r.setString(rec::ORD_FIRSTNAME, randomName(e, 3, 10));
    r.setString(rec::ORD_LASTNAME, randomName(e, 4, 11));
    r.setString(rec::ORD_COMPANY, randomName(e, 12, 12));
    r.setInt(rec::ORD_ORDERDATE, first + static_cast<int32_t>(e() % 1800));
    r.setInt(rec::ORD_INVOICENUMBER, j + 1);
    r.setString(rec::ORD_PRINTED, e() % 10 == 0 ? "" : "Y");
    r.setString(rec::ORD_ITEMNO1, "A100");
    r.setInt(rec::ORD_Q1, 2);
    r.setDecimal(rec::ORD_P1, rt::Decimal::read("19.95"));
    r.setString(rec::ORD_BALANCE, j % kBalanceEvery == kBalanceEvery - 1 ? "12.5" : "0");
  });
  ensureFile(rec::INVENTOR, kItems, [](rt::Record& r, int64_t j, std::mt19937_64& e) {
    char item[9];
    std::snprintf(item, sizeof item, "I%07lld", static_cast<long long>(j));
    r.setString(rec::INV_ITEM, item);
    r.setString(rec::INV_DISC, randomName(e, 5, 20));
    r.setDecimal(rec::INV_PRICE, rt::Decimal(static_cast<int64_t>(1 + e() % 500)));
  });
  return kRoot;
}

std::string gItem;  // the item the caller leaves in the INVENTOR buffer

using program_bench::Counting;
using program_bench::readCounter;

// The program: a window whose buttons open the invoice list, tag twenty invoices, and
// call a picker as the invoice form does, with request 4 and an item in the buffer.
class Bench : public program_bench::Driver {
 public:
  Bench()
      : Driver(ensureFiles(),
               {{"?List", [] { Counting<invoices::InvoiceList>().run(); }},
                {"?Tags",
                 [] {
                   for (int32_t p = 1; p <= 20; ++p) shell::SetTag_(rec::InvoicesTagTable, p * 997, "Tagged");
                 }},
                {"?Picker", [] {
                   shell::ProcedureFiles files{&rec::INVENTOR};
                   files.open();
                   shell::dataFile(rec::INVENTOR).rec.clear();
                   shell::dataFile(rec::INVENTOR).rec.setString(rec::INV_ITEM, gItem);
                   rt::ProcedureRequest = rt::RequestSelect;
                   Counting<invoices::InventoryPicker>(1).run();
                 }}},
               "?CloseButton") {}
};

Bench& bench() { return program_bench::program<Bench>(); }

// Runs `op` once per iteration on the invoice list; counts the records read.
void onList(benchmark::State& state, const std::function<void(Bench&, int)>& op,
            const program_bench::Untimed& untimed = {}) {
  Bench& b = bench();
  b.onList(state, "?List", [&](int n) { op(b, n); }, untimed);
}

// Argument: with no invoice tagged (0), or with twenty tagged before each opening (20).
void BM_InvoiceListOpen(benchmark::State& state) {
  const bool tagged = state.range(0) > 0;
  bench().eachOpening(state, "?List", {.before = [tagged](int) {
                                         if (tagged) bench().press("?Tags");
                                       }});
}

// An event the list takes and does nothing with (Accepted on its frame of side buttons):
// the hand-over to the program's thread and back that every list operation includes.
void BM_EventRoundTrip(benchmark::State& state) {
  onList(state, [](Bench& b, int) { b.press("?SideBox"); });
}

void BM_InvoiceListPageDown(benchmark::State& state) {
  onList(state, [](Bench& b, int) { b.key(rt::key::PgDn); });
}

// A letter, then Backspace: each keystroke locates again.
void BM_InvoiceListLocatorKeystroke(benchmark::State& state) {
  onList(state, [](Bench& b, int n) { b.key(n % 2 == 0 ? 'a' + (n / 2) % 26 : rt::key::Backspace); });
}

// Choosing tab N from the first tab (chosen untimed).
void BM_InvoiceListTab(benchmark::State& state) {
  const int tab = static_cast<int>(state.range(0));
  onList(state, [tab](Bench& b, int) { b.tab(tab); }, {.before = [](int) { bench().tab(1); }});
}

void BM_PickerOpenAtItem(benchmark::State& state) {
  bench().eachOpening(state, "?Picker", {.before = [](int n) {
                                            char item[9];
                                            std::snprintf(item, sizeof item, "I%07d", (n * 7919) % static_cast<int>(kItems));
                                            gItem = item;
                                          }});
}

// The highest invoice number, read as the invoice form reads it before it adds.
void BM_NextInvoiceNumber(benchmark::State& state) {
  fs::current_path(kRoot);
  rt::DataFile f(rec::ORDERS);
  f.open();
  int64_t next = 0;
  for (auto _ : state) {
    f.setKey(rec::ORD_KEYINVOICENUMBER);
    if (f.previous()) next = f.rec.getInt(rec::ORD_INVOICENUMBER) + 1;
    benchmark::DoNotOptimize(next);
  }
  state.counters["next"] = static_cast<double>(next);
  readCounter(state, state.iterations());
}

// ---- The same work straight from SQLite ----

using program_bench::keyNumber;

// The invoices' files straight in SQLite.
struct Sqlite : program_bench::Sqlite {
  explicit Sqlite(const rt::Layout& layout) : program_bench::Sqlite((ensureFiles(), kRoot), layout) {}
};

void keysetPage(benchmark::State& state, const rt::Layout& layout, const rt::Key& key, int rows,
                const std::function<void(rt::Record&, int)>& at) {
  ensureFiles();
  program_bench::keysetPage(state, kRoot, layout, key, rows, at);
}

int listRows() {
  static const int rows = bench().rowsOf("?List");
  return rows;
}

// The locator's keystrokes: a letter's page, then after Backspace the first page, as the
// list reads them.
void BM_LocatorPages_Sqlite(benchmark::State& state) {
  ensureFiles();
  program_bench::KeysetPages bare(kRoot, rec::ORDERS, rec::ORD_KEYFIRSTNAME, listRows());
  int n = 0;
  for (auto _ : state) {
    bare.pageFrom(n % 2 == 0 ? std::string(1, static_cast<char>('a' + (n / 2) % 26)) : std::string());
    ++n;
  }
  readCounter(state, bare.rowsRead());
}

// The change to "Order Date": the highlighted invoice (the list's first in first-name
// order, where it stands throughout) read again and the page in order-date order from it.
void BM_TabPage_Sqlite(benchmark::State& state) {
  ensureFiles();
  int64_t first = 0;
  {
    Sqlite q(rec::ORDERS);
    q.prepare(program_bench::selectInOrder(rec::ORDERS, &rec::ORD_KEYFIRSTNAME) + " LIMIT 1");
    if (sqlite3_step(q.s) == SQLITE_ROW) first = sqlite3_column_int64(q.s, rt::schema::kColId);
  }
  program_bench::PageAtRecord bare(kRoot, rec::ORDERS, rec::ORD_KEYORDERDATE, listRows());
  // The first tab's page, read untimed before each change as the list's is: the pages of
  // both orders pass through the processor's caches on both sides.
  program_bench::PageAtRecord before(kRoot, rec::ORDERS, rec::ORD_KEYFIRSTNAME, listRows());
  program_bench::tabChanges(state, bare, before, first);
}

// Page after page forward from the first, as PgDn moves the list: pages past the cache
// are read from the file on both sides.
void BM_PageForward_Sqlite(benchmark::State& state) {
  ensureFiles();
  program_bench::KeysetPages bare(kRoot, rec::ORDERS, rec::ORD_KEYFIRSTNAME, listRows());
  bare.pageFrom("");
  const int64_t before = bare.rowsRead();
  for (auto _ : state) bare.nextPage();
  readCounter(state, bare.rowsRead() - before);
}

void BM_ItemPage_Sqlite(benchmark::State& state) {
  static const int rows = [] {
    gItem = "I0050000";
    return bench().rowsOf("?Picker");
  }();
  keysetPage(state, rec::INVENTOR, rec::INV_KEYITEM, rows, [](rt::Record& r, int n) {
    char item[9];
    std::snprintf(item, sizeof item, "I%07d", (n * 7919) % static_cast<int>(kItems));
    r.setString(rec::INV_ITEM, item);
  });
}

// The first page of invoices with a balance in first-name order: every record from the
// start of the key read and its balance text tested as a number, as the filter does.
// The openings' own: the file opened and the first page of the list's first order (it has
// no thumb stops); the picker's, the inventory file opened, the page at the item and the
// item key's first and last record for its thumb stops.
void BM_ListOpen_Sqlite(benchmark::State& state) {
  ensureFiles();
  program_bench::listReads(state, kRoot, rec::ORDERS, rec::ORD_KEYFIRSTNAME, listRows(),
                           [](rt::Record&, int) {}, {.opens = true, .stops = false});
}
// With twenty invoices tagged (by the program, untimed): the list clears its tags as it
// opens, and the tag file holds no others, so the bare side empties it in one committed
// write after reading its two ends, as the list does, before the opening's own reads.
void BM_ListOpenTagged_Sqlite(benchmark::State& state) {
  ensureFiles();
  const int rows = listRows();
  sqlite3* tags = nullptr;
  sqlite3_open_v2((kRoot / "TagFile_.KVD").c_str(), &tags, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_busy_timeout(tags, 2000);
  int64_t read = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench().press("?Tags");
    state.ResumeTiming();
    sqlite3_exec(tags, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_exec(tags, "SELECT id FROM records ORDER BY id LIMIT 1", nullptr, nullptr, nullptr);
    sqlite3_exec(tags, "SELECT id FROM records ORDER BY id DESC LIMIT 1", nullptr, nullptr, nullptr);
    sqlite3_exec(tags, "DELETE FROM records", nullptr, nullptr, nullptr);
    sqlite3_exec(tags, "COMMIT", nullptr, nullptr, nullptr);
    program_bench::Sqlite q(kRoot, rec::ORDERS);
    const std::string col = rt::schema::keyColumn(keyNumber(rec::ORDERS, rec::ORD_KEYFIRSTNAME));
    q.prepare("SELECT " + rt::schema::rowColumns(rec::ORDERS) + " FROM records ORDER BY " + col + ", id LIMIT " +
              std::to_string(rows));
    rt::Record r(rec::ORDERS);
    while (sqlite3_step(q.s) == SQLITE_ROW) {
      program_bench::loadRow(q.s, r);
      ++read;
    }
  }
  sqlite3_close(tags);
  readCounter(state, read);
}

void BM_PickerOpen_Sqlite(benchmark::State& state) {
  static const int rows = [] {
    gItem = "I0050000";
    return bench().rowsOf("?Picker");
  }();
  ensureFiles();
  program_bench::listReads(state, kRoot, rec::INVENTOR, rec::INV_KEYITEM, rows,
                           [](rt::Record& r, int n) {
                             char item[9];
                             std::snprintf(item, sizeof item, "I%07d", (n * 7919) % static_cast<int>(kItems));
                             r.setString(rec::INV_ITEM, item);
                           },
                           {.opens = true, .stops = true});
}

void BM_BalancePage_Sqlite(benchmark::State& state) {
  const int rows = listRows();
  ensureFiles();
  program_bench::walk(
      state, kRoot, rec::ORDERS, program_bench::selectInOrder(rec::ORDERS, &rec::ORD_KEYFIRSTNAME),
      [](const rt::Record& r) { return rt::Decimal::read(r.getString(rec::ORD_BALANCE)) > rt::Decimal(0); }, rows);
}

void BM_HighestNumber_Sqlite(benchmark::State& state) {
  Sqlite q(rec::ORDERS);
  const std::string col = rt::schema::keyColumn(keyNumber(rec::ORDERS, rec::ORD_KEYINVOICENUMBER));
  q.prepare("SELECT " + rt::schema::rowColumns(rec::ORDERS) + " FROM records WHERE " + col + " IS NOT NULL ORDER BY " +
            col + " DESC, id DESC LIMIT 1");
  rt::Record r(rec::ORDERS);
  for (auto _ : state) {
    if (sqlite3_step(q.s) == SQLITE_ROW) program_bench::loadRow(q.s, r);
    sqlite3_reset(q.s);
    benchmark::DoNotOptimize(r.getInt(rec::ORD_INVOICENUMBER));
  }
  readCounter(state, state.iterations());
}

// The work happens in the program's thread: wall time is what the user waits.
BENCHMARK(BM_EventRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();
// Each list operation beside its bare side (see program_bench::inTurn).
BENCHMARK(BM_InvoiceListOpen)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListOpen_Sqlite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InvoiceListPageDown)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PageForward_Sqlite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InvoiceListLocatorKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LocatorPages_Sqlite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InvoiceListTab)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TabPage_Sqlite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InvoiceListTab)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BalancePage_Sqlite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NextInvoiceNumber)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_HighestNumber_Sqlite)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PickerOpenAtItem)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PickerOpen_Sqlite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ItemPage_Sqlite)->Unit(benchmark::kMillisecond)->UseRealTime();
// Last: after thousands of tagged openings, with the bare side emptying the tag file from
// its own connection in this process between them, every later event of the list took half
// as long again, though it ran the same instructions with the same cache misses (counted
// under a simulator): a state the process is left in on this machine, not program work.
BENCHMARK(BM_InvoiceListOpen)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListOpenTagged_Sqlite)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each operation over its bare counterpart; a list operation less one event round trip.
void ratios(program_bench::RatioReporter& r) {
  const std::string event = "BM_EventRoundTrip/real_time";
  r.eventRatio("BM_InvoiceListOpen/0/real_time", "BM_ListOpen_Sqlite/real_time", event);
  r.eventRatio("BM_InvoiceListOpen/20/real_time", "BM_ListOpenTagged_Sqlite/real_time", event);
  r.eventRatio("BM_InvoiceListPageDown/real_time", "BM_PageForward_Sqlite/real_time", event);
  r.eventRatio("BM_InvoiceListLocatorKeystroke/real_time", "BM_LocatorPages_Sqlite/real_time", event);
  r.eventRatio("BM_InvoiceListTab/4/real_time", "BM_TabPage_Sqlite/real_time", event);
  r.eventRatio("BM_InvoiceListTab/6/real_time", "BM_BalancePage_Sqlite/real_time", event);
  r.ratio("BM_NextInvoiceNumber/real_time", "BM_HighestNumber_Sqlite/real_time");
  r.eventRatio("BM_PickerOpenAtItem/real_time", "BM_PickerOpen_Sqlite/real_time", event);
}

}  // namespace

int main(int argc, char** argv) {
  return program_bench::run(argc, argv, {.before = invoices::registerProcedures, .ratios = ratios});
}
