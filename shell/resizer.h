// The window resizer: when the user resizes a window, its controls follow so that the
// layout keeps its proportions. Most controls scale; buttons keep their size and their
// distance from the nearer edge; entry fields keep their height; check boxes and radio
// buttons keep their size. Every place is recomputed from the places the window opened
// with, so rounding never accumulates and the initial size gives the initial layout back.
//
//   shell::ResizerData resizer;
//   w.open();
//   shell::ResizerInit(resizer, w, shell::kResizeByType);
//   while (w.accept()) {
//     if (w.kind() == rt::EventKind::Sized) shell::ResizerApply(resizer);
//     ...
//   }
//   shell::ResizerFree(resizer);
//
// Positions are the window model's dialog units. The presenter applies each move at once,
// so there is no batch of deferred moves to open and close around the adjustment.
#pragma once

#include <vector>

#include "runtime/window/definition.h"

namespace rt {
class Window;
}

namespace shell {

// Strategies by control type; the only mode there is.
inline constexpr int kResizeByType = 2;

// Horizontal position strategies (low byte); the vertical ones are the same times 0x100.
namespace resize {
inline constexpr int Scale = 0x0;
inline constexpr int FixLeft = 0x1;        // keep x
inline constexpr int FixRight = 0x2;       // keep the distance from the right edge
inline constexpr int ScaleLeft = 0x4;      // keep x when the width is fixed, else scale it
inline constexpr int FixCentre = 0x8;      // keep the offset from the centre line
inline constexpr int NearestEdge = 0x10;   // FixRight or ScaleLeft, whichever edge is nearer
inline constexpr int FixTop = FixLeft << 8, FixBottom = FixRight << 8, ScaleTop = ScaleLeft << 8;
inline constexpr int FixMiddle = FixCentre << 8, NearestEdgeV = NearestEdge << 8;
// Size strategies.
inline constexpr int WidthFixed = 1, HeightFixed = 2;
}  // namespace resize

struct ResizedControl {
  int control = 0;   // its number in the window
  int type = 0;      // the window model's type code
  int position = 0;  // low byte horizontal strategy, high byte vertical
  int size = 0;      // resize::WidthFixed | resize::HeightFixed
  rt::Rect initial;  // as the window opened
};

struct ResizerData {
  rt::Window* window = nullptr;
  rt::Rect initial;   // the window as it opened
  rt::Rect previous;  // the window at the last adjustment
  std::vector<ResizedControl> controls;  // ascending control number
};

// Records the open window and every control from its first to its last, except menus,
// menu items and controls that no longer exist. Throws std::invalid_argument for a mode
// other than kResizeByType.
void ResizerInit(ResizerData& data, rt::Window& window, int mode);
// Follows the window's current size. A change of position alone moves nothing.
void ResizerApply(ResizerData& data);
// Forgets the controls; the window is no longer followed.
void ResizerFree(ResizerData& data);

}  // namespace shell
