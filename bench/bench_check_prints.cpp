// What printing checks and numbering blank checks cost, beside the same work done straight.
//
// Printing: 1,000 unprinted checks printed in style 1 (VORNA016) into a PDF file through
// the real run (destination "Print Report" into a file, batches of 25 on the scenario's
// clock, which runs the next batch at once), beside the report engine laying out the same
// 1,000 pages alone and the renderer writing those pages to PDF alone; in pages per second,
// with the time one batch of 25 took on average, the time from the pages handed to the
// printer to the PDF file closed (pdf_s), and the records read. The 1,000
// write-backs of the run (one short transaction per batch of 25: read each stored check,
// mark it, count it down, write it) beside the same transactions straight in SQLite.
//
// Numbering: 10,000 blank checks numbered by VORNA076 and numbered "0" again by the reset
// VORNA078, each beside the same writes straight in SQLite, committed as the runs commit
// (every 20 ms of work).
//
//   bench_check_prints [--benchmark_filter=...]   (files in a folder of this run under TMPDIR)
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/program_bench.h"
#include "checks/check_globals.h"
#include "checks/check_lines.h"
#include "checks/check_writeback.h"
#include "checks/checks.h"
#include "runtime/file/key_codec.h"
#include "runtime/file/schema.h"
#include "runtime/headless/scenario.h"
#include "runtime/report/printing.h"
#include "runtime/report/render.h"
#include "runtime/report/report.h"
#include "runtime/window/definition.h"
#include "shell/procedures.h"
#include "shell/records/checks.h"

namespace {

namespace fs = std::filesystem;
const fs::path kRoot = program_bench::dataRoot("check-prints");
constexpr int kChecks = 1000;
constexpr int kBlanks = 10000;
constexpr size_t kBatch = 25;  // checks per batch of the print, marked in one transaction

void fillCheck(rt::Record& r, int64_t i, std::mt19937_64& e) {
  r.setNumber(rec::CHE_CHECKID, rt::Decimal(i + 1));
  r.setString(rec::CHE_FIRSTNAME, program_bench::randomName(e, 3, 10));
  r.setString(rec::CHE_LASTNAME, program_bench::randomName(e, 4, 14));
  r.setString(rec::CHE_CHECKNAME, "Client Number " + std::to_string(i));
  r.setString(rec::CHE_ADDRESS, std::to_string(100 + i % 900) + " Main Street");
  r.setString(rec::CHE_CITY, "Springfield");
  r.setString(rec::CHE_STATE, "IL");
  r.setString(rec::CHE_ZIP, "62701");
  r.setString(rec::CHE_PHONE, "2175550100");
  r.setString(rec::CHE_BANKNAME, "First Bank Of Springfield");
  r.setString(rec::CHE_BANKADDRESS, "1 Bank Plaza");
  r.setString(rec::CHE_BANKCITYSTATEZIP, "Springfield, IL 62701");
  r.setString(rec::CHE_CHECKNUMBER, std::to_string(1000 + i));
  r.setInt(rec::CHE_CHECKDATE, 81000);
  r.setString(rec::CHE_CKSIGN, "C");
  r.setString(rec::CHE_ANSIGN, "A");
  r.setString(rec::CHE_TRANSIT, "123456789");
  r.setString(rec::CHE_ACCOUNTNUMBER, std::to_string(445566000 + i));
  r.setString(rec::CHE_PAYTO, "Vita Labs");
  r.setDecimal(rec::CHE_AMOUNT, rt::Decimal::read("125.50"));
  r.setString(rec::CHE_CHECKMEMO, "Monthly order");
  r.setString(rec::CHE_X2, "12");
}

// CHECKS.KVD with 1,000 unprinted checks, kept as a pristine copy that each run starts from.
void freshChecks() {
  program_bench::inFolder(kRoot);
  if (!fs::exists("CHECKS.pristine")) {
    fs::remove("CHECKS.KVD");
    program_bench::ensureFile(rec::CHECKS, kChecks, fillCheck);
    fs::copy_file("CHECKS.KVD", "CHECKS.pristine");
  }
  fs::copy_file("CHECKS.pristine", "CHECKS.KVD", fs::copy_options::overwrite_existing);
  rt::DataFile payee(rec::PAYEE);
  payee.create();
}

void pagesCounters(benchmark::State& state, int64_t pages) {
  state.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
}

// The printer path, timed from the pages handed to it to the PDF file closed.
class TimedPrinter : public rt::report::PrinterSink {
 public:
  bool print(const rt::report::PrintJob& job) override {
    const auto start = std::chrono::steady_clock::now();
    const bool printed = PrinterSink::print(job);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return printed;
  }
  double seconds = 0;
};

void BM_PrintThousandChecksToPdf(benchmark::State& state) {
  auto printer = std::make_shared<TimedPrinter>();
  rt::report::setPageSink(printer);
  const std::string pdf = (kRoot / "checks.pdf").string();
  const std::string lines = "press \"Print Report\"\npress \"Options\"\npress \"Print To FIle\"\ntype \"" + pdf +
                            "\" into ?FileName\npress \"OK\"\npress \"OK\"\nwait 60s\n";
  program_bench::runEach(state, lines, checks::VORNA016, "the print", {.before = [](int) { freshChecks(); }});
  pagesCounters(state, static_cast<int64_t>(state.iterations()) * kChecks);
  state.counters["batch_ms"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 1000.0 * 25 / kChecks, benchmark::Counter::kIsRate |
                                                                                        benchmark::Counter::kInvert);
  program_bench::readCounter(state, static_cast<int64_t>(state.iterations()) * kChecks);
  state.counters["pdf_s"] = printer->seconds / static_cast<double>(std::max<int64_t>(1, state.iterations()));
  rt::report::setPageSink(nullptr);
}

// The check values of the run, for the layout and the renderer alone.
struct Values {
  rt::Record check{rec::CHECKS};
  std::string micr, cityStateZip;
  std::string operator()(const std::string& name) const {
    if (name == "MicrLine") return micr;
    if (name == "CityStateZipLine") return cityStateZip;
    if (const rt::Field* f = rt::findField(rec::CHECKS, name)) return check.getText(*f);
    return {};
  }
};

std::vector<rt::report::Page> layThousandPages(Values& v) {
  const auto def = rt::report::findReportDefinition(rt::definitionFolder(), "VORNA016", "P1$REPORT");
  rt::report::Report report(def, [&v](const std::string& n) { return v(n); });
  rt::report::PageQueue queue;
  report.open(queue);
  std::mt19937_64 e(5);
  for (int i = 0; i < kChecks; ++i) {
    v.check.clear();
    fillCheck(v.check, i, e);
    v.micr = *checks::PositionedMicrLine(checks::micrValuesOf(v.check));
    v.cityStateZip = checks::CityStateZipLine(v.check);
    report.print();
  }
  report.finish();
  std::vector<rt::report::Page> pages;
  for (const auto& f : queue.entries()) pages.push_back(rt::report::readPageFile(f));
  report.close();
  return pages;
}

void BM_LayoutAlone(benchmark::State& state) {
  program_bench::inFolder(kRoot);
  Values v;
  int64_t pages = 0;
  for (auto _ : state) pages += static_cast<int64_t>(layThousandPages(v).size());
  pagesCounters(state, pages);
}

void BM_RenderAlone(benchmark::State& state) {
  program_bench::inFolder(kRoot);
  Values v;
  const auto pages = layThousandPages(v);
  int64_t drawn = 0;
  for (auto _ : state) {
    rt::report::writePdf(pages, (kRoot / "alone.pdf").string());
    drawn += static_cast<int64_t>(pages.size());
  }
  pagesCounters(state, drawn);
}

std::vector<int32_t> pointers(rt::DataFile& f) {
  std::vector<int32_t> all;
  f.setFileOrder();
  while (f.next()) all.push_back(f.pointer());
  return all;
}

void BM_ThousandWriteBacks(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    freshChecks();
    rt::DataFile f(rec::CHECKS);
    f.open();
    const auto all = pointers(f);
    state.ResumeTiming();
    for (size_t i = 0; i < all.size(); i += kBatch) {
      const std::vector<int32_t> batch(all.begin() + static_cast<std::ptrdiff_t>(i),
                                       all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), i + kBatch)));
      checks::markPrintedTogether(f, batch, true);
    }
  }
  program_bench::readCounter(state, static_cast<int64_t>(state.iterations()) * kChecks);
}

// The same: per batch of 25 checks one transaction that reads each row, marks it, counts
// it down and writes it back with a new version.
void BM_DirectThousandWriteBacks(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    freshChecks();
    sqlite3* db = nullptr;
    sqlite3_open("CHECKS.KVD", &db);
    sqlite3_stmt *read = nullptr, *write = nullptr, *ids = nullptr;
    sqlite3_prepare_v2(db, "SELECT rec, ver FROM records WHERE id = ?1", -1, &read, nullptr);
    sqlite3_prepare_v2(db, "UPDATE records SET rec = ?1, ver = ?2 WHERE id = ?3", -1, &write, nullptr);
    sqlite3_prepare_v2(db, "SELECT id FROM records ORDER BY id", -1, &ids, nullptr);
    std::vector<int64_t> all;
    while (sqlite3_step(ids) == SQLITE_ROW) all.push_back(sqlite3_column_int64(ids, 0));
    rt::Record r(rec::CHECKS);
    state.ResumeTiming();
    for (size_t i = 0; i < all.size(); ++i) {
      const int64_t id = all[i];
      if (i % kBatch == 0) sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
      sqlite3_bind_int64(read, 1, id);
      if (sqlite3_step(read) == SQLITE_ROW) {
        std::copy_n(static_cast<const unsigned char*>(sqlite3_column_blob(read, 0)), r.size(), r.bytes());
        const int64_t ver = sqlite3_column_int64(read, 1);
        if (r.getString(rec::CHE_DONE) != "Y") {
          r.setString(rec::CHE_DONE, "Y");
          r.setString(rec::CHE_X2, checks::countedDown(r.getString(rec::CHE_X2)));
          sqlite3_bind_blob(write, 1, r.bytes(), static_cast<int>(r.size()), SQLITE_STATIC);
          sqlite3_bind_int64(write, 2, ver + 1);
          sqlite3_bind_int64(write, 3, id);
          sqlite3_step(write);
          sqlite3_reset(write);
        }
      }
      sqlite3_reset(read);
      if (i % kBatch == kBatch - 1 || i + 1 == all.size()) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.PauseTiming();
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    sqlite3_finalize(ids);
    sqlite3_close(db);
    state.ResumeTiming();
  }
  program_bench::readCounter(state, static_cast<int64_t>(state.iterations()) * kChecks);
}

// BLANK.KVD with 10,000 blank checks numbered "0".
void freshBlanks() {
  program_bench::inFolder(kRoot);
  if (!fs::exists("BLANK.pristine")) {
    fs::remove("BLANK.KVD");
    program_bench::ensureFile(rec::BLANK, kBlanks, [](rt::Record& r, int64_t i, std::mt19937_64& e) {
      r.setString(rec::CHE1_FIRSTNAME, program_bench::randomName(e, 3, 10));
      r.setNumber(rec::CHE1_CHECKID, rt::Decimal(i + 1));
      r.setString(rec::CHE1_CHECKNUMBER, "0");
    });
    fs::copy_file("BLANK.KVD", "BLANK.pristine");
  }
  fs::copy_file("BLANK.pristine", "BLANK.KVD", fs::copy_options::overwrite_existing);
}

// A run of `procedure` over a fresh copy of the blank checks, on the real clock as the
// user runs it: its batches back to back, sharing their transactions.
void blankRun(benchmark::State& state, void (*procedure)()) {
  program_bench::runEachOnRealClock(
      state, procedure, "the numbering",
      {.before = [](int) {
        freshBlanks();
        checks::LastCheckNumber = "1000";
      }},
      {program_bench::rowsRead(std::string(rec::BLANK.label))});
}

void BM_NumberBlankChecks(benchmark::State& state) { blankRun(state, checks::VORNA076); }
void BM_ResetBlankChecks(benchmark::State& state) { blankRun(state, checks::VORNA078); }

// Straight in SQLite, as the runs do it: the checks taken in the descending order of their
// numbers, then each one's number, key column and version written over the version taken
// (so that a check another station wrote meanwhile is not written over), the writes
// committed as the runs commit them: the first commit after 20 ms of work in one
// transaction.
void directNumbering(benchmark::State& state, bool reset) {
  using Clock = std::chrono::steady_clock;
  const std::string keyCol = rt::schema::keyColumn(program_bench::keyNumber(rec::BLANK, rec::CHE1_KEYCHECKNUMBER));
  for (auto _ : state) {
    state.PauseTiming();
    freshBlanks();
    sqlite3* db = nullptr;
    sqlite3_open("BLANK.KVD", &db);
    program_bench::useFileLayerCache(db);
    sqlite3_stmt *rows = nullptr, *write = nullptr;
    sqlite3_prepare_v2(db, ("UPDATE records SET rec = ?1, ver = ver + 1, " + keyCol + " = ?2 WHERE id = ?3 AND ver = ?4").c_str(),
                       -1, &write, nullptr);
    state.ResumeTiming();
    sqlite3_prepare_v2(db, ("SELECT id, rec, ver FROM records ORDER BY " + keyCol + " DESC, id").c_str(), -1, &rows, nullptr);
    struct Row {
      int64_t id, ver;
      rt::Record r{rec::BLANK};
    };
    std::vector<Row> all;
    while (sqlite3_step(rows) == SQLITE_ROW) {
      Row row{sqlite3_column_int64(rows, 0), sqlite3_column_int64(rows, 2)};
      std::copy_n(static_cast<const unsigned char*>(sqlite3_column_blob(rows, 1)), row.r.size(), row.r.bytes());
      all.push_back(std::move(row));
    }
    sqlite3_finalize(rows);
    int64_t n = 1000;
    bool open = false;
    Clock::time_point began;
    for (Row& row : all) {
      if (!open) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        open = true;
        began = Clock::now();
      }
      row.r.setString(rec::CHE1_CHECKNUMBER, reset ? std::string("0") : std::to_string(++n));
      const std::string key = rt::keys::encode(rec::CHE1_KEYCHECKNUMBER, row.r.bytes());
      sqlite3_bind_blob(write, 1, row.r.bytes(), static_cast<int>(row.r.size()), SQLITE_STATIC);
      sqlite3_bind_blob(write, 2, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int64(write, 3, row.id);
      sqlite3_bind_int64(write, 4, row.ver);
      sqlite3_step(write);
      sqlite3_reset(write);
      if (Clock::now() - began >= std::chrono::milliseconds(20)) {
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        open = false;
      }
    }
    if (open) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    state.PauseTiming();
    sqlite3_finalize(write);
    sqlite3_close(db);
    state.ResumeTiming();
  }
  program_bench::readCounter(state, static_cast<int64_t>(state.iterations()) * kBlanks);
}

void BM_DirectNumberBlanks(benchmark::State& state) { directNumbering(state, false); }
void BM_DirectResetBlanks(benchmark::State& state) { directNumbering(state, true); }

BENCHMARK(BM_PrintThousandChecksToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_LayoutAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_RenderAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_ThousandWriteBacks)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_DirectThousandWriteBacks)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_NumberBlankChecks)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_DirectNumberBlanks)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_ResetBlankChecks)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_DirectResetBlanks)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void ratios(program_bench::RatioReporter& r) {
  r.ratio("BM_ThousandWriteBacks/iterations:1/real_time", "BM_DirectThousandWriteBacks/iterations:1/real_time",
          "1,000 write-backs");
  r.ratio("BM_NumberBlankChecks/iterations:2/real_time", "BM_DirectNumberBlanks/iterations:2/real_time",
          "numbering 10,000 blank checks");
  r.ratio("BM_ResetBlankChecks/iterations:2/real_time", "BM_DirectResetBlanks/iterations:2/real_time",
          "the reset of 10,000 blank checks");
}

}  // namespace

int main(int argc, char** argv) {
  return program_bench::run(argc, argv, {.qt = true, .before = checks::registerProcedures, .ratios = ratios});
}
