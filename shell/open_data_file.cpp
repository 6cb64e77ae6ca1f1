#include "shell/open_data_file.h"

#include <cctype>
#include <cstring>
#include <filesystem>

#include "runtime/file/file_error.h"
#include "runtime/value/picture.h"
#include "runtime/window/program.h"
#include "shell/file_use.h"
#include "shell/kept_copies.h"
#include "shell/warnings.h"

namespace shell {

namespace {

std::string fileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::string count(int64_t n) {
  std::string text = rt::formatNumber(rt::Picture::parse("@n15"), rt::Decimal(n));
  return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

// What the open found besides its error, said after the warning: what stands where the
// file's journal belongs, the damage that makes the file ask for a repair, and what became
// of a journal left beside it: played back after copies were kept (or without them, and
// why), or not played back at all.
std::string findingsNote(const rt::DataFile& file) {
  const rt::OpenFindings& found = file.openFindings();
  std::string note;
  auto add = [&](const std::string& sentence) { note += (note.empty() ? "" : "  ") + sentence; };
  if (!found.journalInTheWay.empty()) {
    const std::filesystem::path journal = std::filesystem::absolute(file.diskName() + "-journal").lexically_normal();
    std::string what = found.journalInTheWay;
    what[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(what[0])));
    add(what + ", " + journal.filename().string() + " in " + journal.parent_path().string() +
        ", stands where the journal of " + file.diskName() + " belongs: the file cannot be used while it is there.  " +
        file.diskName() + " itself was not changed; move or rename " + journal.filename().string() +
        " and start again.");
  }
  if (!found.damage.empty())
    add("The file is damaged (" + found.damage + "); the repair keeps every record that can still be read.");
  std::string copies;
  for (const std::string& c : found.journalCopies) copies += (copies.empty() ? "" : " and ") + fileNameOf(c);
  if (found.journalNotPlayedBack) {
    add("A journal left beside " + file.diskName() + " was not played back: nothing in the file was changed.");
    if (!copies.empty()) add("Copies were kept as " + copies + ".");
  } else if (!copies.empty()) {
    add("Before a journal left beside " + file.diskName() + " was played back, copies were kept as " + copies + ".");
  } else if (found.journalCopiesRefused != 0) {
    add("A journal left beside " + file.diskName() + " was played back without copies: " +
        std::strerror(found.journalCopiesRefused) + " (" + std::to_string(found.journalCopiesRefused) + ").");
  }
  if (found.journalNotRemoved)
    add("The journal could not be removed afterwards: " + file.diskName() + " cannot be opened until " +
        file.diskName() + "-journal can be removed.");
  return note;
}

// After a repair that had to save the records into a fresh file: what it kept and lost.
void reportRepair(const rt::DataFile& file) {
  const rt::RepairReport& r = file.lastRepair();
  if (!r.salvaged) return;
  std::string text = file.name() + " has been repaired: " + count(r.kept) + " records were kept";
  if (r.countLost && r.unreadable == 0)
    text += "; how many records the file held could not be read.";
  else if (r.countLost)
    text += " and at least " + count(r.unreadable) + " could not be read.";
  else
    text += r.unreadable == 0 ? "; no record was lost." : " and " + count(r.unreadable) + " could not be read.";
  if (r.partlyRead != 0)
    text += "  " + count(r.partlyRead) + " of the kept records lost a note or picture that could not be read.";
  text += "  The damaged file is kept as " + fileNameOf(r.damagedCopy) + ".";
  const bool lost = r.unreadable != 0 || r.partlyRead != 0 || r.countLost;
  rt::message(text, "File Repaired", lost ? rt::MessageIcon::Exclamation : rt::MessageIcon::Information);
}

}  // namespace

void OpenDataFile(rt::DataFile& file, uint8_t accessMode, bool createWhenMissing, bool shared) {
  installFileEndings();
  const uint8_t mode = shared ? static_cast<uint8_t>(rt::kReadWriteDenyNone) : accessMode;
  const std::string name = file.name();

  bool ok = file.open(mode);
  if (!ok && rt::errorCode() == rt::kFileLocked) {
    file.send("Recover=10");  // its answer does not matter: the open is tried once more
    ok = file.open(mode);
  }
  if (ok || rt::errorCode() == rt::kFileAlreadyOpen) {
    noteOpened(file);
    if (ok) OfferToRemoveKeptCopies(file);
    return;
  }

  const std::string note = findingsNote(file);
  switch (rt::errorCode()) {
    case rt::kFileNotFound:
      if (!createWhenMissing || !file.create()) ShowWarningWithNote(4, name, findingsNote(file));  // ends the program
      if (!file.open(mode)) ShowWarningWithText(5, name);                      // ends the program
      noteOpened(file);
      return;
    case rt::kInvalidRecordDeclaration:
      ShowWarningWithNote(1, name, note);  // ends the program
      return;
    case rt::kKeyFileMustBeRebuilt:
      ShowWarningWithNote(2, name, note);                        // No ends the program
      if (!file.build()) ShowWarningWithNote(3, name, note);  // ends the program
      reportRepair(file);
      if (file.open(mode)) {
        noteOpened(file);
        OfferToRemoveKeptCopies(file, true);
        return;
      }
      break;
    default:
      break;
  }
  if (ShowWarningWithNote(30, name, note) != 0) rt::halt(0, "Disk Error");
}

}  // namespace shell
