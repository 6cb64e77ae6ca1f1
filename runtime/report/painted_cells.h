// Where a page has been painted so far, on a grid of cells a thirty-second of an inch
// square: enough to tell that a place is still bare paper, where an opaque white
// background would paint nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/report/page.h"

namespace rt::report {

class PaintedCells {
 public:
  // Marks every cell `b` touches.
  void mark(const Box& b);
  // Whether any cell `b` touches is marked.
  bool any(const Box& b) const;
  // Bare paper again, for the next page.
  void clear();

 private:
  // Coordinates are thousandths of an inch: 32 to a cell, 512 cells each way (16 inches).
  // Places beyond the grid fall in its edge cells, so two boxes that meet still share one.
  static constexpr int kShift = 5;
  static constexpr int kCells = 512;
  static constexpr int kWords = kCells / 64;
  struct Span {
    int left, right, top, bottom;
  };
  static bool spanOf(const Box& b, Span& s);
  static uint64_t maskOf(const Span& s, int w);
  std::vector<uint64_t> bits_;  // row by row; empty while nothing is painted
  int top_ = kCells, bottom_ = -1;  // the rows marked since the last clear
};

}  // namespace rt::report
