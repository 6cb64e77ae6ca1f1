// Writing keyed files: add, put (with change detection), delete, locks, stream mode,
// emptying, counts and driver commands.
#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <optional>
#include <vector>

#include "runtime/file/data_file_impl.h"
#include "runtime/file/file_error.h"
#include "runtime/file/journal_copies.h"
#include "runtime/file/key_codec.h"
#include "runtime/file/schema.h"

namespace rt {

namespace {

using StoredKeys = std::vector<std::optional<std::string>>;

StoredKeys storedKeysOf(const Record& rec) {
  StoredKeys out;
  for (const Key* k : rec.layout().keys) out.push_back(keys::stored(*k, rec.bytes()));
  return out;
}

// Binds a record's image, memos and blobs from parameter `first` on; returns the next
// free parameter.
int bindRow(sql::Stmt& s, const Record& rec, int first) {
  int i = first;
  s.bindBlob(i++, std::string_view(reinterpret_cast<const char*>(rec.bytes()), rec.size()));
  for (const std::string& m : rec.memos()) s.bindBlob(i++, m);
  for (const std::string& b : rec.blobs()) s.bindBlob(i++, b);
  return i;
}

void bindKey(sql::Stmt& s, int i, const std::optional<std::string>& key) {
  if (key) s.bindBlob(i, *key);
  else s.bindNull(i);
}

// The values of one record as bound to a write: image, memos, blobs, stored keys.
struct RowValues {
  StoredKeys storedKeys;

  // Binds from parameter `first` on; returns the next free parameter.
  int bind(sql::Stmt& s, const Record& rec, int first) {
    int i = bindRow(s, rec, first);
    storedKeys = storedKeysOf(rec);
    for (const auto& k : storedKeys) bindKey(s, i++, k);
    return i;
  }
};

std::vector<std::string> rowColumnNames(const Layout& l) {
  std::vector<std::string> c{"rec"};
  for (size_t m = 0; m < l.memos.size(); ++m) c.push_back(schema::memoColumn(m));
  for (size_t b = 0; b < l.blobs.size(); ++b) c.push_back(schema::blobColumn(b));
  for (size_t k = 0; k < l.keys.size(); ++k) c.push_back(schema::keyColumn(k));
  return c;
}

std::string insertSql(const Layout& l) {
  std::string cols = "ver", vals = "1";
  int i = 1;
  for (const std::string& c : rowColumnNames(l)) {
    cols += ", " + c;
    vals += ", ?" + std::to_string(i++);
  }
  return "INSERT INTO records(" + cols + ") VALUES(" + vals + ")";
}

// Parameters 1..n are the row's values, n+1 the pointer, n+2 the version read.
std::string updateSql(const Layout& l, bool watched) {
  std::string s = "UPDATE records SET ver = ver + 1";
  int i = 1;
  for (const std::string& c : rowColumnNames(l)) s += ", " + c + " = ?" + std::to_string(i++);
  s += " WHERE id = ?" + std::to_string(i);
  if (watched) s += " AND ver = ?" + std::to_string(i + 1);
  return s;
}

// The key columns of `changed` only, the record's own values always. Parameters 1..n are
// the values, n+1 the pointer, n+2 the version the stored keys were read at.
std::string narrowUpdateSql(const Layout& l, uint64_t changed) {
  std::string s = "UPDATE records SET ver = ver + 1, rec = ?1";
  int i = 2;
  for (size_t m = 0; m < l.memos.size(); ++m) s += ", " + schema::memoColumn(m) + " = ?" + std::to_string(i++);
  for (size_t b = 0; b < l.blobs.size(); ++b) s += ", " + schema::blobColumn(b) + " = ?" + std::to_string(i++);
  for (size_t k = 0; k < l.keys.size(); ++k)
    if (changed >> k & 1) s += ", " + schema::keyColumn(k) + " = ?" + std::to_string(i++);
  return s + " WHERE id = ?" + std::to_string(i) + " AND ver = ?" + std::to_string(i + 1);
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) !=
        std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

}  // namespace

// A write refused by a unique index: 40, naming the key ("UNIQUE constraint failed:
// records.k3" names its column).
static bool failWrite(DataFile& f, DataFile::Impl& d, int rc) {
  if (rc != SQLITE_CONSTRAINT_UNIQUE) return d.fail(rc);
  std::string msg = d.db.message();
  size_t at = msg.find("records.k");
  size_t k = 0;
  const Layout& l = f.layout();
  if (at != std::string::npos) {
    const char* p = msg.data() + at + 9;
    auto [end, ec] = std::from_chars(p, msg.data() + msg.size(), k);
    if (ec != std::errc{} || k >= l.keys.size()) at = std::string::npos;
  }
  if (at == std::string::npos) {
    for (k = 0; k < l.keys.size(); ++k)
      if (l.keys[k]->unique && f.wouldDuplicate(*l.keys[k])) break;
    if (k == l.keys.size()) return d.fail(rc);
  }
  setDuplicateKeyError(l.keys[k]->label);
  return false;
}

bool DataFile::add() {
  Impl& d = *impl_;
  if (!isOpen()) return d.fail(SQLITE_MISUSE);
  if (d.refuseWrite()) return false;
  if (d.insertText.empty()) d.insertText = insertSql(layout());
  sql::Stmt& s = d.db.cached(d.insertText);
  if (!s) return d.fail(d.db.extendedCode());
  bool alone = false;
  if (!d.beginAlone(&alone)) return false;
  int rc;
  {
    sql::Use use(s);
    RowValues v;
    v.bind(s, rec, 1);
    rc = d.runWrite(s);
  }
  const int64_t added = d.db.lastRowId();
  if (rc == SQLITE_OK) rc = schema::countBy(d.db, 1);
  if (rc != SQLITE_OK) return d.endAlone(alone, failWrite(*this, d, rc));
  if (!d.endAlone(alone, true)) return false;
  d.keysWritten.fetch_add(static_cast<int64_t>(layout().keys.size()), std::memory_order_relaxed);
  d.current = added;
  d.watchedId = 0;
  d.watchNext = false;
  clearError();
  return true;
}

// Rewrites the current record and only those keys whose stored values differ from the
// buffer's: every other key's index entry stays as it is, where rewriting it would cost
// as much as the record itself. The stored keys are read first and the rewrite holds
// only while the record's version is still the one read, so what every station sees is
// the same as after a rewrite of every key. False when the full rewrite must decide (the
// record changed or went meanwhile, or was never there); otherwise `rc` is the write's.
bool DataFile::Impl::putChangedKeys(const Record& rec, bool watched, int& rc) {
  if (layout.keys.size() > 64) return false;
  if (storedKeysText.empty()) {
    storedKeysText = "SELECT ver";
    for (size_t k = 0; k < layout.keys.size(); ++k) storedKeysText += ", " + schema::keyColumn(k);
    storedKeysText += " FROM records WHERE id = ?1";
  }
  sql::Stmt& q = db.cached(storedKeysText);
  if (!q) return false;
  const StoredKeys wanted = storedKeysOf(rec);
  uint64_t changed = 0;
  int64_t version = 0;
  {
    sql::Use use(q);
    q.bindInt(1, current);
    if (q.step() != SQLITE_ROW) return false;
    version = q.columnInt(0);
    if (watched && version != watchedVer) return false;
    for (size_t k = 0; k < wanted.size(); ++k) {
      const int col = static_cast<int>(k) + 1;
      const bool same = wanted[k] ? !q.isNull(col) && q.columnBlob(col) == *wanted[k] : q.isNull(col);
      if (!same) changed |= uint64_t{1} << k;
    }
  }
  std::string& text = narrowTexts[changed];
  if (text.empty()) text = narrowUpdateSql(layout, changed);
  sql::Stmt& s = db.cached(text);
  if (!s) return false;
  sql::Use use(s);
  int i = bindRow(s, rec, 1);
  for (size_t k = 0; k < wanted.size(); ++k)
    if (changed >> k & 1) bindKey(s, i++, wanted[k]);
  s.bindInt(i, current);
  s.bindInt(i + 1, version);
  rc = runWrite(s);
  if (rc == SQLITE_OK && db.changes() == 0) return false;
  if (rc == SQLITE_OK) keysWritten.fetch_add(std::popcount(changed), std::memory_order_relaxed);
  return true;
}

bool DataFile::put() {
  Impl& d = *impl_;
  if (!isOpen() || d.current == 0) {
    setError(kRecordNotAvailable);
    return false;
  }
  if (d.refuseWrite()) return false;
  const bool watched = d.watchedId == d.current;
  if (int rc; d.putChangedKeys(rec, watched, rc)) {
    if (rc != SQLITE_OK) return failWrite(*this, d, rc);
    if (watched) ++d.watchedVer;
    clearError();
    return true;
  }
  std::string& text = d.updateTexts[watched ? 1 : 0];
  if (text.empty()) text = updateSql(layout(), watched);
  sql::Stmt& s = d.db.cached(text);
  if (!s) return d.fail(d.db.extendedCode());
  int rc;
  int64_t changed;
  {
    sql::Use use(s);
    RowValues v;
    int i = v.bind(s, rec, 1);
    s.bindInt(i, d.current);
    if (watched) s.bindInt(i + 1, d.watchedVer);
    rc = d.runWrite(s);
    changed = d.db.changes();
  }
  if (rc != SQLITE_OK) return failWrite(*this, d, rc);
  d.keysWritten.fetch_add(static_cast<int64_t>(changed) * static_cast<int64_t>(layout().keys.size()),
                          std::memory_order_relaxed);
  if (changed == 0) {
    // Either someone wrote the record since it was read, or someone deleted it.
    bool exists = false;
    if (watched) {
      sql::Stmt& q = d.db.cached("SELECT 1 FROM records WHERE id = ?1");
      if (!q) return d.fail(d.db.extendedCode());
      sql::Use use(q);
      q.bindInt(1, d.current);
      int r = q.step();
      if (r != SQLITE_ROW && r != SQLITE_DONE) return d.fail(r);
      exists = r == SQLITE_ROW;
    }
    setError(exists ? kRecordChangedByAnotherStation : kRecordNotAvailable);
    return false;
  }
  // This station's own write does not count as another's change.
  if (watched) ++d.watchedVer;
  clearError();
  return true;
}

bool DataFile::erase() {
  Impl& d = *impl_;
  if (!isOpen() || d.current == 0) {
    setError(kRecordNotAvailable);
    return false;
  }
  if (d.refuseWrite()) return false;
  sql::Stmt& s = d.db.cached("DELETE FROM records WHERE id = ?1");
  if (!s) return d.fail(d.db.extendedCode());
  bool alone = false;
  if (!d.beginAlone(&alone)) return false;
  int rc;
  int64_t changed;
  {
    sql::Use use(s);
    s.bindInt(1, d.current);
    rc = d.runWrite(s);
    changed = d.db.changes();
  }
  if (rc == SQLITE_OK && changed != 0) rc = schema::countBy(d.db, -1);
  if (rc != SQLITE_OK) return d.endAlone(alone, d.fail(rc));
  if (!d.endAlone(alone, true)) return false;
  if (changed == 0) {
    setError(kRecordNotAvailable);
    return false;
  }
  d.current = 0;
  d.watchedId = 0;
  clearError();
  return true;
}

void DataFile::watch() {
  // A watched read must see the record as stored now, not as read ahead.
  impl_->watchNext = true;
  ++impl_->epoch;
}

bool DataFile::wouldDuplicate(const Key& key) {
  Impl& d = *impl_;
  int k = keyNumber(key);
  auto value = keys::stored(key, rec.bytes());
  if (!isOpen() || k < 0 || !value) return false;
  sql::Stmt& s = d.db.cached("SELECT 1 FROM records WHERE " +
                             schema::keyColumn(static_cast<size_t>(k)) +
                             " = ?1 AND id <> ?2 LIMIT 1");
  if (!s) return false;
  sql::Use use(s);
  s.bindBlob(1, *value);
  s.bindInt(2, d.current);
  return s.step() == SQLITE_ROW;
}

bool DataFile::lock(int waitSeconds) {
  Impl& d = *impl_;
  if (!isOpen()) return d.fail(SQLITE_MISUSE);
  if (!d.hold(Impl::kLocked, "BEGIN EXCLUSIVE", std::max(waitSeconds, 0) * 1000)) return false;
  clearError();
  return true;
}

void DataFile::unlock() {
  if (isOpen() && impl_->release(Impl::kLocked)) clearError();
}

bool DataFile::stream() {
  Impl& d = *impl_;
  if (!isOpen()) return d.fail(SQLITE_MISUSE);
  if (!d.hold(Impl::kStreaming, "BEGIN IMMEDIATE", Impl::kBusyMs)) return false;
  clearError();
  return true;
}

bool DataFile::flush() {
  if (!isOpen()) return impl_->fail(SQLITE_MISUSE);
  if (!impl_->release(Impl::kStreaming)) return false;
  clearError();
  return true;
}

bool DataFile::empty() {
  Impl& d = *impl_;
  if (!isOpen()) return d.fail(SQLITE_MISUSE);
  if (d.refuseWrite()) return false;
  // Under this station's own lock or transaction the delete joins it; otherwise it takes
  // the lock for itself, so no other station sees a half-emptied file.
  const bool own = d.holders == 0;
  if (own && !d.hold(Impl::kLocked, "BEGIN EXCLUSIVE", 1000)) return false;
  ++d.epoch;
  ++d.ownChanges;
  int rc = d.db.exec("DELETE FROM records");
  if (rc == SQLITE_OK) rc = d.db.exec("UPDATE meta SET value = '0' WHERE name = 'count'");
  if (rc != SQLITE_OK) {
    d.fail(rc);
    if (own) d.finish(false);
    return false;
  }
  if (own && !d.release(Impl::kLocked)) return false;
  d.current = 0;
  d.watchedId = 0;
  clearError();
  return true;
}

// Counting walks a whole index (a progress window's total over 100,000 checks: about 300
// pages and 150k instructions), so the count is kept while the file stands as it was: the
// mark is read before the count, and a change between the two only makes the next call
// count again.
int64_t DataFile::records() {
  Impl& d = *impl_;
  if (!isOpen()) {
    d.fail(SQLITE_MISUSE);
    return 0;
  }
  const ChangeMark mark = changeMark();
  if (d.counted >= 0 && mark.others >= 0 && mark == d.countedAt) {
    clearError();
    return d.counted;
  }
  sql::Stmt& s = d.db.cached("SELECT count(*) FROM records");
  if (!s) {
    d.fail(d.db.extendedCode());
    return 0;
  }
  sql::Use use(s);
  int rc = s.step();
  if (rc != SQLITE_ROW) {
    d.fail(rc);
    return 0;
  }
  clearError();
  d.counted = s.columnInt(0);
  d.countedAt = mark;
  return d.counted;
}

int64_t DataFile::bytes() { return records() * layout().recordSize; }

void DataFile::readAhead(size_t rows) {
  Impl& d = *impl_;
  // Rows read ahead are dropped when the mode starts or ends; a new size within it keeps
  // them.
  if ((rows == 0) != (d.quickScan == 0)) ++d.epoch;
  d.quickScan = rows;
}

std::string DataFile::send(std::string_view command) {
  clearError();
  if (startsWithNoCase(command, "QUICKSCAN=")) {
    readAhead(startsWithNoCase(command.substr(10), "on") ? Impl::kQuickScanRows : 0);
    return {};
  }
  if (startsWithNoCase(command, "Recover=")) {
    // A station that died holding the file leaves at most a journal behind, which the
    // next reader rolls back. Waiting for a read is all recovery needs; a live lock is
    // waited for, never broken.
    int seconds = 0;
    std::string_view n = command.substr(8);
    std::from_chars(n.data(), n.data() + n.size(), seconds);
    seconds = std::clamp(seconds, 0, 60);
    sql::Db probe;
    if (probe.open(diskName(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX) != SQLITE_OK)
      return "0";
    probe.setBusyTimeout(seconds * 1000);
    files::copyHotJournal(probe, diskName());
    int rc = probe.exec("SELECT count(*) FROM sqlite_schema");
    return rc == SQLITE_OK ? "1" : "0";
  }
  return {};
}

}  // namespace rt
