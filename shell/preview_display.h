// What both report previews show: the pages of a page queue as thumbnails across and
// down, or one page zoomed with scroll bars, drawn into image controls that the display
// makes and removes at run time. The previews own the buttons and menus around it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "runtime/report/page_queue.h"
#include "runtime/window/window.h"
#include "shell/preview_layout.h"

namespace shell::preview {

struct DisplayStyle {
  bool boxBehindZoomed = true;  // a white box behind the zoomed page
  size_t pageZone = 5;          // status zone of "Page a of N"
  size_t zoomZone = 2;          // status zone of the zoom mode
  std::array<const char*, 7> zoomTexts{};  // by mode, in the order of Zoom
};

class PageDisplay {
 public:
  PageDisplay(rt::Window& window, const rt::report::PageQueue& queue, DisplayStyle style);

  // Reads the natural size of page 1; every page is taken to have it.
  void measure();
  Size pageSize() const { return page_; }

  // Shows the pages from `current` in the mode and counts below.
  void draw();

  long current = 1;
  long across = 1, down = 1;
  Zoom zoom = Zoom::None;

  int count() const { return static_cast<int>(queue_.size()); }
  bool zoomed() const { return zoom != Zoom::None; }
  // Pages one step moves over: across x down, or 1 zoomed.
  int perScreen() const { return zoomed() ? 1 : static_cast<int>(across * down); }
  // One page is in view: zoomed, or a single thumbnail.
  bool onePage() const { return perScreen() == 1; }

  // The page a thumbnail image shows (0 for anything else), and whether a control is
  // the zoomed page.
  int pageOf(int control) const;
  bool isZoomedPage(int control) const { return control != 0 && control == zoomImage_; }
  // Scrolls the zoomed page by dialog units, within the page.
  void scroll(int dx, int dy);

 private:
  Size window() const;
  Size zoomedArea() const;
  void removeAll();
  void drawThumbnails();
  void drawZoomed();
  void showPage(int image, int page);
  int make(rt::ControlKind kind, const std::string& equate, bool scrolls);
  rt::ImageView clamped(rt::ImageView view) const;

  rt::Window& w_;
  const rt::report::PageQueue& queue_;
  DisplayStyle style_;
  Size page_{544, 650};

  std::vector<int> cellBoxes_, cellImages_;
  long cellsAcross_ = 0, cellsDown_ = 0;
  // The zoomed page's control keeps its scroll offsets from page to page.
  int zoomBox_ = 0, zoomImage_ = 0;
};

}  // namespace shell::preview
