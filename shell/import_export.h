// Moving names and check records out of the program and into it as comma-separated text.
#pragma once

namespace shell {

// The import and export window: six buttons that start the four procedures below.
void VORNA040();
// Choose the fields of the names file (MAIL) or of the check records (CHECKS) to export,
// then write them to a file, only the tagged records when the list has tags.
void VORNA041();
void VORNA044();
// Pick a file, assign its fields to the fields of the names file or of the check
// records, and add one record per line.
void VORNA042();
void VORNA043();

}  // namespace shell
