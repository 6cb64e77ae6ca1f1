// The small windows of the report previews: jumping to a page, changing the thumbnails
// across and down, and choosing the pages to print.
#pragma once

#include <string>

namespace shell::preview {

// "Jump to a Report Page" of `module`'s structure `label`: the page chosen, 1 to `count`,
// or 0 when the user cancelled.
long jumpWindow(const std::string& module, const std::string& label, long current, long count);

// "Change the Report Display": edits across and down in place (1 to 10 each).
void displayWindow(const std::string& module, const std::string& label, long& across, long& down);

// "Print Options" of the full preview: which pages to print.
struct PrintRange {
  enum Choice : long { All = 1, Marked = 2, Unmarked = 3, Range = 4 };
  long choice = All;
  long from = 1, to = 1;  // kept between openings within one preview
};
// True when confirmed. Marked and unmarked only are offered when a page is marked.
bool printRangeWindow(PrintRange& range, long count, long marked);

}  // namespace shell::preview
