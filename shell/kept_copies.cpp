/*
 * Asks the user whether copies lying beside a data file should go, and removes those chosen.
 * OfferToRemoveKeptCopies() first rules out repeated looks within a run, then compares the copies
 * found with a note of those already offered, and asks only if one is new. Whatever the answer,
 * the note is brought up to date at the end.
 */
#include "shell/kept_copies.h"

#include <filesystem>
#include <set>

#include "runtime/window/program.h"

namespace shell {

namespace {

// Joins names as in a sentence: "a", "a and b", "a, b and c". An empty list gives an empty text.
std::string listed(const std::vector<std::string>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i)
    text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
  return text;
}

// The files this program thread has looked beside already: a look lists the data folder,
// which on a shared drive is not free, and each procedure's open would repeat it. (Another
// thread looks once more; what was offered is in the note by then.)
bool firstLookThisRun(const std::string& diskName) {
  thread_local std::set<std::string> looked;
  std::error_code ec;
  // Makes different spellings of one path count as one file: "X.DAT" and "./X.DAT" give the same
  // entry. If no absolute path can be formed, the name is used as given.
  const std::filesystem::path path = std::filesystem::absolute(diskName, ec);
  return looked.insert(ec ? diskName : path.lexically_normal().string()).second;
}

void removeAndSay(const std::string& diskName, const std::vector<rt::files::KeptCopy>& copies) {
  // Returns the copies that could not be removed; the user hears only of those.
  const std::vector<std::string> failed = rt::files::removeCopies(diskName, copies);
  if (!failed.empty())
    rt::message("These copies could not be removed: " + listed(failed) + ".", "Kept Copies",
                rt::MessageIcon::Exclamation);
}

}  // namespace

std::string KeptCopiesQuestion(const std::string& diskName, const std::vector<rt::files::KeptCopy>& copies,
                               bool severalOfAKind) {
  std::vector<std::string> items;
  for (const rt::files::KeptCopy& c : copies) items.push_back(c.name + " (" + rt::files::sizeText(c.bytes) + ")");
  std::string text = diskName + " opens sound.  Copies of it kept when a journal was played back or a repair was made "
                     "lie beside it: " + listed(items) + ".  Do you want to remove them?";
  if (severalOfAKind)
    text += "  Yes removes them all, No keeps only the newest of each kind, Cancel keeps them all.";
  return text;
}

void OfferToRemoveKeptCopies(const rt::DataFile& file, bool justRepaired) {
  const std::string diskName = file.diskName();
  // Must come before the test for a repair: the call also records the look, so an open after a
  // repair uses up this run's first look and the copies wait for the next start.
  const bool first = firstLookThisRun(diskName);
  if (justRepaired || (!first && file.openFindings().journalCopies.empty())) return;
  const std::vector<rt::files::KeptCopy> copies = rt::files::keptCopies(diskName);
  // One copy not yet offered is enough to ask, and the question then lists all the copies found.
  if (copies.empty() || rt::files::notYetOffered(diskName, copies).empty()) return;
  const std::vector<rt::files::KeptCopy> older = rt::files::olderOfEachKind(copies);
  // Without older copies, No already keeps everything, so Cancel appears only when No would remove
  // some.
  const int buttons = rt::button::Yes | rt::button::No | (older.empty() ? 0 : rt::button::Cancel);
  const int choice = rt::message(KeptCopiesQuestion(diskName, copies, !older.empty()), "Kept Copies",
                                 rt::MessageIcon::Question, buttons, rt::button::No);
  if (choice == rt::button::Yes) removeAndSay(diskName, copies);
  else if (choice == rt::button::No && !older.empty()) removeAndSay(diskName, older);
  // Lists the folder again, so the note holds what is really left, including copies whose removal
  // failed.
  rt::files::noteOffered(diskName, rt::files::keptCopies(diskName));
}

}  // namespace shell
