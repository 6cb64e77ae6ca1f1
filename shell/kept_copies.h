// The copies kept beside a data file (before a journal's playback, by a repair) told to the
// user once, with their sizes, when the file opens sound, and removed if the user wishes.
#pragma once

#include <string>
#include <vector>

#include "runtime/file/data_file.h"
#include "runtime/file/kept_copies.h"

namespace shell {

// Call when `file` has just opened sound. Once per run and file (the first open), and at
// once after an open that kept new copies, the copies not offered before are named; the
// user removes them all, keeps only the newest of each kind, or keeps them. Right after a
// repair, whose message named its copy, they wait for the next start.
void OfferToRemoveKeptCopies(const rt::DataFile& file, bool justRepaired = false);

// The question's text for the copies of `diskName`; `severalOfAKind` adds the third choice.
std::string KeptCopiesQuestion(const std::string& diskName, const std::vector<rt::files::KeptCopy>& copies,
                               bool severalOfAKind);

}  // namespace shell
