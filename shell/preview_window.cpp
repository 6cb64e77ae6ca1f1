/*
 * Turns keys, clicks and spin changes into new values of the display's page, counts or zoom, then
 * redraws. The display exists only from windowOpened on, so nothing here may use it earlier. Each
 * change is stored before redraw, which draws the pages and then lets the derived preview update
 * its own controls through afterDraw.
 */
#include "shell/preview_window.h"

#include "runtime/window/program.h"
#include "shell/preview_dialogs.h"

namespace shell::preview {

// The base is initialised first and gets a copy of the module name, so moving it into module_
// afterwards is sound. The queue is held by reference and must outlive the window.
PreviewWindow::PreviewWindow(std::string module, std::string label, const rt::report::PageQueue& queue,
                             DisplayStyle style)
    : Procedure(module, std::move(label), {}), module_(std::move(module)), queue_(queue), style_(style) {}

void PreviewWindow::windowOpened() {
  display_.emplace(window(), queue_, style_);
  display_->measure();
  window().bind(control("?Across"), rt::bindSpin(display_->across, 1, 10));
  window().bind(control("?Down"), rt::bindSpin(display_->down, 1, 10));
  // Without these alerts previewEvent would get no AlertKey events for paging.
  window().alert(rt::key::PgUp);
  window().alert(rt::key::PgDn);
}

void PreviewWindow::firstDisplay() {
  refresh();
  redraw();
}

void PreviewWindow::redraw() {
  display_->draw();
  afterDraw();
}

void PreviewWindow::previous() {
  display_->current = previousPage(static_cast<int>(display_->current), display_->perScreen());
  redraw();
}

void PreviewWindow::next() {
  display_->current = nextPage(static_cast<int>(display_->current), display_->perScreen(), display_->count());
  redraw();
}

void PreviewWindow::setZoom(Zoom zoom) {
  display_->zoom = zoom;
  redraw();
}

void PreviewWindow::chooseZoom() {
  // Choice 0 means nothing was picked and leaves the zoom as it is.
  if (const int choice = rt::popup(zoomPopup(display_->zoom))) setZoom(zoomOfChoice(choice));
}

void PreviewWindow::jump(const char* label) {
  // A result of 0 keeps the current page.
  if (const long page = jumpWindow(module_, label, display_->current, display_->count())) display_->current = page;
  redraw();
}

void PreviewWindow::changeDisplay(const char* label) {
  displayWindow(module_, label, display_->across, display_->down);
  // Shows the new counts in the spins before the pages are drawn with them.
  refresh();
  redraw();
}

bool PreviewWindow::previewEvent(const rt::Event& e) {
  rt::Window& w = window();
  switch (e.kind) {
    case rt::EventKind::Sized:
      redraw();
      return true;
    case rt::EventKind::AlertKey:
      if (e.key == rt::key::PgUp) previous();
      else if (e.key == rt::key::PgDn) next();
      else return false;
      return true;
    case rt::EventKind::Accepted:
      if (e.control == control("?Across") || e.control == control("?Down")) {
        // A count out of its range shows the end it was moved to.
        w.display(e.control);
        setZoom(Zoom::None);
      } else if (e.control == control("?ZoomButton")) {
        chooseZoom();
      } else if (const int page = display_->pageOf(e.control)) {
        // Set before setZoom, which redraws at once. The page stays current after zooming out:
        // clicking page 3 of 1-4 and then the zoomed page gives thumbnails from page 3.
        display_->current = page;
        setZoom(Zoom::PageWidth);
      } else if (display_->isZoomedPage(e.control)) {
        setZoom(Zoom::None);
      } else {
        return false;
      }
      return true;
    default:
      return false;
  }
}

}  // namespace shell::preview
