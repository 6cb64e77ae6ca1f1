// Dialog units to pixels: a horizontal unit is a quarter of the font's average character
// width, a vertical unit an eighth of its height, so layouts keep their proportions in
// whatever font stands in for the one the definition names.
#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "runtime/window/definition.h"

namespace rt::qt {

struct DialogUnits {
  int baseX = 6, baseY = 13;  // average character width and height in pixels

  static DialogUnits of(const QFont& font);
  int x(int units) const;
  int y(int units) const;
  QRect rect(const Rect& r) const { return {x(r.x), y(r.y), x(r.w), y(r.h)}; }
  // Pixels back to dialog units (mouse positions, sizes the user gave a window).
  int unitsX(int pixels) const;
  int unitsY(int pixels) const;
};

}  // namespace rt::qt
