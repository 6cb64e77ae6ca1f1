// What the keyed-file layer costs over SQLite itself. Each operation runs twice in the
// same process: through rt::DataFile, and as the same work written directly against
// SQLite (same table, same indexes, same rows). The ratios are printed at the end.
//
//   bench_file [--benchmark_filter=...]     (files are built in a folder of this run under TMPDIR)
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/program_bench.h"
#include "runtime/file/data_file.h"
#include "runtime/file/file_error.h"
#include "runtime/file/schema.h"
#include "runtime/file/transaction.h"
#include "runtime/value/codepage.h"
#include "shell/records/mail.h"

namespace {

namespace fs = std::filesystem;
const fs::path kRoot = program_bench::dataRoot("file");
// Both sides take their page length from here: it is written into the LIMIT of the four page
// statements and bounds both read loops, so a change keeps the two comparable.
constexpr int kPage = 20;

// ---- Sample names records ----

struct Random {
  // The whole state is this one number, so two generators started from the same seed give the same
  // sequence. The add benchmarks rely on that to write identical records on both sides.
  uint64_t s;
  uint64_t next() {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Gives 0 to n - 1. n must be positive, as zero would divide by zero.
  int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
  // Joins random syllables until the drawn length, minLen to maxLen inclusive, is reached. With
  // length 4, "ka" and "ross" make "kaross", which is cut to "karo" and returned as "Karo". minLen
  // must be at least 1, because the first letter is rewritten.
  std::string word(int minLen, int maxLen) {
    static const char* syllables[] = {"ka", "ri", "mo", "son", "ber", "lin", "ta", "vel",
                                      "do", "ne", "ross", "wick", "al", "ter", "go", "man"};
    std::string w;
    int len = minLen + below(maxLen - minLen + 1);
    while (static_cast<int>(w.size()) < len) w += syllables[below(16)];
    w.resize(static_cast<size_t>(len));
    w[0] = static_cast<char>(w[0] - 'a' + 'A');
    return w;
  }
};

// A filled MAIL record: every text field, dates, amounts and one note.
void fillMail(rt::Record& r, Random& rnd) {
  // A quarter of the text fields are skipped below, and without this they would keep the previous
  // record's values.
  r.clear();
  for (const rt::Field* f : r.layout().fields) {
    switch (f->type) {
      case rt::FieldType::String:
        // The cap at the field's size keeps a word from outgrowing a short field: a field of 1
        // gets one letter, one of 30 gets 1 to 14.
        if (rnd.below(4) != 0) r.setString(*f, rnd.word(1, std::min<int>(f->size, 14)));
        break;
      case rt::FieldType::Long: r.setInt(*f, 70000 + rnd.below(20000)); break;
      case rt::FieldType::Short: r.setInt(*f, rnd.below(1000)); break;
      case rt::FieldType::Byte: r.setInt(*f, rnd.below(200)); break;
      case rt::FieldType::Decimal: r.setDecimal(*f, rt::Decimal(rnd.below(999))); break;
      case rt::FieldType::Real: r.setReal(*f, rnd.below(1000)); break;
    }
  }
  // Set again after the loop, which may have left it blank. The page and get benchmarks search by
  // this name, so every record needs one.
  r.setString(rec::MAI_LASTNAME, rnd.word(4, 12));
  r.setMemo(*r.layout().memos[0], "Met at the fair; call back about the spring order.");
}

// ---- The same work directly against SQLite ----

class Direct {
 public:
  // With create, the table and its indexes are made first, because SQLite resolves table and
  // column names while preparing and the statements below would otherwise fail to prepare.
  explicit Direct(const fs::path& file, bool create) {
    sqlite3_open_v2(file.c_str(), &db_,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0),
                    nullptr);
    sqlite3_busy_timeout(db_, 2000);
    // A negative cache_size counts in KiB, so this is 8 MiB.
    exec("PRAGMA cache_size = -8192");  // as the file layer sets it
    if (create) {
      exec("BEGIN");
      createSchema();
      exec("COMMIT");
    }
    const rt::Layout& l = rec::MAIL;
    // Parameter ?1 is the record image, and i numbers the rest: memos, then blobs, then keys. One
    // memo, no blobs and two keys would give columns "ver, rec, m0, k0, k1" and values "1, ?1, ?2,
    // ?3, ?4". add() must bind in this same order.
    std::string cols = "ver, rec", vals = "1, ?1";
    int i = 2;
    for (size_t m = 0; m < l.memos.size(); ++m, ++i) {
      cols += ", m" + std::to_string(m);
      vals += ", ?" + std::to_string(i);
    }
    for (size_t b = 0; b < l.blobs.size(); ++b, ++i) {
      cols += ", b" + std::to_string(b);
      vals += ", ?" + std::to_string(i);
    }
    for (size_t k = 0; k < l.keys.size(); ++k, ++i) {
      cols += ", k" + std::to_string(k);
      vals += ", ?" + std::to_string(i);
    }
    insert_ = prepare("INSERT INTO records(" + cols + ") VALUES(" + vals + ")");
    std::string sel = "SELECT " + rt::schema::rowColumns(l) + ", k" + std::to_string(lastKey()) +
                      " FROM records";
    std::string k = "k" + std::to_string(lastKey());
    // Reading on from a (key, id) position is split in two: the rows sharing the key from that id
    // on, then the rows with greater keys. Each is one plain range in key order. The >= means the
    // row at the position itself is read too.
    eqFwd_ = prepare(sel + " WHERE " + k + " = ?1 AND id >= ?2 ORDER BY id LIMIT " + std::to_string(kPage));
    gtFwd_ = prepare(sel + " WHERE " + k + " > ?1 ORDER BY " + k + ", id LIMIT " + std::to_string(kPage));
    // The mirror of the forward pair: the same key from that id downwards, then smaller keys in
    // descending order.
    eqBack_ = prepare(sel + " WHERE " + k + " = ?1 AND id <= ?2 ORDER BY id DESC LIMIT " + std::to_string(kPage));
    ltBack_ = prepare(sel + " WHERE " + k + " < ?1 ORDER BY " + k + " DESC, id DESC LIMIT " + std::to_string(kPage));
    // Last names repeat, so ordering by id settles which duplicate is found: the one with the
    // lowest id.
    get_ = prepare(sel + " WHERE " + k + " = ?1 ORDER BY id LIMIT 1");
  }
  ~Direct() {
    // Statements go before the connection, since sqlite3_close refuses to close while any is still
    // open. Finalizing a null statement does nothing.
    for (sqlite3_stmt* s : {insert_, eqFwd_, gtFwd_, eqBack_, ltBack_, get_}) sqlite3_finalize(s);
    sqlite3_close(db_);
  }

  void exec(const std::string& sql) { sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }

  // The key of one component list: capitals, trailing blanks cut.
  static std::string keyOf(const rt::Key& key, const rt::Record& r) {
    // Each component ends in a zero byte, so a name sorts before any longer one that begins with
    // it: "Ross" becomes "ROSS\0" and comes ahead of "ROSSI\0". Only add() builds keys this way;
    // the reading benchmarks fetch theirs with storedKey().
    std::string out;
    for (const rt::KeyComponent& c : key.parts()) {
      const unsigned char* p = r.bytes() + c.field->offset;
      size_t n = c.field->size;
      while (n > 0 && p[n - 1] == ' ') --n;
      for (size_t i = 0; i < n; ++i) out += static_cast<char>(rt::upperChar(p[i]));
      out += '\0';
    }
    return out;
  }

  void add(const rt::Record& r) {
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so the record must stay
    // unchanged until the step below has run.
    sqlite3_bind_blob(insert_, 1, r.bytes(), static_cast<int>(r.size()), SQLITE_STATIC);
    int i = 2;
    for (const std::string& m : r.memos())
      sqlite3_bind_blob(insert_, i++, m.data(), static_cast<int>(m.size()), SQLITE_STATIC);
    for (const std::string& b : r.blobs())
      sqlite3_bind_blob(insert_, i++, b.data(), static_cast<int>(b.size()), SQLITE_STATIC);
    // All keys are built before the first is bound. Binding while the vector still grew could
    // leave SQLite holding pointers to strings that had moved.
    std::vector<std::string> keys;
    for (const rt::Key* k : rec::MAIL.keys) keys.push_back(keyOf(*k, r));
    for (const std::string& k : keys)
      sqlite3_bind_blob(insert_, i++, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
    sqlite3_step(insert_);
    // The bindings survive the reset and soon point at strings that are gone, which is harmless
    // only because each call binds every parameter again before stepping.
    sqlite3_reset(insert_);
  }

  // A page of rows after (key, id) forward, or before it backward; the same columns as
  // the file layer reads.
  int page(const std::string& key, int64_t id, bool forward, rt::Record& into) {
    sqlite3_stmt* first = forward ? eqFwd_ : eqBack_;
    sqlite3_stmt* then = forward ? gtFwd_ : ltBack_;
    int n = 0;
    // The count runs on across both statements. If 3 rows share the key, the second statement
    // supplies 17; if the first fills the page, the second is never stepped. A result below 20
    // means the file ended.
    for (sqlite3_stmt* s : {first, then}) {
      sqlite3_bind_blob(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      // Only the equal-key statements have a second parameter.
      if (s == first) sqlite3_bind_int64(s, 2, id);
      while (n < kPage && sqlite3_step(s) == SQLITE_ROW) {
        // Each row overwrites the last one in the same record, so the cost of unpacking is
        // measured but only the final row remains.
        load(s, into);
        ++n;
      }
      sqlite3_reset(s);
    }
    return n;
  }

  bool get(const std::string& key, rt::Record& into) {
    sqlite3_bind_blob(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    bool found = sqlite3_step(get_) == SQLITE_ROW;
    // Loaded before the reset, because the column pointers are valid only until the statement is
    // stepped or reset. When nothing is found, the caller's record is left as it was.
    if (found) load(get_, into);
    sqlite3_reset(get_);
    return found;
  }

  // Reads the key bytes as they stand in the file, so the benchmarks can search files built by the
  // file layer without encoding a key themselves. Gives an empty string when no row has that id.
  std::string storedKey(int64_t id) {
    sqlite3_stmt* s = prepare("SELECT k" + std::to_string(lastKey()) + " FROM records WHERE id = ?1");
    sqlite3_bind_int64(s, 1, id);
    std::string k;
    if (sqlite3_step(s) == SQLITE_ROW)
      k.assign(static_cast<const char*>(sqlite3_column_blob(s, 0)), static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    sqlite3_finalize(s);
    return k;
  }

 private:
  // The key's place in the layout's list, matched by address, is also the number in its column
  // name: third in the list means k2.
  static int lastKey() {
    for (size_t k = 0; k < rec::MAIL.keys.size(); ++k)
      if (rec::MAIL.keys[k] == &rec::MAI_KEYLASTNAME) return static_cast<int>(k);
    return 0;
  }
  void createSchema() {
    const rt::Layout& l = rec::MAIL;
    std::string t = "CREATE TABLE records(id INTEGER PRIMARY KEY AUTOINCREMENT, ver INTEGER NOT NULL, rec BLOB NOT NULL";
    for (size_t m = 0; m < l.memos.size(); ++m) t += ", m" + std::to_string(m) + " BLOB";
    for (size_t b = 0; b < l.blobs.size(); ++b) t += ", b" + std::to_string(b) + " BLOB";
    for (size_t k = 0; k < l.keys.size(); ++k) t += ", k" + std::to_string(k) + " BLOB";
    exec(t + ")");
    // Indexes exist before any row does, so the add benchmark pays for keeping them up to date on
    // every insert.
    for (size_t k = 0; k < l.keys.size(); ++k) exec(rt::schema::indexSql(l, k));
  }
  // Gives null if the SQL cannot be prepared. The caller owns the statement and must finalize it.
  sqlite3_stmt* prepare(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr);
    return s;
  }
  // Columns as rowColumns lists them: id, ver, rec, memos, blobs.
  void load(sqlite3_stmt* s, rt::Record& into) {
    const void* p = sqlite3_column_blob(s, 2);
    // Copies no more than the record holds, so a longer stored image cannot run past its end. A
    // shorter one leaves the remaining bytes as they were.
    size_t n = std::min(static_cast<size_t>(sqlite3_column_bytes(s, 2)), into.size());
    if (p) std::memcpy(into.bytes(), p, n);
    int col = 3;
    for (std::string* v : textSlots(into)) {
      const char* t = static_cast<const char*>(sqlite3_column_blob(s, col));
      // SQLite returns a null pointer for a NULL or zero-length blob, and the slot then becomes an
      // empty string.
      v->assign(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(s, col)));
      ++col;
    }
  }
  // Pointers into the record's own strings, memos before blobs to match the column order load()
  // steps through; they last only as long as the record's lists are not resized.
  static std::vector<std::string*> textSlots(rt::Record& r) {
    std::vector<std::string*> v;
    for (std::string& m : r.memos()) v.push_back(&m);
    for (std::string& b : r.blobs()) v.push_back(&b);
    return v;
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt *insert_ = nullptr, *eqFwd_ = nullptr, *gtFwd_ = nullptr, *eqBack_ = nullptr,
               *ltBack_ = nullptr, *get_ = nullptr;
};

// ---- Files to read from, built once per size ----

fs::path folderFor(int64_t records) { return kRoot / std::to_string(records); }

// A MAIL.KVD of `records` records in folderFor(records), built through the file layer.
void ensureFile(int64_t records) {
  fs::path dir = folderFor(records);
  fs::create_directories(dir);
  fs::path old = fs::current_path();
  // The data file is opened without a path, so the working folder decides which MAIL.KVD is used.
  // Every way out has to restore the old folder.
  fs::current_path(dir);
  {
    rt::DataFile f(rec::MAIL);
    // A file with the right number of records is reused; anything else is deleted and built anew.
    if (f.open() && f.records() == records) {
      fs::current_path(old);
      return;
    }
    f.close();
    fs::remove("MAIL.KVD");
    f.create();
    f.open();
    // Seeded by the size, so a given size always gets the same records.
    Random rnd{static_cast<uint64_t>(records)};
    std::fprintf(stderr, "building a file of %lld records in %s ...\n",
                 static_cast<long long>(records), dir.c_str());
    // One transaction per 50,000 records: 10,000 records take a single short batch, 1,000,000 take
    // twenty.
    for (int64_t i = 0; i < records; i += 50000) {
      rt::beginTransaction(f, 2);
      for (int64_t j = i; j < std::min(records, i + 50000); ++j) {
        fillMail(f.rec, rnd);
        f.add();
      }
      rt::commitTransaction();
    }
  }
  fs::current_path(old);
}

// ---- Benchmarks ----

void BM_Add100k_File(benchmark::State& state) {
  for (auto _ : state) {
    // Emptying the folder and creating the file fall inside the timed loop, here and in the SQLite
    // twin alike.
    fs::path dir = kRoot / "add-file";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path old = fs::current_path();
    fs::current_path(dir);
    {
      rt::DataFile f(rec::MAIL);
      f.create();
      f.open();
      // The same seed as the SQLite twin, so both sides store the same 100,000 records.
      Random rnd{1};
      rt::beginTransaction(f, 2);
      for (int i = 0; i < 100000; ++i) {
        fillMail(f.rec, rnd);
        f.add();
      }
      rt::commitTransaction();
      if (f.records() != 100000) state.SkipWithError("records missing");
    }
    fs::current_path(old);
  }
}

void BM_Add100k_Sqlite(benchmark::State& state) {
  for (auto _ : state) {
    fs::path dir = kRoot / "add-sqlite";
    fs::remove_all(dir);
    fs::create_directories(dir);
    Direct d(dir / "MAIL.KVD", true);
    rt::Record r(rec::MAIL);
    Random rnd{1};
    d.exec("BEGIN IMMEDIATE");
    for (int i = 0; i < 100000; ++i) {
      fillMail(r, rnd);
      d.add(r);
    }
    d.exec("COMMIT");
  }
}

// The page-fill idiom of a list: reset to the position of the row at the page's edge and
// read 20 records on from it, in quick-scan mode as a list fills its page (or row by row).
void pageThroughFile(benchmark::State& state, bool forward, bool quick = true) {
  const int64_t n = state.range(0);
  ensureFile(n);
  fs::path old = fs::current_path();
  fs::current_path(folderFor(n));
  rt::DataFile f(rec::MAIL);
  if (!f.open()) state.SkipWithError(rt::errorText().c_str());
  // Looks for the first name from "M" on. Six of the sixteen syllables begin with an earlier
  // letter, so roughly three eighths of the records lie before it, about 3,750 of 10,000, leaving
  // ample room for a page in either direction.
  f.rec.clear();
  f.rec.setString(rec::MAI_LASTNAME, "M");
  f.setKeyValues(rec::MAI_KEYLASTNAME);
  f.next();
  const std::string middle = f.position(rec::MAI_KEYLASTNAME);
  for (auto _ : state) {
    if (quick) f.send("QUICKSCAN=on");
    // Going back to the same position each time makes every iteration read the same page.
    f.reset(rec::MAI_KEYLASTNAME, middle);
    int got = 0;
    for (int i = 0; i < kPage && (forward ? f.next() : f.previous()); ++i) ++got;
    if (quick) f.send("QUICKSCAN=off");
    if (got != kPage) state.SkipWithError("short page");
  }
  fs::current_path(old);
}

void pageThroughSqlite(benchmark::State& state, bool forward) {
  const int64_t n = state.range(0);
  ensureFile(n);
  rt::DataFile f(rec::MAIL);
  fs::path old = fs::current_path();
  fs::current_path(folderFor(n));
  f.open();
  f.rec.setString(rec::MAI_LASTNAME, "M");
  f.setKeyValues(rec::MAI_KEYLASTNAME);
  f.next();
  // The record's pointer serves as the row id, which lets the bare side start from the same record
  // the file layer found.
  const int64_t id = f.pointer();
  f.close();
  fs::current_path(old);
  Direct d(folderFor(n) / "MAIL.KVD", false);
  const std::string key = d.storedKey(id);
  rt::Record r(rec::MAIL);
  for (auto _ : state) benchmark::DoNotOptimize(d.page(key, id, forward, r));
}

void BM_PageForward_File(benchmark::State& s) { pageThroughFile(s, true); }
void BM_PageForward_Sqlite(benchmark::State& s) { pageThroughSqlite(s, true); }
void BM_PageBackward_File(benchmark::State& s) { pageThroughFile(s, false); }
void BM_PageBackward_Sqlite(benchmark::State& s) { pageThroughSqlite(s, false); }
void BM_PageForwardRowByRow_FileOnly(benchmark::State& s) { pageThroughFile(s, true, false); }

void BM_GetByKey_File(benchmark::State& state) {
  const int64_t n = state.range(0);
  ensureFile(n);
  fs::path old = fs::current_path();
  fs::current_path(folderFor(n));
  rt::DataFile f(rec::MAIL);
  f.open();
  f.rec.setString(rec::MAI_LASTNAME, "M");
  f.setKeyValues(rec::MAI_KEYLASTNAME);
  f.next();
  // Taken from a record just read, so the timed lookups search for a name that exists.
  const std::string name = f.rec.getString(rec::MAI_LASTNAME);
  for (auto _ : state) {
    f.rec.setString(rec::MAI_LASTNAME, name);
    benchmark::DoNotOptimize(f.get(rec::MAI_KEYLASTNAME));
  }
  fs::current_path(old);
}

void BM_GetByKey_Sqlite(benchmark::State& state) {
  const int64_t n = state.range(0);
  ensureFile(n);
  rt::Record r(rec::MAIL);
  Direct d(folderFor(n) / "MAIL.KVD", false);
  fs::path old = fs::current_path();
  fs::current_path(folderFor(n));
  rt::DataFile f(rec::MAIL);
  f.open();
  f.rec.setString(rec::MAI_LASTNAME, "M");
  f.setKeyValues(rec::MAI_KEYLASTNAME);
  f.next();
  // The key is fetched once, ahead of the timing, so the loop measures only the lookup and the
  // unpacking of its row.
  const std::string key = d.storedKey(f.pointer());
  f.close();
  fs::current_path(old);
  for (auto _ : state) benchmark::DoNotOptimize(d.get(key, r));
}

BENCHMARK(BM_Add100k_File)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Add100k_Sqlite)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageForward_File)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageForward_Sqlite)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageBackward_File)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageBackward_Sqlite)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageForwardRowByRow_FileOnly)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetByKey_File)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetByKey_Sqlite)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Each _File case over its _Sqlite twin (the means, with --benchmark_repetitions).
void ratios(program_bench::RatioReporter& r) {
  for (const auto& [name, t] : r.times()) {
    // Swaps the five characters "_File" for "_Sqlite" and keeps what follows:
    // "BM_GetByKey_File/10000" is set against "BM_GetByKey_Sqlite/10000". A new pair must follow
    // this naming to get a ratio.
    const auto at = name.find("_File");
    // The file layer's own row-by-row reading has no bare counterpart.
    if (at != std::string::npos && name.find("_FileOnly") == std::string::npos) r.ratio(name, name.substr(0, at) + "_Sqlite" + name.substr(at + 5), name);
  }
}

}  // namespace

int main(int argc, char** argv) {
  return program_bench::run(argc, argv, {.before = [] { fs::create_directories(kRoot); }, .ratios = ratios});
}
