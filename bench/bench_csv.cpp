// What the comma-separated export and import of 100,000 names cost, against inserting the
// same rows straight into SQLite. The export and the import run as the program runs
// them, in a program thread behind their progress window on the program's real clock,
// the batches back to back. The direct insert
// uses the same table, indexes and stored keys, once committed every 25 rows as the
// import commits, and once in a single transaction. Ratios are printed at the end.
//
//   bench_csv          (files under /tmp/zr-bench-csv; run in a Release build)
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/file/data_file.h"
#include "runtime/file/file_error.h"
#include "runtime/file/key_codec.h"
#include "runtime/file/transaction.h"
#include "runtime/headless/headless_presenter.h"
#include "runtime/window/program.h"
#include "shell/csv_file.h"
#include "shell/export_run.h"
#include "shell/file_use.h"
#include "shell/import_run.h"
#include "shell/records/mail.h"

namespace {

namespace fs = std::filesystem;
const fs::path kRoot = "/tmp/zr-bench-csv";
constexpr int kNames = 100000;
constexpr int kCommitEvery = 25;

// ---- Sample names ----

// Random words from a fixed seed: the same names on every run.
struct Random {
  std::mt19937_64 engine;
  int below(int n) { return static_cast<int>(engine() % static_cast<uint64_t>(n)); }
  std::string word(int length) {
    static const char* syllables[] = {"ka", "ri", "mo", "son", "ber", "lin", "ta", "vel"};
    std::string w;
    while (static_cast<int>(w.size()) < length) w += syllables[below(8)];
    w.resize(static_cast<size_t>(length));
    w[0] = static_cast<char>(w[0] - 'a' + 'A');
    return w;
  }
};

// The columns of the export, and the same fields assigned by the import.
struct Column {
  const char* name;
  const char* picture;
};
constexpr Column kColumns[] = {
    {"MAI:FirstName", "@s15"}, {"MAI:LastName", "@s15"}, {"MAI:CompanyName", "@s30"}, {"MAI:Address", "@s30"},
    {"MAI:City", "@s15"},      {"MAI:State", "@s2"},     {"MAI:Zip", "@s12"},          {"MAI:HomePhone", "@S15"},
    {"MAI:EMail1", "@s20"},    {"MAI:Date", "@d1"},      {"MAI:Amount", "@n-10.2"},    {"MAI:Notes3", "@s255"},
};

void fillName(rt::Record& r, Random& rnd) {
  r.clear();
  r.setString(rec::MAI_FIRSTNAME, rnd.word(3 + rnd.below(8)));
  r.setString(rec::MAI_LASTNAME, rnd.word(4 + rnd.below(10)));
  r.setString(rec::MAI_COMPANYNAME, rnd.word(6 + rnd.below(20)) + ", Inc.");
  r.setString(rec::MAI_ADDRESS, std::to_string(rnd.below(9999)) + " " + rnd.word(8) + " Street");
  r.setString(rec::MAI_CITY, rnd.word(5 + rnd.below(8)));
  r.setString(rec::MAI_STATE, "TX");
  r.setString(rec::MAI_ZIP, std::to_string(10000 + rnd.below(89999)));
  r.setString(rec::MAI_HOMEPHONE, "555-" + std::to_string(1000 + rnd.below(8999)));
  r.setString(rec::MAI_EMAIL1, rnd.word(6) + "@mail.com");
  r.setInt(rec::MAI_DATE, 80000 + rnd.below(9000));
  r.setDecimal(rec::MAI_AMOUNT, rt::Decimal::fromUnits(rnd.below(1000000), 2));
  r.setMemo(rec::MAI_NOTES3, "Met at the fair.\r\nCall back about the spring order.");
}

// The names file the export reads: built once.
fs::path sourceFolder() {
  const fs::path dir = kRoot / "source";
  const fs::path old = fs::current_path();
  fs::create_directories(dir);
  fs::current_path(dir);
  {
    rt::DataFile f(rec::MAIL);
    if (!(f.open() && f.records() == kNames)) {
      f.close();
      fs::remove("MAIL.KVD");
      f.create();
      f.open();
      Random rnd{std::mt19937_64(7)};
      rt::beginTransaction(f, 2);
      for (int i = 0; i < kNames; ++i) {
        fillName(f.rec, rnd);
        f.add();
      }
      rt::commitTransaction();
    }
  }
  fs::current_path(old);
  return dir;
}

// An empty folder holding an empty names file; the current directory moves there until
// the returned folder is handed to leave().
fs::path enterFreshFolder(const fs::path& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path old = fs::current_path();
  fs::current_path(dir);
  rt::DataFile(rec::MAIL).create();
  return old;
}

// ---- The program on its real clock ----

// Runs `body` as a program thread on the real clock, as the program runs; message boxes
// are answered OK.
void runOnRealClock(std::function<void()> body) {
  std::ostringstream transcript;
  rt::HeadlessPresenter presenter(transcript);
  rt::Program program(presenter, rt::Program::Options{false});
  program.start(std::move(body));
  while (program.waitIdle(std::chrono::seconds(600)) && !program.ended()) {
    bool answered = false;
    for (const auto& p : presenter.pending()) {
      program.answer(p.id(), rt::DialogAnswer{rt::button::Ok, std::nullopt});
      presenter.answered(p.id(), "Ok");
      answered = true;
    }
    if (!answered) break;
  }
  program.stop();
  program.wait();
}

const fs::path kCsv = kRoot / "names.csv";

void BM_Export100k(benchmark::State& state) {
  const fs::path source = sourceFolder();
  for (auto _ : state) {
    const fs::path old = fs::current_path();
    fs::current_path(source);
    runOnRealClock([] {
      shell::useFile(rec::MAIL);
      shell::ExportRequest r;
      r.table = &shell::mailExport();
      for (const Column& c : kColumns) r.columns.push_back({c.name, c.picture});
      r.header = true;
      r.fileName = kCsv.string();
      shell::runExport(r);
      shell::releaseFile(rec::MAIL);
    });
    fs::current_path(old);
  }
  state.counters["MB"] = static_cast<double>(fs::file_size(kCsv)) / 1e6;
}

void BM_Import100k(benchmark::State& state) {
  const fs::path dir = kRoot / "import";
  int64_t added = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path old = enterFreshFolder(dir);
    state.ResumeTiming();
    runOnRealClock([&] {
      shell::useFile(rec::MAIL);
      shell::ImportRequest r;
      r.table = &shell::mailImport();
      r.stripHeader = true;
      r.fileSize = shell::OpenCsvFile(kCsv.string());
      for (const Column& c : kColumns) r.columns.push_back({c.picture, {c.name}});
      added = shell::runImport(r).added;
      shell::CloseCsvInput();
      shell::releaseFile(rec::MAIL);
    });
    fs::current_path(old);
  }
  if (added != kNames) state.SkipWithError("names missing");
}

// ---- The same rows straight into SQLite ----

// The imported rows, read back once: the direct insert writes exactly these.
std::vector<rt::Record>& importedRows() {
  static std::vector<rt::Record> rows = [] {
    std::vector<rt::Record> out;
    const fs::path old = fs::current_path();
    fs::current_path(kRoot / "import");
    rt::DataFile f(rec::MAIL);
    f.open();
    f.setFileOrder();
    while (f.next()) out.push_back(f.rec);
    fs::current_path(old);
    return out;
  }();
  return rows;
}

void insertDirect(benchmark::State& state, int commitEvery) {
  std::vector<rt::Record>& rows = importedRows();
  const fs::path dir = kRoot / "direct";
  const rt::Layout& l = rec::MAIL;
  for (auto _ : state) {
    state.PauseTiming();
    fs::current_path(enterFreshFolder(dir));  // the same tables and indexes
    sqlite3* db = nullptr;
    sqlite3_open_v2((dir / "MAIL.KVD").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db, "PRAGMA cache_size = -8192", nullptr, nullptr, nullptr);
    std::string cols = "ver, rec", vals = "1, ?1";
    int n = 2;
    for (size_t i = 0; i < l.memos.size() + l.blobs.size() + l.keys.size(); ++i, ++n) {
      cols += ", " + std::string(i < l.memos.size() ? "m" + std::to_string(i)
                                 : i < l.memos.size() + l.blobs.size() ? "b" + std::to_string(i - l.memos.size())
                                 : "k" + std::to_string(i - l.memos.size() - l.blobs.size()));
      vals += ", ?" + std::to_string(n);
    }
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, ("INSERT INTO records(" + cols + ") VALUES(" + vals + ")").c_str(), -1, &insert, nullptr);
    state.ResumeTiming();
    for (size_t r = 0; r < rows.size(); ++r) {
      if (r % commitEvery == 0) sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
      const rt::Record& rec = rows[r];
      int i = 1;
      sqlite3_bind_blob(insert, i++, rec.bytes(), static_cast<int>(rec.size()), SQLITE_STATIC);
      for (const std::string& m : rec.memos()) sqlite3_bind_blob(insert, i++, m.data(), static_cast<int>(m.size()), SQLITE_STATIC);
      for (const std::string& b : rec.blobs()) sqlite3_bind_blob(insert, i++, b.data(), static_cast<int>(b.size()), SQLITE_STATIC);
      std::vector<std::optional<std::string>> keys;
      for (const rt::Key* k : l.keys) keys.push_back(rt::keys::stored(*k, rec.bytes()));
      for (const auto& k : keys) {
        if (k) sqlite3_bind_blob(insert, i++, k->data(), static_cast<int>(k->size()), SQLITE_STATIC);
        else sqlite3_bind_null(insert, i++);
      }
      sqlite3_step(insert);
      sqlite3_reset(insert);
      if ((r + 1) % commitEvery == 0 || r + 1 == rows.size()) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
  }
}

// The same rows through the file layer's plain add, committed as the import commits: the
// part of the import's cost that is the file layer's.
void BM_AddThroughFileLayer_Every25(benchmark::State& state) {
  std::vector<rt::Record>& rows = importedRows();
  const fs::path dir = kRoot / "layer";
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path old = enterFreshFolder(dir);
    rt::DataFile f(rec::MAIL);
    f.open();
    state.ResumeTiming();
    for (size_t r = 0; r < rows.size(); r += kCommitEvery) {
      f.stream();
      for (size_t i = r; i < std::min(rows.size(), r + kCommitEvery); ++i) {
        f.rec = rows[i];
        f.add();
      }
      f.flush();
    }
    f.close();
    fs::current_path(old);
  }
}

void BM_InsertDirect_Every25(benchmark::State& s) { insertDirect(s, kCommitEvery); }
void BM_InsertDirect_OneTransaction(benchmark::State& s) { insertDirect(s, kNames); }

BENCHMARK(BM_Export100k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Import100k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AddThroughFileLayer_Every25)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_InsertDirect_Every25)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_InsertDirect_OneTransaction)->Unit(benchmark::kMillisecond)->Iterations(1);

// Prints, after the table, each case's mean time over its repetitions against the
// direct work's mean.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      Sum& s = sums_[r.run_name.function_name];
      s.total += r.GetAdjustedRealTime();
      ++s.count;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nagainst the direct insert, means of the runs (aim: at most 2)\n");
    for (const char* what : {"BM_Export100k", "BM_Import100k", "BM_AddThroughFileLayer_Every25"})
      for (const char* direct : {"BM_InsertDirect_Every25", "BM_InsertDirect_OneTransaction"}) {
        const double a = mean(what), b = mean(direct);
        if (a > 0 && b > 0) std::printf("  %-30s / %-32s %.2f\n", what, direct, a / b);
      }
  }

 private:
  struct Sum {
    double total = 0;
    int count = 0;
  };
  double mean(const std::string& name) const {
    auto it = sums_.find(name);
    return it == sums_.end() || it->second.count == 0 ? 0 : it->second.total / it->second.count;
  }
  std::map<std::string, Sum> sums_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
