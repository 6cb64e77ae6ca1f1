/*
 * Draws report pages in a preview window, either as a grid of thumbnails or as one zoomed page.
 * draw() first brings the current page into range, then picks the drawing path from the zoom and
 * updates the status texts. The two paths never have their controls in the window together: each
 * calls removeAll() before building its own set and otherwise reuses it. measure() supplies the
 * page size that both layouts scale from, so it belongs before the first draw.
 */
#include "shell/preview_display.h"

#include <algorithm>

#include "runtime/report/page.h"

namespace shell::preview {
namespace {

constexpr rt::Colour kWhite = 0xFFFFFF;

}  // namespace

PageDisplay::PageDisplay(rt::Window& window, const rt::report::PageQueue& queue, DisplayStyle style)
    : w_(window), queue_(queue), style_(style) {}

void PageDisplay::measure() {
  if (queue_.empty()) return;
  // The first page's size serves for the whole report; an empty queue or a size that cannot be
  // read leaves page_ as it was.
  if (auto size = rt::report::pageFileSize(queue_.at(1))) page_ = naturalSize(size->w, size->h);
}

// The cells' arithmetic counts the tool bar in the window's height and takes it off
// again; here the window's area already lies below its tool bar, so it is added back and
// the pages reach the bottom of the area.
Size PageDisplay::window() const {
  const rt::Rect at = w_.position(0);
  const int toolbar = w_.byEquate("?Toolbar");
  return {at.w, at.h + (toolbar ? w_.position(toolbar).h : 0)};
}

Size PageDisplay::zoomedArea() const {
  const Size win = window();
  // window() has added the tool bar's height, so it comes off again here. The floor of 1 keeps a
  // tiny window from giving a zero or negative area.
  return {std::max(1, win.w), std::max(1, win.h - kToolbar)};
}

int PageDisplay::make(rt::ControlKind kind, const std::string& equate, bool scrolls) {
  rt::ControlDef d;
  d.kind = kind;
  d.equate = equate;
  if (kind == rt::ControlKind::Box) {
    d.colour = kWhite;
  } else {
    d.flags = {"page"};
    d.cursor = "Zoom";
    d.vscroll = d.hscroll = scrolls;
  }
  return w_.createControl(d);
}

void PageDisplay::removeAll() {
  for (int n : cellImages_) w_.destroyControl(n);
  for (int n : cellBoxes_) w_.destroyControl(n);
  cellImages_.clear();
  cellBoxes_.clear();
  // Zeroed counts and control numbers mean "not built", which makes the next draw create its
  // controls afresh.
  cellsAcross_ = cellsDown_ = 0;
  if (zoomImage_) w_.destroyControl(zoomImage_);
  if (zoomBox_) w_.destroyControl(zoomBox_);
  zoomImage_ = zoomBox_ = 0;
}

void PageDisplay::showPage(int image, int page) {
  const std::string& file = queue_.at(static_cast<size_t>(page));
  // A redraw sets the file name only where the page differs, leaving the other images untouched.
  if (w_.text(image) != file) w_.setText(image, file);
}

void PageDisplay::draw() {
  // Pages count from 1, and current stays 1 even when the queue is empty, so the upper bound must
  // not fall to 0.
  current = std::clamp<long>(current, 1, std::max(1, count()));
  if (zoomed()) drawZoomed();
  else drawThumbnails();
  w_.setStatus(style_.zoomZone, style_.zoomTexts[static_cast<size_t>(zoom)]);
  w_.setStatus(style_.pageZone, count() ? pagesText(static_cast<int>(current), perScreen(), count()) : "");
}

void PageDisplay::drawThumbnails() {
  if (zoomImage_ || across != cellsAcross_ || down != cellsDown_) {
    removeAll();
    cellsAcross_ = across;
    cellsDown_ = down;
    for (long k = 1; k <= across * down; ++k) {
      cellBoxes_.push_back(make(rt::ControlKind::Box, "?ThumbBox" + std::to_string(k), false));
      cellImages_.push_back(make(rt::ControlKind::Image, "?Thumb" + std::to_string(k), false));
    }
  }
  const auto cells = thumbnailCells(window(), static_cast<int>(across), static_cast<int>(down), page_);
  for (size_t k = 0; k < cells.size(); ++k) {
    const rt::Rect at{cells[k].x, cells[k].y, cells[k].w, cells[k].h};
    const long page = current + static_cast<long>(k);
    // Cells past the last page are hidden, not destroyed: with 10 pages and current at 9, a 2 by 2
    // grid shows 9 and 10 and hides the other two cells.
    const bool shown = page <= count();
    for (int n : {cellBoxes_[k], cellImages_[k]}) {
      if (w_.position(n) != at) w_.setPosition(n, at);
      w_.setHidden(n, !shown);
    }
    if (shown) showPage(cellImages_[k], static_cast<int>(page));
  }
}

void PageDisplay::drawZoomed() {
  if (!zoomImage_) {
    removeAll();
    if (style_.boxBehindZoomed) zoomBox_ = make(rt::ControlKind::Box, "?ZoomedBox", false);
    zoomImage_ = make(rt::ControlKind::Image, "?ZoomedPage", true);
  }
  const Size area = zoomedArea();
  const rt::Rect at{0, 0, area.w, area.h};
  for (int n : {zoomBox_, zoomImage_})
    if (n && w_.position(n) != at) w_.setPosition(n, at);
  const Size drawn = zoomedSize(zoom, window(), page_);
  // Starting from the control's present view keeps the place the user scrolled to; just the drawn
  // size is replaced, and clamped() then pulls in offsets that a smaller zoom has put out of
  // range.
  rt::ImageView view = w_.props(zoomImage_).view;
  view.width = drawn.w;
  view.height = drawn.h;
  w_.setImageView(zoomImage_, clamped(view));
  const bool shown = count() > 0;
  for (int n : {zoomBox_, zoomImage_})
    if (n) w_.setHidden(n, !shown);
  if (shown) showPage(zoomImage_, static_cast<int>(current));
}

// The offsets stay within the page; the user's own scrolling is in the model already.
rt::ImageView PageDisplay::clamped(rt::ImageView view) const {
  const Size area = zoomedArea();
  // A page drawn 800 wide in an area of 500 can scroll from 0 to 300; one narrower than the area
  // is held at 0.
  view.x = std::clamp(view.x, 0, std::max(0, view.width - area.w));
  view.y = std::clamp(view.y, 0, std::max(0, view.height - area.h));
  return view;
}

void PageDisplay::scroll(int dx, int dy) {
  // Thumbnails have no zoomed image, so scrolling does nothing there.
  if (!zoomImage_) return;
  rt::ImageView view = w_.props(zoomImage_).view;
  view.x += dx;
  view.y += dy;
  w_.setImageView(zoomImage_, clamped(view));
}

int PageDisplay::pageOf(int control) const {
  // The first cell shows the current page and the following cells the pages after it. A cell past
  // the last page, a box or another control gives 0, as does everything while zoomed, when there
  // are no cells.
  for (size_t k = 0; k < cellImages_.size(); ++k)
    if (cellImages_[k] == control) {
      const long page = current + static_cast<long>(k);
      return page <= count() ? static_cast<int>(page) : 0;
    }
  return 0;
}

}  // namespace shell::preview
