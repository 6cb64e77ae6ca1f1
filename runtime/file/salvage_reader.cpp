#include "runtime/file/salvage_reader.h"

#include <algorithm>
#include <deque>
#include <limits>

#include "runtime/file/damage.h"
#include "runtime/file/schema.h"

namespace rt::files {

namespace {

// How far back a pass that met damage looks for the row right before it.
constexpr size_t kRecent = 4096;

}  // namespace

int SalvageReader::hand(SalvageRow& row, const Take& take) {
  met_.insert(row.id);
  if (!handed_.insert(row.id).second) return SQLITE_OK;
  return take(row);
}

int SalvageReader::scan(const Take& take) {
  const std::string sqlText =
      "SELECT " + schema::rowColumns(layout_) + " FROM records WHERE id > ?1 ORDER BY id";
  int64_t start = 0;  // each pass begins strictly past the point where the one before began
  for (;;) {
    int64_t highest = 0;         // the highest pointer this pass read
    std::deque<int64_t> recent;  // the last pointers it read, in the order read
    int rc;
    {
      sql::Stmt& s = db_.cached(sqlText);
      if (!s) return db_.extendedCode();
      sql::Use use(s);
      s.bindInt(1, start);
      while ((rc = s.step()) == SQLITE_ROW) {
        SalvageRow row = rowOf(s);
        highest = std::max(highest, row.id);
        recent.push_back(row.id);
        if (recent.size() > kRecent) recent.pop_front();
        if ((rc = hand(row, take)) != SQLITE_OK) return rc;
      }
    }
    if (rc == SQLITE_DONE) return SQLITE_OK;
    if (!damage::isDamage(rc)) return rc;
    int64_t next = 0;
    rc = firstReachableAfter(resumePoint(start, highest, recent), &next);
    if (rc == SQLITE_DONE) return SQLITE_OK;
    if (rc != SQLITE_ROW) return rc;
    // The next row may still be found; its own values may be what could not be read.
    met_.insert(next);
    if (std::optional<SalvageRow> row = readOne(next); row && (rc = hand(*row, take)) != SQLITE_OK) return rc;
    start = next;
  }
}

// Where a pass that met damage goes on: past the row read last that a look leads straight
// into the damage, or back (a page out of its place right before it). The row read last
// itself may lie far behind, on such a page, and following it would lead round to the
// same damage; the highest row read may lie far ahead, past pages still to be read. When
// no recent row qualifies, the pass goes on past every row it read.
int64_t SalvageReader::resumePoint(int64_t start, int64_t highest, const std::deque<int64_t>& recent) {
  for (auto it = recent.rbegin(); it != recent.rend(); ++it) {
    if (*it < start) continue;
    int64_t id = 0;
    const int rc = nextId(*it, &id);
    if (damage::isDamage(rc) || (rc == SQLITE_ROW && id <= *it)) return *it;
  }
  return std::max(start, highest);
}

// The first row past `after` that the table still leads to. When the pages right after it
// cannot be read, the look goes further and further ahead, then back to the nearest point
// past the damage, so that the pages just beyond it are read too. A row at or before
// `after` is taken for none: it is what a damaged tree hands back, and it would lead round.
int SalvageReader::firstReachableAfter(int64_t after, int64_t* id) {
  int rc = nextId(after, id);
  if ((rc == SQLITE_ROW && *id > after) || rc == SQLITE_DONE) return rc;
  if (rc != SQLITE_ROW && !damage::isDamage(rc)) return rc;
  constexpr int64_t kLast = std::numeric_limits<int64_t>::max();
  int64_t blocked = after, clear = after;  // looks from `blocked` meet the damage, from `clear` a row
  for (int64_t step = 1; clear == after && after <= kLast - step;
       step = step > kLast / 2 ? kLast : step * 2) {
    rc = nextId(after + step, id);
    if (rc == SQLITE_ROW && *id > after) clear = after + step;
    else if (rc == SQLITE_DONE || step == kLast) return SQLITE_DONE;
    else if (rc != SQLITE_ROW && !damage::isDamage(rc)) return rc;
    else blocked = after + step;
  }
  if (clear == after) return SQLITE_DONE;
  while (clear - blocked > 1) {
    const int64_t mid = blocked + (clear - blocked) / 2;
    int64_t found = 0;
    rc = nextId(mid, &found);
    if (rc == SQLITE_ROW && found > after) {
      clear = mid;
      *id = found;
    } else if (rc == SQLITE_ROW || rc == SQLITE_DONE || damage::isDamage(rc)) {
      blocked = mid;
    } else {
      return rc;
    }
  }
  return SQLITE_ROW;
}

int SalvageReader::readKeyed(const Take& take) {
  std::vector<int64_t> ids;
  for (size_t k = 0; k < layout_.keys.size(); ++k) {
    const std::string col = schema::keyColumn(k);
    const std::string where = layout_.keys[k]->optional ? " WHERE " + col + " IS NOT NULL" : "";
    // From both ends, so that a damaged page in the middle of an index costs only itself.
    for (const char* dir : {"", " DESC"}) {
      sql::Stmt s = db_.prepare("SELECT id FROM records INDEXED BY " + schema::indexName(k) + where +
                                " ORDER BY " + col + dir);
      if (!s) break;
      while (s.step() == SQLITE_ROW) ids.push_back(s.columnInt(0));
    }
  }
  for (int64_t id : ids) {
    if (!met_.insert(id).second) continue;
    std::optional<SalvageRow> row = readOne(id);
    if (int rc = row ? hand(*row, take) : SQLITE_OK; rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

int SalvageReader::probeTheRest(const Take& take) {
  std::vector<int64_t> known(met_.begin(), met_.end());
  std::sort(known.begin(), known.end());
  const int64_t high = std::max(highestPointer(), known.empty() ? 0 : known.back());
  int64_t from = 1;
  for (int64_t id : known) {
    if (from < id)
      if (int rc = probeRange(from, id - 1, take); rc != SQLITE_OK) return rc;
    from = id + 1;
  }
  return from <= high ? probeRange(from, high, take) : SQLITE_OK;
}

// A stretch of pointers reads whole (its rows are handed on, the rest was deleted) or, where
// it meets damage, is halved until each pointer that cannot be read stands alone.
int SalvageReader::probeRange(int64_t lo, int64_t hi, const Take& take) {
  std::vector<SalvageRow> found;
  int rc;
  {
    sql::Stmt& s = db_.cached("SELECT " + schema::rowColumns(layout_) +
                              " FROM records WHERE id BETWEEN ?1 AND ?2 ORDER BY id");
    if (!s) return db_.extendedCode();
    sql::Use use(s);
    s.bindInt(1, lo);
    s.bindInt(2, hi);
    while ((rc = s.step()) == SQLITE_ROW) found.push_back(rowOf(s));
  }
  if (rc == SQLITE_DONE) {
    // A damaged tree may hand out rows outside the stretch too: they are rows all the same.
    for (SalvageRow& row : found)
      if ((rc = hand(row, take)) != SQLITE_OK) return rc;
    return SQLITE_OK;
  }
  if (!damage::isDamage(rc)) return rc;
  if (lo == hi) {
    // Its memo or picture may be what cannot be read; else it was lost with its page.
    met_.insert(lo);
    std::optional<SalvageRow> row = readOne(lo);
    return row ? hand(*row, take) : SQLITE_OK;
  }
  const int64_t mid = lo + (hi - lo) / 2;
  if ((rc = probeRange(lo, mid, take)) != SQLITE_OK) return rc;
  return probeRange(mid + 1, hi, take);
}

std::optional<SalvageRow> SalvageReader::readOne(int64_t id) {
  SalvageRow row;
  row.id = id;
  {
    sql::Stmt& s = db_.cached("SELECT ver, rec FROM records WHERE id = ?1");
    if (!s) return std::nullopt;
    sql::Use use(s);
    s.bindInt(1, id);
    if (s.step() != SQLITE_ROW) return std::nullopt;
    row.ver = s.columnInt(0);
    row.image = std::string(s.columnBlob(1));
  }
  std::vector<std::string> columns;
  for (size_t m = 0; m < layout_.memos.size(); ++m) columns.push_back(schema::memoColumn(m));
  for (size_t b = 0; b < layout_.blobs.size(); ++b) columns.push_back(schema::blobColumn(b));
  for (const std::string& c : columns) {
    row.extras.emplace_back();
    sql::Stmt& s = db_.cached("SELECT " + c + " FROM records WHERE id = ?1");
    if (!s) return std::nullopt;
    sql::Use use(s);
    s.bindInt(1, id);
    if (s.step() == SQLITE_ROW) row.extras.back() = std::string(s.columnBlob(0));
    else row.partly = true;
  }
  return row;
}

int64_t SalvageReader::highestPointer() {
  sql::Stmt s = db_.prepare("SELECT seq FROM sqlite_sequence WHERE name = 'records'");
  return s && s.step() == SQLITE_ROW ? s.columnInt(0) : 0;
}

int SalvageReader::nextId(int64_t after, int64_t* id) {
  sql::Stmt& s = db_.cached("SELECT id FROM records WHERE id > ?1 ORDER BY id LIMIT 1");
  if (!s) return db_.extendedCode();
  sql::Use use(s);
  s.bindInt(1, after);
  const int rc = s.step();
  if (rc == SQLITE_ROW) *id = s.columnInt(0);
  return rc;
}

SalvageRow SalvageReader::rowOf(const sql::Stmt& s) const {
  SalvageRow row;
  row.id = s.columnInt(schema::kColId);
  row.ver = s.columnInt(schema::kColVer);
  row.image = std::string(s.columnBlob(schema::kColRec));
  const int extras = static_cast<int>(layout_.memos.size() + layout_.blobs.size());
  for (int c = 0; c < extras; ++c) row.extras.emplace_back(s.columnBlob(schema::kColMemos + c));
  return row;
}

}  // namespace rt::files
