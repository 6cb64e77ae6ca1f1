/*
 * Turns a page's printed size into dialog units, fits it as thumbnail cells or as one zoomed page,
 * and works out the page steps, status text and zoom menu to match. The functions share only
 * constant tables, so they can be called in any order. The page size from naturalSize feeds both
 * layouts, where it is also a divisor.
 */
#include "shell/preview_layout.h"

#include <algorithm>
#include <array>

namespace shell::preview {
namespace {

// Dialog units of the preview's font at 96 dots per inch: 6 dots per 4 units across and
// 13 dots per 8 units down.
int unitsAcross(int thousandths) { return (thousandths * 8 + 62) / 125; }
// Adding half the divisor rounds to the nearest unit: 11000 thousandths give (1056000 + 812) /
// 1625 = 650.
int unitsDown(int thousandths) { return (thousandths * 96 + 812) / 1625; }

constexpr int kGap = 3;

struct Percent {
  Zoom zoom;
  int percent;
};
constexpr std::array<Percent, 5> kPercents{{
    {Zoom::Percent50, 50}, {Zoom::Percent75, 75}, {Zoom::Percent100, 100}, {Zoom::Percent200, 200}, {Zoom::Percent300, 300},
}};

// A mode's index plus 1 is its menu choice, so kItems must keep the same order.
constexpr std::array<Zoom, 7> kModes{Zoom::None,       Zoom::PageWidth,  Zoom::Percent50, Zoom::Percent75,
                                     Zoom::Percent100, Zoom::Percent200, Zoom::Percent300};
constexpr std::array<const char*, 7> kItems{"No Zoom", "Page Width", "50%", "75%", "100%", "200%", "300%"};

}  // namespace

Size naturalSize(int widthThousandths, int heightThousandths) {
  // At least 1 each way, because the layouts divide by the result.
  return {std::max(1, unitsAcross(widthThousandths)), std::max(1, unitsDown(heightThousandths))};
}

std::vector<Cell> thumbnailCells(Size window, int across, int down, Size page) {
  across = std::clamp(across, 1, 10);
  down = std::clamp(down, 1, 10);
  const int gx = (across - 1) * kGap + 2;
  const int gy = (down - 1) * kGap + 2;
  // Two across and one down in 405 x 318, page 544 x 650: w is (405 - 5) / 2 = 200 and h is 298.
  // The width rules, so h becomes 238 and the cells start at x 1 and 204.
  int w = std::max(0, (window.w - gx) / across);
  int h = std::max(0, (window.h - kToolbar - gy) / down);
  // H / W not greater than h / w: the cell is taller than the page, so its width rules.
  if (static_cast<long long>(page.h) * w <= static_cast<long long>(h) * page.w)
    h = static_cast<int>(static_cast<long long>(w) * page.h / page.w);
  else
    w = static_cast<int>(static_cast<long long>(h) * page.w / page.h);
  std::vector<Cell> cells;
  int y = 1;
  for (int r = 0; r < down; ++r, y += h + kGap) {
    int x = 1;
    for (int c = 0; c < across; ++c, x += w + kGap) cells.push_back({x, y, w, h});
  }
  return cells;
}

Size zoomedSize(Zoom zoom, Size window, Size page) {
  if (zoom == Zoom::PageWidth)
    return {window.w, static_cast<int>(static_cast<long long>(page.h) * window.w / page.w)};
  // Zoom::None has no entry here and falls through to the unscaled page.
  for (const auto& p : kPercents)
    if (p.zoom == zoom) return {page.w * p.percent / 100, page.h * p.percent / 100};
  return page;
}

int previousPage(int current, int perScreen) { return std::max(1, current - perScreen); }

int nextPage(int current, int perScreen, int count) {
  // With 10 pages, 4 to a screen, the steps go 1, 5, 9 and then stay at 9, since 13 is past the
  // end.
  return current + perScreen <= count ? current + perScreen : current;
}

bool canGoBack(int current) { return current > 1; }

bool canGoOn(int current, int perScreen, int count) { return current + perScreen <= count; }

std::string pagesText(int current, int perScreen, int count) {
  const std::string of = " of " + std::to_string(count);
  if (perScreen <= 1 || current >= count) return "Page " + std::to_string(current) + of;
  const int last = std::min(current + perScreen - 1, count);
  return "Pages " + std::to_string(current) + "-" + std::to_string(last) + of;
}

std::string zoomPopup(Zoom current) {
  std::string text;
  for (size_t i = 0; i < kModes.size(); ++i) {
    // A bare "-" entry divides No Zoom from the rest; zoomOfChoice does not count it, so Page
    // Width is choice 2.
    if (i == 1) text += "|-";
    text += std::string(i ? "|" : "") + (kModes[i] == current ? "+" : "-") + kItems[i];
  }
  return text;
}

Zoom zoomOfChoice(int choice) {
  return choice >= 1 && choice <= static_cast<int>(kModes.size()) ? kModes[choice - 1] : Zoom::None;
}

}  // namespace shell::preview
