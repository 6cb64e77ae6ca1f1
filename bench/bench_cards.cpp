// The business cards over large files, beside the same work done directly with SQLite.
//
//   the card list over 100,000 cards, driven as a user drives it (an event, then until the
//   program rests): opening it (its first page and the first and last business names for
//   the thumb stops), a page down, a locator keystroke, a thumb drag; beside
//   BM_CardPage_Sqlite, the bare keyset query for one page in business-name order (for
//   the opening BM_CardOpen_Sqlite: the file opened, the first page and the key's first
//   and last record), each taken less one BM_EventRoundTrip, an event the list ignores;
//   BM_CardStyle3  the third card style over 10,000 cards, each with a stored picture, run
//                  as the user runs it on the real clock, the printer counting
//                  the pages and their files' size; beside BM_CardPages_Sqlite, every card
//                  and its picture read in business-name order and the same sheets made
//                  straight (bench/bare_pages.h);
//   BM_ClearCards  clearing 100,000 cards on the real clock, its batches back to back
//                  sharing a transaction for 20 ms as they do for the user; beside
//                  BM_ClearDeletes_Sqlite, the same cards read 25 at a time in business-name
//                  order and deleted one by one, the batches committed under the same rule.
//   records_read  rows read from the card file; pages, pages/s; page_MB the page files' size
// A batch of 25 records per hundredth of a second (the paced program) is 2,500 cards a
// second; at 30 cards a sheet that is about 83 pages a second.
// The ratios are printed after the table.
//   bench_cards [--benchmark_filter=...]   (files are built in a folder of this run under TMPDIR)
#include <sqlite3.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bare_pages.h"
#include "bench/program_bench.h"
#include "cards/procedures.h"
#include "runtime/file/data_file.h"
#include "runtime/file/key_codec.h"
#include "runtime/file/schema.h"
#include "shell/records/cards.h"

namespace {

namespace fs = std::filesystem;
using program_bench::readCounter;
using program_bench::randomName;

const fs::path kRoot = program_bench::dataRoot("cards");
constexpr int64_t kListCards = 100000, kPrintCards = 10000, kClearCards = 100000;

program_bench::Tally cardsRead() { return program_bench::rowsRead(std::string(rec::CARDS.label)); }

using program_bench::inFolder;

// A small photograph as a card keeps it: a PNG of 96 by 96 pixels.
std::string picture() {
  QImage image(96, 96, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setBrush(Qt::darkBlue);
  p.drawEllipse(24, 8, 48, 48);
  p.drawRect(12, 60, 72, 36);
  p.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

// The folder, `count` cards in it.
fs::path ensureCards(const fs::path& folder, int64_t count, bool pictures) {
  inFolder(folder);
  const std::string photo = pictures ? picture() : std::string();
  program_bench::ensureFile(rec::CARDS, count, [&](rt::Record& r, int64_t j, std::mt19937_64& e) {
    const std::string name = randomName(e, 4, 12) + " " + randomName(e, 5, 14);
    r.setString(rec::CAR_BUSINESSNAME, randomName(e, 5, 20) + " Supply");
    r.setString(rec::CAR_NAME, name);
    r.setString(rec::CAR_TITLE, "Distributor");
    r.setString(rec::CAR_ADDRESS, std::to_string(1 + j % 9999) + " Main Street");
    r.setString(rec::CAR_CITYSTATEZIP, "Springfield, IL 62701");
    r.setString(rec::CAR_PHONE, "(217) 555-1234");
    r.setString(rec::CAR_FAX, "(217) 555-9876");
    r.setString(rec::CAR_EMAIL, "sales@example.com");
    r.setString(rec::CAR_WEBSITE, "www.example.com");
    if (pictures) r.setBlob(rec::CAR_PHOTOGRAPH, photo);
  });
  return folder;
}

// ---- The card list ----

// The program: a window whose button opens the card list.
class Bench : public program_bench::Driver {
 public:
  Bench() : Driver(ensureCards(kRoot / "list", kListCards, false), {{"?Cards", cards::VORNA107}}) {}
};

// The program of the list benchmarks; the print and the clearing run programs of their
// own, one at a time, after it ended.
Bench& bench() { return program_bench::program<Bench>(); }

// Runs `op` once per iteration on the open card list; counts the rows read.
void onList(benchmark::State& state, const std::function<void(Bench&, int)>& op,
            const program_bench::Untimed& untimed = {}) {
  Bench& b = bench();
  b.onList(state, "?Cards", [&](int n) { op(b, n); }, untimed, {cardsRead()});
}

void BM_CardListOpen(benchmark::State& state) { bench().eachOpening(state, "?Cards", {}, {cardsRead()}); }

// Down through the cards, back to the top untimed now and then.
void BM_CardPageDown(benchmark::State& state) {
  onList(state, [](Bench& b, int) { b.key(rt::key::PgDn); }, {.before = [](int n) {
           if (n % 500 == 499) bench().key(rt::key::Home);
         }});
}

// A letter typed, then taken back: each keystroke locates.
void BM_CardLocatorKeystroke(benchmark::State& state) {
  onList(state, [](Bench& b, int n) { b.key(n % 2 == 0 ? 'a' + (n / 2) % 26 : rt::key::Backspace); });
}

void BM_CardThumbDrag(benchmark::State& state) {
  onList(state, [](Bench& b, int n) { b.drag(2 + (n * 37) % 97); });
}

// An event the list takes and does nothing with: what every list operation costs besides
// its work.
void BM_EventRoundTrip(benchmark::State& state) {
  onList(state, [](Bench& b, int) { b.nothing(); });
}

void cardPage(benchmark::State& state, program_bench::ListReads how) {
  static const int rows = bench().rowsOf("?Cards");
  program_bench::listReads(state, kRoot / "list", rec::CARDS, rec::CAR_KEYBUSINESSNAME, rows,
                           [how](rt::Record& r, int n) {
                             if (how.opens) return;  // the list opens at its first card
                             r.setString(rec::CAR_BUSINESSNAME, std::string(1, static_cast<char>('A' + n % 26)) +
                                                                    static_cast<char>('a' + (n / 26) % 26));
                           },
                           how);
}
void BM_CardPage_Sqlite(benchmark::State& state) { cardPage(state, {.opens = false, .stops = false}); }
// The opening's: the file opened, the first page and the key's first and last record for
// the thumb's stops.
void BM_CardOpen_Sqlite(benchmark::State& state) { cardPage(state, {.opens = true, .stops = true}); }

// ---- Style 3 ----

void BM_CardStyle3(benchmark::State& state) {
  ensureCards(kRoot / "prints", kPrintCards, true);
  program_bench::printEachOnRealClock(state, cards::VORNA113, {}, {cardsRead()});
}

// The third style's pages made straight: every card and its picture in business-name
// order, each card's fields formatted through the style's pictures beside its picture, ten
// cards a sheet, each sheet written as a page file.
void BM_CardPages_Sqlite(benchmark::State& state) {
  using P = program_bench::BarePages;
  using namespace rec;
  ensureCards(kRoot / "prints", kPrintCards, true);
  program_bench::Sqlite q(".", rec::CARDS);
  const std::string col = rt::schema::keyColumn(program_bench::keyNumber(rec::CARDS, rec::CAR_KEYBUSINESSNAME));
  q.prepare("SELECT " + rt::schema::rowColumns(rec::CARDS) + " FROM records ORDER BY " + col + ", id");
  const int photo = rt::schema::kColMemos + static_cast<int>(rec::CARDS.memos.size());
  rt::Record r(rec::CARDS);
  int64_t read = 0, pages = 0;
  for (auto _ : state) {
    P out("bare-pages", {750, 500, 8500, 10104});
    while (sqlite3_step(q.s) == SQLITE_ROW) {
      program_bench::loadRow(q.s, r);
      const char* p = static_cast<const char*>(sqlite3_column_blob(q.s, photo));
      r.blobs()[0].assign(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(q.s, photo)));
      ++read;
      out.band(3500, 2000,
               {P::field(354, 271, "@S40", r, CAR_BUSINESSNAME), P::field(177, 677, "@S40", r, CAR_NAME, 9),
                P::image(219, 1375, 500, 500, r.blobs()[0]), P::field(177, 802, "@s20", r, CAR_TITLE, 8),
                P::field(177, 969, "@S40", r, CAR_ADDRESS, 8), P::field(177, 1115, "@S40", r, CAR_CITYSTATEZIP, 8),
                P::field(2375, 1292, "@s15", r, CAR_PHONE, 8), P::text(2052, 1281, "Voice", 8),
                P::field(2375, 1458, "@S15", r, CAR_FAX, 8), P::text(2156, 1448, "Fax", 8),
                P::field(1438, 1615, "@s30", r, CAR_EMAIL, 8), P::field(1438, 1760, "@s30", r, CAR_WEBSITE, 8)});
    }
    sqlite3_reset(q.s);
    out.finish();
    pages += out.pages();
  }
  readCounter(state, read);
  state.counters["pages"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kAvgIterations);
}

// ---- Clearing ----

// The card file as built, kept beside it: each clearing starts from it.
const fs::path kPristine = kRoot / "clear" / "CARDS.pristine";

void restoreCards();

// A run that was cleared is put back from the copy rather than built again.
void ensureClearable() {
  inFolder(kRoot / "clear");
  if (fs::exists(kPristine)) restoreCards();
  ensureCards(kRoot / "clear", kClearCards, false);
  if (!fs::exists(kPristine)) fs::copy_file("CARDS.KVD", kPristine);
}

void restoreCards() {
  for (const char* side : {"CARDS.KVD-wal", "CARDS.KVD-shm", "CARDS.KVD-journal"}) fs::remove(side);
  fs::copy_file(kPristine, "CARDS.KVD", fs::copy_options::overwrite_existing);
}

// On the real clock, as the user runs it: its batches back to back, sharing their
// transactions.
void BM_ClearCards(benchmark::State& state) {
  ensureClearable();
  program_bench::runEachOnRealClock(
      state, cards::VORNA111, "the clearing",
      {.before = [](int) { restoreCards(); },
       .after =
           [&state](int) {
             rt::DataFile f(rec::CARDS);
             if (!f.open() || f.records() != 0) state.SkipWithError("cards are left after the clearing");
           }},
      {cardsRead()});
}

// 25 cards read from the front of business-name order (the ones before are gone), each
// then deleted by its id; the batches committed as the clearing commits them: a
// transaction takes batches until it has run 20 ms.
void BM_ClearDeletes_Sqlite(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  ensureClearable();
  const std::string col = rt::schema::keyColumn(program_bench::keyNumber(rec::CARDS, rec::CAR_KEYBUSINESSNAME));
  int64_t read = 0;
  for (auto _ : state) {
    state.PauseTiming();
    restoreCards();
    sqlite3* db = nullptr;
    sqlite3_open_v2("CARDS.KVD", &db, SQLITE_OPEN_READWRITE, nullptr);
    program_bench::useFileLayerCache(db);
    sqlite3_stmt *batch = nullptr, *remove = nullptr;
    sqlite3_prepare_v2(db, ("SELECT " + rt::schema::rowColumns(rec::CARDS) + " FROM records ORDER BY " + col + ", id LIMIT 25").c_str(),
                       -1, &batch, nullptr);
    sqlite3_prepare_v2(db, "DELETE FROM records WHERE id = ?1", -1, &remove, nullptr);
    rt::Record r(rec::CARDS);
    std::vector<int64_t> ids;
    state.ResumeTiming();
    bool open = false;
    Clock::time_point began;
    do {
      if (!open) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        open = true;
        began = Clock::now();
      }
      ids.clear();
      while (sqlite3_step(batch) == SQLITE_ROW) {
        program_bench::loadRow(batch, r);
        ids.push_back(sqlite3_column_int64(batch, rt::schema::kColId));
        ++read;
      }
      sqlite3_reset(batch);
      for (int64_t id : ids) {
        sqlite3_bind_int64(remove, 1, id);
        sqlite3_step(remove);
        sqlite3_reset(remove);
      }
      if (ids.empty() || Clock::now() - began >= std::chrono::milliseconds(20)) {
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        open = false;
      }
    } while (!ids.empty());
    state.PauseTiming();
    sqlite3_finalize(batch);
    sqlite3_finalize(remove);
    sqlite3_close(db);
    state.ResumeTiming();
  }
  readCounter(state, read);
}

// The work happens in the program's thread: wall time is what the user waits.
BENCHMARK(BM_EventRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();
// Each list operation beside its bare side (see program_bench::inTurn).
BENCHMARK(BM_CardListOpen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CardOpen_Sqlite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CardPageDown)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CardLocatorKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CardPage_Sqlite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CardThumbDrag)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CardStyle3)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_CardPages_Sqlite)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_ClearCards)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ClearDeletes_Sqlite)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Each operation over its bare counterpart.
void ratios(program_bench::RatioReporter& r) {
  const std::string event = "BM_EventRoundTrip/real_time";
  r.eventRatio("BM_CardListOpen/real_time", "BM_CardOpen_Sqlite/real_time", event);
  for (const char* op : {"BM_CardPageDown/real_time", "BM_CardLocatorKeystroke/real_time", "BM_CardThumbDrag/real_time"})
    r.eventRatio(op, "BM_CardPage_Sqlite/real_time", event);
  r.ratio("BM_CardStyle3/iterations:2/real_time", "BM_CardPages_Sqlite/iterations:2/real_time");
  r.ratio("BM_ClearCards/iterations:1/real_time", "BM_ClearDeletes_Sqlite/iterations:1/real_time",
          "clearing 100,000 cards on the real clock, over bare deletes committed every 20 ms");
}

}  // namespace

int main(int argc, char** argv) {
  return program_bench::run(argc, argv, {.qt = true, .before = cards::registerProcedures, .ratios = ratios});
}
