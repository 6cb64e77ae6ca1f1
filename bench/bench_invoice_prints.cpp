// The invoice prints and mailing labels over large files, each run as the user runs it
// ("Print Report", the progress window's batches back to back on the real clock, the
// printer taking the pages and throwing them away), beside the same reads and writes done
// directly with SQLite:
//
//   BM_UnprintedInvoices  "Print Unprinted Invoices" over 100,000 invoices of which 10,000
//                         are unprinted: every invoice read in first-name order and
//                         tested, 10,000 pages, each printed invoice marked (read again
//                         under watch and written, batches of 25 sharing a
//                         transaction for 20 ms)
//   BM_UnprintedWalk_Sqlite  the same walk, test, re-read and watched write in SQLite
//   BM_UnprintedPages_Sqlite the same with each marked invoice's page made straight
//                            (bench/bare_pages.h): with 0 the bare side of
//                            BM_UnprintedInvoices/0, with 1 (the same empty pages as the
//                            bare bands make, each written as a page file) of /1
//   BM_InvoiceReport      "Invoice Report" over 100,000 invoices, none tagged: every
//                         invoice in file order, about 4,350 pages
//   BM_FileOrderWalk_Sqlite  every invoice read in file order
//   BM_InvoicePages_Sqlite   the same walk and the report's pages made straight
//                            (bench/bare_pages.h): with 0 the bare side of
//                            BM_InvoiceReport/0, with 1 (the same empty pages as the
//                            bare bands make, each written as a page file) of /1
//   BM_MailingLabels      the labels by last name, 30,000 names tagged among 1,000,000:
//                         every name read and its tag looked up, 1,000 pages
//   BM_TaggedWalk_Sqlite  the same walk and tag look-ups, statement by statement
//
// Each report runs with argument 0 on its stored definition, and with 1 on one whose
// bands are empty (same area and band sizes): what the scan, the tag tests and the
// write-backs cost apart from laying out and drawing the pages.
//   records_read  rows the report read from its file; pages, pages/s; page_MB the page files' size
// A batch of 25 records per hundredth of a second (the paced program) is 2,500 records a
// second; the reports' pages per second must stay above what such batches fill.
// The ratios are printed after the table. Run by hand in a Release build:
//   bench_invoice_prints [--benchmark_filter=...]   (files are built in a folder of
//   this run under TMPDIR; the unprinted marks are put back before each run)
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>

#include "bench/bare_pages.h"
#include "bench/names_file.h"
#include "bench/program_bench.h"
#include "cards/procedures.h"
#include "invoices/invoices.h"
#include "runtime/file/key_codec.h"
#include "runtime/file/schema.h"
#include "runtime/headless/scenario.h"
#include "runtime/report/printing.h"
#include "runtime/value/date.h"
#include "runtime/value/text.h"
#include "runtime/window/definition.h"
#include "runtime/window/procedure_state.h"
#include "shell/records/mail.h"
#include "shell/records/orders.h"
#include "shell/records/tagfile.h"
#include "shell/return_address.h"

namespace {

namespace fs = std::filesystem;
const fs::path kRoot = program_bench::dataRoot("invoice-prints");
constexpr int64_t kInvoices = 100000;
constexpr int kUnprintedEvery = 10;  // 10,000 of 100,000
constexpr int64_t kNames = 1000000;
constexpr int kTagEvery = 33;        // 30,000 of 1,000,000 tagged
constexpr int64_t kTagged = 30000;

using program_bench::inFolder;
using Clock = std::chrono::steady_clock;
constexpr auto kShareFor = std::chrono::milliseconds(20);

// The three reports with their bands emptied, in a folder of their own beside copies of
// every other window the runs open.
constexpr const char* kBareBands[][2] = {
    {"VORNA049", R"({"procedure": "VORNA049", "structures": {"P1$REPORT": {"type": "report",
      "at": [500, 1500, 7500, 8750], "details": [{"name": "detail", "at": [0, 0, 7490, 8063]}]}}})"},
    {"VORNA053", R"({"procedure": "VORNA053", "structures": {"P1$REPORT": {"type": "report",
      "at": [500, 1500, 7500, 8750], "details": [{"name": "detail", "at": [0, 0, 7490, 375]}]}}})"},
    {"VORNA031", R"({"procedure": "VORNA031", "structures": {"P1$REPORT": {"type": "report",
      "at": [250, 500, 8500, 10000], "details": [{"name": "detail", "at": [0, 0, 2625, 1000]}]}}})"},
};

// Switches the program's window folder to the stored one (bare false) or to the copy
// with the bare reports.
void useDefinitions(bool bare) {
  static const std::string stored = rt::definitionFolder();
  const fs::path copy = kRoot / "bare-windows";
  static bool made = false;
  if (bare && !made) {
    fs::remove_all(copy);
    fs::create_directories(copy);
    for (const auto& f : fs::directory_iterator(stored)) fs::copy_file(f.path(), copy / f.path().filename());
    for (const auto& [name, json] : kBareBands)
      std::ofstream(copy / (std::string(name) + "_RSC.json"), std::ios::trunc) << json;
    made = true;
  }
  rt::setDefinitionFolder(bare ? copy.string() : stored);
}

// Runs `procedure` to the printer `state.iterations()` times; `before` (untimed) readies
// each run. records_read counts the rows the file layer read from `main`, the rows
// read ahead and dropped unused included.
void runReport(benchmark::State& state, void (*procedure)(), const rt::Layout& main,
               const std::function<void()>& before = {}) {
  useDefinitions(state.range(0) == 1);
  program_bench::printEachOnRealClock(
      state, procedure, {.before = before ? std::function<void(int)>([&before](int) { before(); }) : nullptr},
      {program_bench::rowsRead(std::string(main.label))});
  useDefinitions(false);
}

// ---- Invoices ----

// The invoice file as built, kept beside it: each run of the unprinted prints starts from it.
const fs::path kPristine = kRoot / "orders" / "ORDERS.pristine";

void ensureInvoices() {
  inFolder(kRoot / "orders");
  const int32_t first = rt::makeDate(1, 1, 2020);
  program_bench::ensureFile(rec::ORDERS, kInvoices, [first](rt::Record& r, int64_t j, std::mt19937_64& e) {
    r.setString(rec::ORD_FIRSTNAME, program_bench::randomName(e, 3, 10));
    r.setString(rec::ORD_LASTNAME, program_bench::randomName(e, 4, 11));
    r.setString(rec::ORD_COMPANY, program_bench::randomName(e, 12, 12));
    r.setInt(rec::ORD_ORDERDATE, first + static_cast<int32_t>(e() % 1800));
    r.setInt(rec::ORD_INVOICENUMBER, j + 1);
    r.setString(rec::ORD_PRINTED, j % kUnprintedEvery == 0 ? "" : "Y");
    r.setString(rec::ORD_ITEMNO1, "A100");
    r.setString(rec::ORD_DISC1, "Daily Multivitamin");
    r.setInt(rec::ORD_Q1, 2);
    r.setDecimal(rec::ORD_P1, rt::Decimal::read("19.95"));
    r.setDecimal(rec::ORD_T1, rt::Decimal::read("39.90"));
    r.setDecimal(rec::ORD_SUBTOTAL, rt::Decimal::read("39.90"));
    r.setDecimal(rec::ORD_TAX, rt::Decimal::read("2.59"));
    r.setDecimal(rec::ORD_TOTAL, rt::Decimal::read("42.49"));
    r.setString(rec::ORD_BALANCE, "42.49");
  });
  if (!fs::exists(kPristine)) fs::copy_file("ORDERS.KVD", kPristine);
}

// Every invoice unprinted again as built (the file closed by everyone).
void restoreInvoices() {
  for (const char* side : {"ORDERS.KVD-wal", "ORDERS.KVD-shm", "ORDERS.KVD-journal"}) fs::remove(side);
  fs::copy_file(kPristine, "ORDERS.KVD", fs::copy_options::overwrite_existing);
}

void BM_UnprintedInvoices(benchmark::State& state) {
  ensureInvoices();
  runReport(state, invoices::VORNA050, rec::ORDERS, restoreInvoices);
}

// The walk in first-name order, each invoice's mark tested; an unprinted one read again
// by its id and written back with its mark and a new change counter when nobody changed
// it meanwhile. Batches of 25 marks share a transaction as the program's batches do:
// committed at the end of the first batch that ends 20 ms or more after the last commit.
// With pages, each marked invoice's page made straight as well, written as a page file:
// the invoice's band with its controls' fields formatted through their pictures under the
// page's heading, or (Pages::Empty, the bare bands') an empty band of the same size alone
// on its page.
enum class Pages { None, Full, Empty };
void unprintedWalk(benchmark::State& state, Pages pages) {
  using P = program_bench::BarePages;
  ensureInvoices();
  const auto def = rt::report::findReportDefinition(rt::definitionFolder(), "vorna$VORNA049", "P1$REPORT");
  const P::Band header(def->header, rec::ORDERS), form(def->form, rec::ORDERS), invoice(*def->detail("detail"), rec::ORDERS);
  int64_t read = 0, marked = 0, made = 0;
  for (auto _ : state) {
    state.PauseTiming();
    restoreInvoices();
    sqlite3* db = nullptr;
    sqlite3_open_v2("ORDERS.KVD", &db, SQLITE_OPEN_READWRITE, nullptr);
    const std::string col = rt::schema::keyColumn(program_bench::keyNumber(rec::ORDERS, rec::ORD_KEYFIRSTNAME));
    sqlite3_stmt *walk = nullptr, *again = nullptr, *put = nullptr;
    sqlite3_prepare_v2(db, ("SELECT " + rt::schema::rowColumns(rec::ORDERS) + " FROM records ORDER BY " + col + ", id").c_str(),
                       -1, &walk, nullptr);
    sqlite3_prepare_v2(db, ("SELECT " + rt::schema::rowColumns(rec::ORDERS) + " FROM records WHERE id = ?1").c_str(), -1,
                       &again, nullptr);
    sqlite3_prepare_v2(db, "UPDATE records SET rec = ?1, ver = ver + 1 WHERE id = ?2 AND ver = ?3", -1, &put, nullptr);
    rt::Record r(rec::ORDERS);
    std::vector<P::Item> heading = form.items(r, def->form.at.x, def->form.at.y);
    for (auto& item : header.items(r, def->header.at.x, def->header.at.y)) heading.push_back(std::move(item));
    std::optional<P> out;
    if (pages == Pages::Empty) heading.clear();
    if (pages != Pages::None)
      out.emplace("bare-pages", rt::report::Box{def->area.x, def->area.y, def->area.w, def->area.h}, heading);
    state.ResumeTiming();
    int inBatch = 0;
    bool open = false;
    auto began = Clock::now();
    while (sqlite3_step(walk) == SQLITE_ROW) {
      ++read;
      program_bench::loadRow(walk, r);
      if (!rt::isBlank(r.getString(rec::ORD_PRINTED))) continue;
      if (!open) open = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
      sqlite3_bind_int64(again, 1, sqlite3_column_int64(walk, rt::schema::kColId));
      if (sqlite3_step(again) == SQLITE_ROW) {
        program_bench::loadRow(again, r);
        r.setString(rec::ORD_PRINTED, "Y");
        sqlite3_bind_blob(put, 1, r.bytes(), static_cast<int>(r.size()), SQLITE_STATIC);
        sqlite3_bind_int64(put, 2, sqlite3_column_int64(again, rt::schema::kColId));
        sqlite3_bind_int64(put, 3, sqlite3_column_int64(again, rt::schema::kColVer));
        marked += sqlite3_step(put) == SQLITE_DONE && sqlite3_changes(db) == 1;
        sqlite3_reset(put);
        if (out) out->band(def->area.w, 8063, pages == Pages::Full ? invoice.items(r) : std::vector<P::Item>());
      }
      sqlite3_reset(again);
      if (++inBatch == 25) {
        inBatch = 0;
        if (open && Clock::now() - began >= kShareFor) {
          sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
          open = false;
          began = Clock::now();
        }
      }
    }
    if (open) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (out) {
      out->finish();
      made += out->pages();
      out.reset();
    }
    state.PauseTiming();
    sqlite3_finalize(walk);
    sqlite3_finalize(again);
    sqlite3_finalize(put);
    sqlite3_close(db);
    state.ResumeTiming();
  }
  program_bench::readCounter(state, read);
  state.counters["marked"] = benchmark::Counter(static_cast<double>(marked), benchmark::Counter::kAvgIterations);
  if (pages != Pages::None) state.counters["pages"] = benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
}
void BM_UnprintedWalk_Sqlite(benchmark::State& state) { unprintedWalk(state, Pages::None); }
void BM_UnprintedPages_Sqlite(benchmark::State& state) {
  unprintedWalk(state, state.range(0) == 1 ? Pages::Empty : Pages::Full);
}

void BM_InvoiceReport(benchmark::State& state) {
  ensureInvoices();
  runReport(state, invoices::VORNA053, rec::ORDERS);
}

void BM_FileOrderWalk_Sqlite(benchmark::State& state) {
  ensureInvoices();
  program_bench::Sqlite q(".", rec::ORDERS);
  q.prepare("SELECT " + rt::schema::rowColumns(rec::ORDERS) + " FROM records ORDER BY id");
  rt::Record r(rec::ORDERS);
  int64_t read = 0;
  for (auto _ : state) {
    while (sqlite3_step(q.s) == SQLITE_ROW) {
      program_bench::loadRow(q.s, r);
      ++read;
    }
    sqlite3_reset(q.s);
  }
  program_bench::readCounter(state, read);
}

// The invoice report's pages made straight: every invoice in file order, each a line of
// its seven fields formatted through the report's pictures, 23 lines a page under the
// report's heading and page number, the exact sums of tax and total at the end, each page
// written as a page file. With 1, the bare bands' pages: the same walk, 23 empty bands of
// 375 a page, each page written as a page file, with nothing on it.
void BM_InvoicePages_Sqlite(benchmark::State& state) {
  using P = program_bench::BarePages;
  using namespace rec;
  ensureInvoices();
  program_bench::Sqlite q(".", rec::ORDERS);
  q.prepare("SELECT " + rt::schema::rowColumns(rec::ORDERS) + " FROM records ORDER BY id");
  const std::vector<P::Item> form = {
      P::box(521, 510, 7438, 719),   P::text(2688, 771, "Invoice Report", 20), P::text(563, 1021, "Page:"),
      P::text(583, 1240, "Invoice #"), P::text(1563, 1240, "Date"),           P::text(2083, 1240, "Company"),
      P::text(4281, 1240, "Name"),   P::text(6531, 1240, "Tax"),              P::text(7208, 1240, "Total"),
      P::line(510, 1458, 7438),      P::box(573, 10260, 7406, 125)};
  rt::Record r(rec::ORDERS);
  int64_t read = 0, pages = 0;
  const bool bare = state.range(0) == 1;
  for (auto _ : state) {
    P out("bare-pages", {500, 1500, 7500, 8750}, bare ? std::vector<P::Item>() : form);
    if (!bare) out.numberPages(1063, 1010, 4);
    rt::Decimal tax, total;
    while (sqlite3_step(q.s) == SQLITE_ROW) {
      program_bench::loadRow(q.s, r);
      ++read;
      if (bare) {
        out.band(7490, 375, {});
        continue;
      }
      tax = tax + r.getDecimal(ORD_TAX);
      total = total + r.getDecimal(ORD_TOTAL);
      out.band(7500, 375,
               {P::field(52, 52, "@n_8", r, ORD_INVOICENUMBER), P::field(855, 52, "@d1", r, ORD_ORDERDATE),
                P::field(1510, 52, "@s30", r, ORD_COMPANY), P::field(3750, 52, "@s15", r, ORD_FIRSTNAME),
                P::field(4885, 52, "@s15", r, ORD_LASTNAME), P::field(6083, 42, "@n$-8.2", r, ORD_TAX),
                P::field(6729, 42, "@n$-11.2", r, ORD_TOTAL), P::line(10, 302, 7458)});
    }
    sqlite3_reset(q.s);
    if (bare) {
      out.finish();
      pages += out.pages();
      continue;
    }
    const rt::Picture sum = rt::Picture::parse("@n$.2");
    out.band(7500, 469,
             {P::box(83, 21, 7375, 417), P::text(3323, 146, "Total Sales Tax"), P::text(4344, 135, rt::formatNumber(sum, tax)),
              P::text(5542, 146, "Total Orders"), P::text(6375, 135, rt::formatNumber(sum, total))});
    out.finish();
    pages += out.pages();
  }
  program_bench::readCounter(state, read);
  state.counters["pages"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kAvgIterations);
}

// ---- Mailing labels ----

// The tags written straight into the tag file, as the names list leaves them, in one
// transaction: tagging 30,000 names one by one would take minutes.
void ensureTaggedNames() {
  inFolder(kRoot / "names");
  bench_names::ensureNamesFile(kNames);
  rt::DataFile tags(rec::TagFile_);
  if (tags.open() && tags.records() == kTagged) return;
  tags.close();
  for (const char* f : {"TagFile_.KVD", "TagFile_.KVD-journal", "TagFile_.KVD-wal", "TagFile_.KVD-shm"}) fs::remove(f);
  tags.create();
  tags.open();
  tags.stream();
  for (int64_t i = 0; i < kTagged; ++i) {
    tags.rec.clear();
    tags.rec.setInt(rec::TF__TBL, rec::NamesTagTable);
    tags.rec.setInt(rec::TF__PTR, 1 + i * kTagEvery);
    tags.rec.setString(rec::TF__VAL, "x");
    tags.add();
  }
  tags.flush();
}

void BM_MailingLabels(benchmark::State& state) {
  ensureTaggedNames();
  runReport(state, cards::VORNA031, rec::MAIL);
}

void BM_TaggedWalk_Sqlite(benchmark::State& state) {
  ensureTaggedNames();
  program_bench::taggedWalk(state, rec::MAIL, rec::MAI_KEYLASTNAME, rec::NamesTagTable, false);
}

// The work happens in the program's thread: wall time is what the user waits.
// Reports and their bare walks alike: twice each, on the real clock.
void twice(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime(); }
// Each report beside its bare side (see program_bench::inTurn), with its pages and then
// with bare bands.
BENCHMARK(BM_UnprintedInvoices)->Arg(0)->Apply(twice);
BENCHMARK(BM_UnprintedPages_Sqlite)->Arg(0)->Apply(twice);
BENCHMARK(BM_UnprintedInvoices)->Arg(1)->Apply(twice);
BENCHMARK(BM_UnprintedPages_Sqlite)->Arg(1)->Apply(twice);
BENCHMARK(BM_UnprintedWalk_Sqlite)->Apply(twice);
BENCHMARK(BM_InvoiceReport)->Arg(0)->Apply(twice);
BENCHMARK(BM_InvoicePages_Sqlite)->Arg(0)->Apply(twice);
BENCHMARK(BM_InvoiceReport)->Arg(1)->Apply(twice);
BENCHMARK(BM_InvoicePages_Sqlite)->Arg(1)->Apply(twice);
BENCHMARK(BM_FileOrderWalk_Sqlite)->Apply(twice);
BENCHMARK(BM_MailingLabels)->Arg(0)->Arg(1)->Apply(twice);
BENCHMARK(BM_TaggedWalk_Sqlite)->Apply(twice);

// Each report with its pages over the same pages made straight where the benchmark makes
// them, else over its walk; and with bare bands over the same empty pages made straight
// where the benchmark makes them, else over its walk (the labels: no page is made
// straight).
void ratios(program_bench::RatioReporter& r) {
  struct Pair {
    const char* report;
    const char* pages;  // the bare side with the pages made
    const char* bare;   // the bare side of the bare bands
  };
  const Pair pairs[] = {{"BM_UnprintedInvoices", "BM_UnprintedPages_Sqlite/0", "BM_UnprintedPages_Sqlite/1"},
                        {"BM_InvoiceReport", "BM_InvoicePages_Sqlite/0", "BM_InvoicePages_Sqlite/1"},
                        {"BM_MailingLabels", "BM_TaggedWalk_Sqlite", "BM_TaggedWalk_Sqlite"}};
  for (const auto& [report, pages, bare] : pairs) {
    r.ratio(std::string(report) + "/0/iterations:2/real_time", std::string(pages) + "/iterations:2/real_time");
    r.ratio(std::string(report) + "/1/iterations:2/real_time", std::string(bare) + "/iterations:2/real_time");
  }
}

}  // namespace

int main(int argc, char** argv) {
  return program_bench::run(argc, argv, {.qt = true,
                                         .before =
                                             [] {
                                               invoices::registerProcedures();
                                               cards::registerProcedures();
                                               shell::ReturnAddress = {
                                                   rt::padTo("Acme Supply", 30), rt::padTo("12 Main Street", 30),
                                                   rt::padTo("Springfield, IL 62701", 30), rt::padTo("2175551234", 20),
                                                   rt::padTo("2175559876", 20)};
                                             },
                                         .ratios = ratios});
}
