// How a layout maps onto its SQLite database: the records table (pointer, change
// counter, fixed image, memos, blobs, one column per key), one index per key, and a
// metadata table holding the layout's signature.
#pragma once

#include <string>
#include <vector>

#include "runtime/file/sqlite_db.h"
#include "runtime/value/layout.h"

namespace rt::schema {

// Bumped whenever the byte form of keys changes: stored keys must then be rebuilt.
inline constexpr int kKeyFormat = 1;

// Column names.
std::string keyColumn(size_t k);   // "k0"
std::string memoColumn(size_t m);  // "m0"
std::string blobColumn(size_t b);  // "b0"
std::string indexName(size_t k);   // "key0"

// The layout's fields, sizes, keys, memos and blobs as one text.
std::string signature(const Layout& layout);

// The statement that creates key k's index, exactly as SQLite keeps it.
std::string indexSql(const Layout& layout, size_t k);

// "id, ver, rec, m0.., b0.." in the order rows are read.
std::string rowColumns(const Layout& layout);
inline constexpr int kColId = 0, kColVer = 1, kColRec = 2, kColMemos = 3;

// Creates tables, metadata and indexes in an empty database (inside a transaction).
// The metadata holds the number of records, which every add and delete moves in its own
// transaction: a repair that cannot reach every record still knows how many the file held.
int createTables(sql::Db& db, const Layout& layout);

// Moves the file's count of its records (inside the add's or delete's transaction); a file
// that keeps no count is left as it is.
int countBy(sql::Db& db, int64_t by);
// Does the file keep its count of records (files made before it did do not)?
bool counted(sql::Db& db);
// Starts the count in a file made before (inside a write transaction). Its free pages may
// still hold records deleted long ago, which a repair that cannot read the list of free
// pages would take for live ones: they are overwritten with zeros once, as every page
// freed from now on is (the connection's secure_delete).
int startCounting(sql::Db& db);

// Outcome of checking an existing database against the layout.
enum class Check { Ok, NotThisLayout, KeysDamaged, Failed };
// Reads metadata and index definitions and samples each index's ends; on Failed the
// SQLite result code is in *rc (SQLITE_NOTADB when the file lists no table at all).
Check verify(sql::Db& db, const Layout& layout, int* rc);

// SQLite's check of the whole file's structure (every page of every tree), without the
// slower comparison of each index entry with its row. SQLITE_OK when sound; SQLITE_CORRUPT
// when it lists faults; or the error that stopped it. It reads every page: on a names file
// of 1,000,000 records (2.4 GB, 19 keys) it took 9 seconds with the file in the system's
// cache and 43 seconds from the disk, so an open runs it only after damage was seen or a
// journal was played back.
int quickCheck(sql::Db& db);

// Drops every index, recomputes every stored key from the records and creates the
// indexes again (inside a transaction). On a duplicate in a unique key, *failedKey is
// that key's number.
int rebuildKeys(sql::Db& db, const Layout& layout, int* failedKey);

}  // namespace rt::schema
