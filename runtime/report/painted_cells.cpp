/*
 * Keeps one bit per grid cell. mark() and any() turn a box into a span and then one mask per word;
 * the range of marked rows limits what any() and clear() visit.
 */
#include "runtime/report/painted_cells.h"

#include <algorithm>

namespace rt::report {

// The cells a box touches: rows top to bottom, columns left to right.
bool PaintedCells::spanOf(const Box& b, Span& s) {
  if (b.w <= 0 || b.h <= 0) return false;
  const auto cell = [](int v) { return std::clamp(v >> kShift, 0, kCells - 1); };
  s.left = cell(b.x);
  // With right() at 32 this is 31 >> 5 = 0: a box ending on a cell border stays out of the next.
  s.right = cell(b.right() - 1);
  s.top = cell(b.y);
  s.bottom = cell(b.bottom() - 1);
  return true;
}

// The columns of word `w` (64 columns to a word) that the span covers.
uint64_t PaintedCells::maskOf(const Span& s, int w) {
  const int from = std::max(s.left, 64 * w) - 64 * w, to = std::min(s.right, 64 * w + 63) - 64 * w;
  // Shifting by 64 is undefined, hence the full-word case. Columns 60 to 70 give bits 60 to 63 in
  // word 0 and 0 to 6 in word 1.
  const uint64_t ones = to - from == 63 ? ~uint64_t{0} : (uint64_t{1} << (to - from + 1)) - 1;
  return ones << from;
}

void PaintedCells::mark(const Box& b) {
  Span s;
  if (!spanOf(b, s)) return;
  if (bits_.empty()) bits_.assign(static_cast<size_t>(kCells * kWords), 0);
  top_ = std::min(top_, s.top);
  bottom_ = std::max(bottom_, s.bottom);
  for (int w = s.left / 64; w <= s.right / 64; ++w) {
    const uint64_t mask = maskOf(s, w);
    for (int r = s.top; r <= s.bottom; ++r) bits_[static_cast<size_t>(r * kWords + w)] |= mask;
  }
}

bool PaintedCells::any(const Box& b) const {
  Span s;
  if (bits_.empty() || !spanOf(b, s) || s.bottom < top_ || s.top > bottom_) return false;
  for (int w = s.left / 64; w <= s.right / 64; ++w) {
    const uint64_t mask = maskOf(s, w);
    for (int r = std::max(s.top, top_); r <= std::min(s.bottom, bottom_); ++r)
      if (bits_[static_cast<size_t>(r * kWords + w)] & mask) return true;
  }
  return false;
}

void PaintedCells::clear() {
  // False when nothing is marked, which also covers bits_ not yet allocated.
  if (bottom_ >= top_)
    std::fill(bits_.begin() + top_ * kWords, bits_.begin() + (bottom_ + 1) * kWords, uint64_t{0});
  top_ = kCells;
  bottom_ = -1;
}

}  // namespace rt::report
