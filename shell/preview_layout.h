// The arithmetic of the report previews, kept apart from their windows: the page's size on
// screen, the thumbnail cells, the zoom factors, the page steps and the status texts.
// Sizes are dialog units.
#pragma once

#include <string>
#include <vector>

namespace shell::preview {

// The height of the preview's toolbar above the pages.
inline constexpr int kToolbar = 18;

enum class Zoom { None, PageWidth, Percent50, Percent75, Percent100, Percent200, Percent300 };

struct Size {
  int w = 0, h = 0;
  bool operator==(const Size&) const = default;
};
struct Cell {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Cell&) const = default;
};

// The size a page of the given thousandths of an inch has at 100%: as a 96-dot screen
// shows it, in the dialog units of the preview's font (6 by 13 dots).
Size naturalSize(int widthThousandths, int heightThousandths);

// Rows of `across` cells, `down` rows, in a window of `window` whose top 18 units the tool
// bar takes: 3 units between cells, 1 around; each cell keeps the page's proportions.
std::vector<Cell> thumbnailCells(Size window, int across, int down, Size page);

// The zoomed page's drawn size: page width fills the window's width.
Size zoomedSize(Zoom zoom, Size window, Size page);

// Where the thumbnails start after a step. `perScreen` is across x down, or 1 zoomed.
int previousPage(int current, int perScreen);
int nextPage(int current, int perScreen, int count);
// Whether a step would move (Previous off on page 1; Next off when the next screen would
// start beyond the last page).
bool canGoBack(int current);
bool canGoOn(int current, int perScreen, int count);

// "Pages 1-4 of 10", or "Page 10 of 10" when the screen holds one page or starts on the last.
std::string pagesText(int current, int perScreen, int count);

// The pop-up zoom menu with the current mode's item checked; its items are numbered in
// the order of the modes.
std::string zoomPopup(Zoom current);
Zoom zoomOfChoice(int choice);  // 1 No Zoom .. 7 300%

}  // namespace shell::preview
