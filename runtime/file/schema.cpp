/*
 * Turns a layout into its SQLite tables and indexes, and judges whether an existing database still
 * matches it. The signature and the index statements are built as text, kept in the database at
 * creation and compared as text at verification, so both sides must come from the same functions.
 * Verification settles the layout first, then the key format, the index definitions and a few
 * stored keys; the rebuild derives all of the key side again from the record images. Nothing here
 * begins or commits a transaction, so work made of several writes relies on the caller's to undo a
 * half-done job.
 */
#include "runtime/file/schema.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "runtime/file/key_codec.h"
#include "runtime/value/gcc_restrict.h"

namespace rt::schema {

namespace {

// Taken from each end of an index, so at most 8 reads per key; an index of 4 entries or fewer has
// them all read twice.
constexpr int kSampleRows = 4;

// The blob is bound without a copy: the key must stay alive and unmoved until the statement has
// stepped. An absent key becomes NULL, which keeps the row out of an optional key's index.
void bindKey(sql::Stmt& s, int i, const std::optional<std::string>& key) {
  if (key) s.bindBlob(i, *key);
  else s.bindNull(i);
}

// Reads one text value of the metadata table.
int metaValue(sql::Db& db, const char* name, std::optional<std::string>& out) {
  // A missing name is no error: the result is SQLITE_OK with `out` left empty, and the caller
  // decides what the absence means.
  int rc;
  sql::Stmt s = db.prepare("SELECT value FROM meta WHERE name = ?1", &rc);
  if (!s) return rc;
  s.bindText(1, name);
  rc = s.step();
  if (rc == SQLITE_ROW) out = std::string(s.columnBlob(0));
  return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The stored keys of the first and last rows in key k's index agree with their records.
int sampleIndex(sql::Db& db, const Layout& layout, size_t k, bool* sound) {
  const Key& key = *layout.keys[k];
  const std::string col = keyColumn(k);
  for (const char* dir : {"", " DESC"}) {
    int rc;
    // INDEXED BY makes the prepare fail rather than fall back on another way to the rows. The IS
    // NOT NULL term repeats the condition of an optional key's index, without which SQLite could
    // not use that partial index.
    sql::Stmt s = db.prepare("SELECT rec, " + col + " FROM records INDEXED BY " + indexName(k) +
                                 " WHERE " + col + " IS NOT NULL ORDER BY " + col + dir + ", id" +
                                 dir + " LIMIT " + std::to_string(kSampleRows),
                             &rc);
    if (!s) return rc;
    while ((rc = s.step()) == SQLITE_ROW) {
      std::string_view image = s.columnBlob(0);
      // The size is compared before the key is computed, since that reads the image as a whole
      // record buffer.
      if (image.size() != layout.recordSize) {
        *sound = false;
        return SQLITE_OK;
      }
      auto expected = keys::stored(key, reinterpret_cast<const unsigned char*>(image.data()));
      // The index gave this row a key, so a record that yields none disagrees as much as one that
      // yields other bytes.
      if (!expected || *expected != s.columnBlob(1)) {
        *sound = false;
        return SQLITE_OK;
      }
    }
    if (rc != SQLITE_DONE) return rc;
  }
  return SQLITE_OK;
}

int64_t pragmaValue(sql::Db& db, const char* pragma, int* rc) {
  sql::Stmt s = db.prepare(std::string("PRAGMA ") + pragma, rc);
  if (!s) return 0;
  *rc = s.step();
  if (*rc != SQLITE_ROW) return 0;
  *rc = SQLITE_OK;
  return s.columnInt(0);
}

bool listsNoTable(sql::Db& db) {
  sql::Stmt s = db.prepare("SELECT count(*) FROM sqlite_schema");
  return s && s.step() == SQLITE_ROW && s.columnInt(0) == 0;
}

// Takes every free page into zero-filled values and frees them again: SQLite hands out
// free pages before it grows the file, and secure_delete zeroes the pages it frees.
ZR_GCC12_RESTRICT_QUIET_BEGIN
int zeroFreePages(sql::Db& db) {
  int rc = SQLITE_OK;
  const int64_t freePages = pragmaValue(db, "freelist_count", &rc);
  const int64_t pageSize = rc == SQLITE_OK ? pragmaValue(db, "page_size", &rc) : 0;
  if (rc != SQLITE_OK || freePages == 0) return rc;
  // Each value stays well below SQLite's default limit of 1,000,000,000 bytes. With 100,000 free
  // pages of 4096 bytes, 409,600,000 bytes are left to fill: six parts of 67,108,864 and a seventh
  // of 6,946,816.
  constexpr int64_t kChunk = int64_t{64} << 20;
  int64_t left = freePages * pageSize;
  for (int part = 0; left > 0 && rc == SQLITE_OK; ++part, left -= kChunk)
    rc = db.exec("INSERT INTO meta VALUES('zeroed " + std::to_string(part) + "', zeroblob(" +
                 std::to_string(std::min(left, kChunk)) + "))");
  return rc == SQLITE_OK ? db.exec("DELETE FROM meta WHERE name LIKE 'zeroed %'") : rc;
}
ZR_GCC12_RESTRICT_QUIET_END

}  // namespace

ZR_GCC12_RESTRICT_QUIET_BEGIN
std::string keyColumn(size_t k) { return "k" + std::to_string(k); }
std::string memoColumn(size_t m) { return "m" + std::to_string(m); }
std::string blobColumn(size_t b) { return "b" + std::to_string(b); }
ZR_GCC12_RESTRICT_QUIET_END
std::string indexName(size_t k) { return "key" + std::to_string(k); }

ZR_GCC12_RESTRICT_QUIET_BEGIN
std::string signature(const Layout& layout) {
  // A unique key ByName on ascending Name in a layout of 100 bytes adds ";K:ByName,U,+Name" after
  // "size=100" and the fields; an optional one has ",UO". Field types go in as their enum numbers,
  // so renumbering that enum, like reordering fields or keys, makes existing files fail the
  // comparison.
  std::string s = "size=" + std::to_string(layout.recordSize);
  for (const Field* f : layout.fields) {
    s += ";F:" + std::string(f->label) + "," + std::to_string(static_cast<int>(f->type)) + "," +
         std::to_string(f->offset) + "," + std::to_string(f->size) + "," +
         std::to_string(f->digits) + "," + std::to_string(f->places);
  }
  for (const Key* k : layout.keys) {
    s += ";K:" + std::string(k->label) + (k->unique ? ",U" : ",D") + (k->optional ? "O" : "");
    for (const KeyComponent& c : k->parts())
      s += "," + std::string(c.descending ? "-" : "+") + std::string(c.field->label);
  }
  for (const Memo* m : layout.memos)
    s += ";M:" + std::string(m->label) + "," + std::to_string(m->maxLength);
  for (const Blob* b : layout.blobs) s += ";B:" + std::string(b->label);
  return s;
}
ZR_GCC12_RESTRICT_QUIET_END

std::string indexSql(const Layout& layout, size_t k) {
  // For key 2, unique and optional: CREATE UNIQUE INDEX key2 ON records(k2) WHERE k2 IS NOT NULL.
  // Even a changed space here would make verify report existing files as KeysDamaged.
  const Key& key = *layout.keys[k];
  std::string col = keyColumn(k);
  return std::string("CREATE ") + (key.unique ? "UNIQUE " : "") + "INDEX " + indexName(k) +
         " ON records(" + col + ")" + (key.optional ? " WHERE " + col + " IS NOT NULL" : "");
}

// Readers find columns by position: with two memos, m0 and m1 are columns 3 and 4 and the first
// blob is column 5.
std::string rowColumns(const Layout& layout) {
  std::string s = "id, ver, rec";
  for (size_t m = 0; m < layout.memos.size(); ++m) s += ", " + memoColumn(m);
  for (size_t b = 0; b < layout.blobs.size(); ++b) s += ", " + blobColumn(b);
  return s;
}

int createTables(sql::Db& db, const Layout& layout) {
  // AUTOINCREMENT keeps a deleted record's pointer from being given out again, and keeps the
  // highest one in sqlite_sequence, where the salvage looks it up.
  std::string table =
      "CREATE TABLE records(id INTEGER PRIMARY KEY AUTOINCREMENT, ver INTEGER NOT NULL, "
      "rec BLOB NOT NULL";
  for (size_t m = 0; m < layout.memos.size(); ++m) table += ", " + memoColumn(m) + " BLOB";
  for (size_t b = 0; b < layout.blobs.size(); ++b) table += ", " + blobColumn(b) + " BLOB";
  for (size_t k = 0; k < layout.keys.size(); ++k) table += ", " + keyColumn(k) + " BLOB";
  table += ")";
  std::string sqlText = "CREATE TABLE meta(name TEXT PRIMARY KEY, value TEXT NOT NULL);" + table +
                        ";INSERT INTO meta VALUES('layout', " + sql::quote(signature(layout)) +
                        "), ('keys', '" + std::to_string(kKeyFormat) + "'), ('count', '0');";
  for (size_t k = 0; k < layout.keys.size(); ++k) sqlText += indexSql(layout, k) + ";";
  return db.exec(sqlText);
}

bool counted(sql::Db& db) {
  sql::Stmt s = db.prepare("SELECT 1 FROM meta WHERE name = 'count'");
  return s && s.step() == SQLITE_ROW;
}

int startCounting(sql::Db& db) {
  if (counted(db)) return SQLITE_OK;
  // The count row also marks the free pages as zeroed, since a later call returns early on finding
  // it. Both must therefore commit together: a count kept after a failed zeroing would stop it
  // from being tried again.
  const int rc = db.exec("INSERT INTO meta VALUES('count', (SELECT count(*) FROM records))");
  return rc == SQLITE_OK ? zeroFreePages(db) : rc;
}

int countBy(sql::Db& db, int64_t by) {
  // The value is text, which SQLite turns into a number for the sum and back: '41' moved by 1
  // becomes '42', and a delete passes a negative amount. Without a count row the update matches
  // nothing and still ends in SQLITE_DONE.
  sql::Stmt& s = db.cached("UPDATE meta SET value = value + ?1 WHERE name = 'count'");
  if (!s) return db.extendedCode();
  sql::Use use(s);
  s.bindInt(1, by);
  const int rc = s.step();
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

Check verify(sql::Db& db, const Layout& layout, int* rc) {
  *rc = SQLITE_OK;
  std::optional<std::string> sig, keyFormat;
  int r = metaValue(db, "layout", sig);
  if (r != SQLITE_OK) {
    // A database without our tables is not a file of this layout; but one that lists no
    // table at all has lost its list (its first page overwritten by an empty database's),
    // and is read as one whose header is gone.
    if (sql::primary(r) == SQLITE_ERROR) {
      if (!listsNoTable(db)) return Check::NotThisLayout;
      r = SQLITE_NOTADB;
    }
    *rc = r;
    return Check::Failed;
  }
  if (!sig || *sig != signature(layout)) return Check::NotThisLayout;
  if ((r = metaValue(db, "keys", keyFormat)) != SQLITE_OK) {
    *rc = r;
    return Check::Failed;
  }
  if (!keyFormat || *keyFormat != std::to_string(kKeyFormat)) return Check::KeysDamaged;

  std::map<std::string, std::string> found;
  sql::Stmt s = db.prepare(
      "SELECT name, sql FROM sqlite_schema WHERE type = 'index' AND tbl_name = 'records' "
      "AND sql IS NOT NULL",
      &r);
  if (!s) {
    *rc = r;
    return Check::Failed;
  }
  while ((r = s.step()) == SQLITE_ROW)
    found[std::string(s.columnBlob(0))] = std::string(s.columnBlob(1));
  if (r != SQLITE_DONE) {
    *rc = r;
    return Check::Failed;
  }
  // Equal numbers here, and every expected name found below, together rule out a stray index as
  // well as a missing one.
  if (found.size() != layout.keys.size()) return Check::KeysDamaged;
  for (size_t k = 0; k < layout.keys.size(); ++k) {
    auto it = found.find(indexName(k));
    if (it == found.end() || it->second != indexSql(layout, k)) return Check::KeysDamaged;
  }
  for (size_t k = 0; k < layout.keys.size(); ++k) {
    bool sound = true;
    if ((r = sampleIndex(db, layout, k, &sound)) != SQLITE_OK) {
      // This extended code speaks of an index at odds with its table, which a rebuild from the
      // records can mend; other errors may concern the records themselves and are passed on.
      if (r == SQLITE_CORRUPT_INDEX) return Check::KeysDamaged;
      *rc = r;
      return Check::Failed;
    }
    if (!sound) return Check::KeysDamaged;
  }
  return Check::Ok;
}

int quickCheck(sql::Db& db) {
  int rc;
  sql::Stmt s = db.prepare("PRAGMA quick_check(1)", &rc);
  if (!s) return rc;
  if ((rc = s.step()) != SQLITE_ROW) return rc;
  return s.columnBlob(0) == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
}

int rebuildKeys(sql::Db& db, const Layout& layout, int* failedKey) {
  *failedKey = -1;
  int rc;
  std::vector<std::string> names;
  {
    // The names are gathered first and the statement closed with this block, because SQLite
    // refuses to drop an index while a read is still open. Taking names from the database also
    // removes indexes the layout does not know.
    sql::Stmt s = db.prepare(
        "SELECT name FROM sqlite_schema WHERE type = 'index' AND tbl_name = 'records' "
        "AND sql IS NOT NULL",
        &rc);
    if (!s) return rc;
    while ((rc = s.step()) == SQLITE_ROW) names.emplace_back(s.columnBlob(0));
    if (rc != SQLITE_DONE) return rc;
  }
  for (const std::string& n : names)
    if ((rc = db.exec("DROP INDEX \"" + n + "\"")) != SQLITE_OK) return rc;

  // With two keys this reads UPDATE records SET k0 = ?2, k1 = ?3 WHERE id = ?1. The indexes are
  // gone by now, so a new key cannot clash with another row's stale one.
  std::string update = "UPDATE records SET ";
  for (size_t k = 0; k < layout.keys.size(); ++k)
    update += (k ? ", " : "") + keyColumn(k) + " = ?" + std::to_string(k + 2);
  update += " WHERE id = ?1";
  sql::Stmt read = db.prepare("SELECT id, rec FROM records ORDER BY id", &rc);
  if (!read) return rc;
  sql::Stmt write;
  if (!layout.keys.empty() && !(write = db.prepare(update, &rc))) return rc;
  std::vector<unsigned char> image(layout.recordSize);
  while ((rc = read.step()) == SQLITE_ROW) {
    // A layout without keys has nothing to write, yet the rows are still read through, so an
    // unreadable one is reported.
    if (!write) continue;
    std::string_view stored = read.columnBlob(1);
    // A short or long image is keyed as the record buffer would hold it.
    std::fill(image.begin(), image.end(), 0);
    std::copy_n(stored.begin(), std::min(stored.size(), image.size()), image.begin());
    write.bindInt(1, read.columnInt(0));
    std::vector<std::optional<std::string>> keysOfRow;
    // The bindings point into these strings. Growing the vector would move them, and short strings
    // carry their bytes along, leaving earlier bindings dangling before the step.
    keysOfRow.reserve(layout.keys.size());
    for (size_t k = 0; k < layout.keys.size(); ++k) {
      keysOfRow.push_back(keys::stored(*layout.keys[k], image.data()));
      bindKey(write, static_cast<int>(k + 2), keysOfRow.back());
    }
    int w = write.step();
    write.reset();
    if (w != SQLITE_DONE) return w;
  }
  if (rc != SQLITE_DONE) return rc;
  read = sql::Stmt();
  write = sql::Stmt();
  for (size_t k = 0; k < layout.keys.size(); ++k) {
    if ((rc = db.exec(indexSql(layout, k))) != SQLITE_OK) {
      // Only a duplicate names a key; after other errors *failedKey stays -1.
      if (sql::primary(rc) == SQLITE_CONSTRAINT) *failedKey = static_cast<int>(k);
      return rc;
    }
  }
  // Written last, and as a replacement because an older format's row may be there or none at all;
  // verify then accepts the stored keys again.
  return db.exec("INSERT OR REPLACE INTO meta VALUES('keys', '" + std::to_string(kKeyFormat) +
                 "')");
}

}  // namespace rt::schema
