// Record tags: lists let the user mark records, and the reports and exports they start
// handle only the marked ones. Tags live in the tag file, one row per tagged record under
// a tag table number, so that each list keeps its own and they outlast the list.
// Table 0 means "no table" and makes every operation do nothing; so does pointer 0.
//
// Each routine opens the tag file through this thread's use counter for its own duration;
// a walk with FirstTag/NextTag holds it open until NextTag returns 0.
//
// A tag whose record was deleted from its data file stays until its table is cleared.
// Record pointers are never reused, so such a tag points at nothing: every consumer reads
// the tagged record by pointer and skips the tag when that read fails.
// FirstTaggedRecord/NextTaggedRecord do exactly that.
//
// A write of the tag file that fails (a read-only folder, a full disk) is told to the user,
// who goes on without that tag; the routine that writes returns false. So is a commit of a
// batch of tag writes that fails (CommitTags).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>
#include <string_view>

#include "runtime/file/data_file.h"
#include "shell/warnings.h"

namespace shell {

// The count of one table's tags, cached per program thread; table 0: nothing cached.
struct TagCount {
  int16_t table = 0;
  int32_t count = 0;
};
TagCount cachedTagCount();

// Tags the record, or replaces the value of its tag; the value (its first 10 characters)
// decides the order in which FirstTag and NextTag hand tags out.
// False when the tag file could not be written (the user has been told).
bool SetTag_(int16_t table, int32_t pointer, std::string_view value);
// Removes the record's tag when it has one; false as SetTag_.
bool ClrTag_(int16_t table, int32_t pointer);
bool IsTagged(int16_t table, int32_t pointer);

// The pointer of the table's first tag in order of the values (equal values in the order
// they were tagged), or 0 when the table has none.
int32_t FirstTag(int16_t table);
// The pointer of the next tag, or 0 after the last. A walk continues after the last tag
// it handed out, even when other tag operations ran in between; without a walk, 0.
int32_t NextTag(int16_t table);

// The number of the table's tags: from the cache when it holds the table, else counted,
// behind a "Counting Tags" progress window when the table holds more than 100.
int32_t CountTags(int16_t table);

// Removes every tag of the table. When the tag file holds this table's tags only, it is
// emptied under its lock at once; otherwise the tags go one by one, behind a "Clearing
// Tags" progress window once 50 are gone, whose Cancel button keeps the rest. Afterwards
// the cache holds the table with a count of 0 unless the clearing was cancelled, when the
// cache is emptied so that the next count counts what is left.
void ClearTagsWindow(int16_t table);

// Lists and reports of tagged records read only those while they are few: a page then
// costs what the tags hold, not what the file holds. Beyond this many tags a scan of the
// file's key order that tests each record's tag reads fewer records per page.
constexpr int32_t kFewTags = 4096;
// The pointers of the table's tags in ascending order, read from the tag file, when it
// holds at most kFewTags of them (the cached count tells at once when it holds more); nullptr when it
// holds more, or for table 0. What was read is kept for this thread and served again
// while the tag file is unchanged (this thread's own tagging is added to it).
std::shared_ptr<const std::vector<int32_t>> FewTaggedPointers(int16_t table);
// Every one of the table's tags, however many, in ascending order (nullptr for table 0),
// for a list that shows the tagged records only; kept and served again likewise.
std::shared_ptr<const std::vector<int32_t>> AllTaggedPointers(int16_t table);

// Which of the records at `pointers` the table has tagged: one read of the tag file for
// all of them, as a list asks for its page.
std::vector<bool> TaggedAmong(int16_t table, const std::vector<int32_t>& pointers);

// Tag walks for consumers: read each tagged record of the table into `file`'s buffer,
// skipping tags whose record no longer exists. The record's pointer, or 0 at the end.
int32_t FirstTaggedRecord(int16_t table, rt::DataFile& file);
int32_t NextTaggedRecord(int16_t table, rt::DataFile& file);

// What the user is told when a tag cannot be written, with the error that refused it.
std::string TagsRefusedText(const ErrorDescription& error);

// Loops that tag many records write them in batches, each in one transaction of the tag
// file (its stream()); a commit that fails (a full disk) leaves none of the batch's tags.
// CommitTags commits the batch open; false when the commit is refused, which is said
// as TagCommitRefused says it. The loop then stops: the user hears of it once, and the
// tags of the batches before stay.
bool CommitTags();
// After a commit of the tag file that failed with `error`: the user is told, and the
// cached count, which counted the tags that were not written, is forgotten. False.
bool TagCommitRefused(const ErrorDescription& error);

}  // namespace shell
