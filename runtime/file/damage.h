// Data files seen damaged. Once SQLite has reported damage on a file (a malformed page,
// a header that is no database's, a page that cannot be read), the file takes no more
// writes for the rest of the run, since writing into a damaged tree can only spread the
// damage; reads go on, so that what is readable can still be listed and exported. A note
// "<file>-damaged" beside the file tells later runs, and other stations at their next
// open, to check the file whole before they use it. A repair clears both.
#pragma once

#include <optional>
#include <string>

namespace rt::damage {

// Is this SQLite result one that means the file itself is damaged?
bool isDamage(int rc);

struct Seen {
  int rc = 0;        // SQLite's result code when damage was seen
  std::string text;  // SQLite's text for it
};

// Marks the file at `path` (as the file layer opened it) damaged.
void mark(const std::string& path, int rc, const std::string& text);
// Damage seen on this file in this run, or noted beside it by any run.
std::optional<Seen> seen(const std::string& path);
// Damage seen on this file in this run only (cheap: for every write).
bool markedInThisRun(const std::string& path);
// The file is sound again.
void clear(const std::string& path);

// "MAIL.KVD is damaged and must be repaired: database disk image is malformed".
std::string damagedText(const std::string& path, const Seen& seen);

}  // namespace rt::damage
