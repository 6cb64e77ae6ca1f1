// The window resizer: places of controls recomputed from their initial places on every
// size change, in exact decimals, truncated to whole dialog units when stored.
#include "shell/resizer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "runtime/value/decimal.h"
#include "runtime/window/window.h"

namespace shell {

namespace {

using rt::Decimal;

// Type codes the strategies depend on.
constexpr int kNoType = 0, kTypeMenu = 19, kTypeItem = 20;
// A control of this type made 1 unit wide wants its kind's default width when it moves.
constexpr int kTypeDefaultWidth = 1;

struct TypeStrategy {
  int type, position, size;
};
constexpr int kNearestBoth = resize::NearestEdge | resize::NearestEdgeV;
constexpr int kBothFixed = resize::WidthFixed | resize::HeightFixed;
constexpr std::array<TypeStrategy, 7> kByType{{
    {9, kNearestBoth, kBothFixed},         // button
    {12, resize::Scale, kBothFixed},        // check box
    {21, resize::Scale, kBothFixed},        // radio button
    {8, resize::Scale, resize::HeightFixed},   // entry
    {15, resize::Scale, resize::HeightFixed},  // combination box
    {16, resize::Scale, resize::HeightFixed},  // spin box
    {34, resize::Scale, resize::HeightFixed},
}};

ResizedControl recorded(const rt::Window& w, int control, int type) {
  ResizedControl c{control, type, resize::Scale, 0, w.position(control)};
  for (const TypeStrategy& s : kByType) {
    if (s.type == type) {
      c.position = s.position;
      c.size = s.size;
    }
  }
  return c;
}

int whole(const Decimal& value) {
  const int64_t v = value.truncated().toInt64().value_or(0);
  return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// One direction of a control's place: x and width, or y and height.
struct Span {
  int at, extent;
};

// `strategy` is in the horizontal (low byte) values for either direction.
Span follow(Span initial, bool fixed, int strategy, int windowInitial, int windowNow, const Decimal& factor) {
  Span s{whole(Decimal(initial.at) * factor),
         fixed ? initial.extent : whole(Decimal(initial.extent) * factor)};
  if (strategy == resize::NearestEdge) {
    const int fromFarEdge = windowInitial - initial.at - initial.extent;
    strategy = initial.at > fromFarEdge ? resize::FixRight : resize::ScaleLeft;
  }
  if (factor == Decimal(1)) return s;
  const Decimal now(windowNow);
  switch (strategy) {
    case resize::FixLeft:
      s.at = initial.at;
      break;
    case resize::FixRight: {
      const Decimal d(windowInitial - initial.at);
      s.at = whole(fixed ? now - d : now - d * factor);
      break;
    }
    case resize::ScaleLeft:
      s.at = fixed ? initial.at : whole(Decimal(initial.at) * factor);
      break;
    case resize::FixCentre: {
      const Decimal d = Decimal(initial.at) - Decimal(windowInitial) / Decimal(2);
      s.at = whole(fixed ? now / Decimal(2) + d : now / Decimal(2) + d * factor);
      break;
    }
    default:
      break;
  }
  return s;
}

}  // namespace

void ResizerInit(ResizerData& data, rt::Window& window, int mode) {
  if (mode != kResizeByType) throw std::invalid_argument("unknown resizer mode " + std::to_string(mode));
  data = ResizerData{};
  data.window = &window;
  data.initial = data.previous = window.position(0);
  for (int n = window.firstControl(); n >= 1 && n <= window.lastControl(); ++n) {
    const int type = window.typeOf(n);
    if (type == kNoType || type == kTypeMenu || type == kTypeItem) continue;
    data.controls.push_back(recorded(window, n, type));
  }
  std::sort(data.controls.begin(), data.controls.end(),
            [](const ResizedControl& a, const ResizedControl& b) { return a.control < b.control; });
}

void ResizerApply(ResizerData& data) {
  if (data.window == nullptr) return;
  rt::Window& w = *data.window;
  const rt::Rect now = w.position(0);
  if (now.w == data.previous.w && now.h == data.previous.h) return;
  data.previous = now;
  // An initial size of 0 gives a factor of 0: division by zero yields 0.
  const Decimal across = (Decimal(now.w) / Decimal(data.initial.w)).rounded(4);
  const Decimal down = (Decimal(now.h) / Decimal(data.initial.h)).rounded(4);
  for (const ResizedControl& c : data.controls) {
    if (!w.exists(c.control)) continue;  // destroyed since the window opened
    const Span h = follow({c.initial.x, c.initial.w}, (c.size & resize::WidthFixed) != 0,
                          c.position & 0xFF, data.initial.w, now.w, across);
    const Span v = follow({c.initial.y, c.initial.h}, (c.size & resize::HeightFixed) != 0,
                          (c.position >> 8) & 0xFF, data.initial.h, now.h, down);
    const bool defaultWidth = c.type == kTypeDefaultWidth && c.initial.w == 1;
    w.setPosition(c.control, rt::Rect{h.at, v.at, defaultWidth ? 0 : h.extent, v.extent});
  }
}

void ResizerFree(ResizerData& data) {
  data.controls.clear();
  data.controls.shrink_to_fit();
  data.window = nullptr;
}

}  // namespace shell
