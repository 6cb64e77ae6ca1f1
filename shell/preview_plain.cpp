// The plainer "Report Preview": a menu bar, a page spin, and printing all pages or none.
#include <array>

#include "shell/preview.h"
#include "shell/preview_window.h"

namespace shell {
namespace {

using preview::Zoom;

// The texts are indexed by mode, so they must follow the order of Zoom.
constexpr preview::DisplayStyle kPlainStyle{false, 2, 3,
                                       {"No Zoom", "Zoom (Page Width)", "Zoom (50%)", "Zoom (75%)", "Zoom (100%)",
                                        "Zoom (200%)", "Zoom (300%)"}};

// The Zoom menu's check items, in the order of the modes.
constexpr std::array<const char*, 7> kZoomItems{"?NoZoomItem",   "?PageWidthItem", "?Zoom50Item", "?Zoom75Item",
                                                "?Zoom100Item", "?Zoom200Item",   "?Zoom300Item"};

// Adds the menu bar and page spin to the shared preview. Events go to previewEvent first and only
// what it declines is matched here; each redraw comes back through afterDraw, which brings the
// menus and spins up to date.
class PlainPreview : public preview::PreviewWindow {
 public:
  explicit PlainPreview(const rt::report::PageQueue& queue)
      : PreviewWindow("vorna$VORNA_SF", "P9$PREVIEW:WINDOW", queue, kPlainStyle) {}

 protected:
  void windowOpened() override {
    // Must come first: it creates the display that the lines below use.
    PreviewWindow::windowOpened();
    rt::Window& w = window();
    // An empty queue counts as one page, so the spin's range never becomes 1 to 0.
    const long n = std::max(1, display().count());
    // The spin works directly on the display's current page, which is why accepting it needs no
    // more than a redraw.
    w.bind(control("?Page"), rt::bindSpin(display().current, 1, n));
    if (n == 1) {
      for (const char* e : {"?Page", "?Across", "?Down", "?ViewMenu"}) w.setDisabled(control(e), true);
    } else {
      w.setTip(control("?Page"), "Enter a page number from 1 to " + std::to_string(n));
    }
  }

  void afterDraw() override {
    rt::Window& w = window();
    const preview::PageDisplay& d = display();
    if (!d.zoomed()) {
      const int current = static_cast<int>(d.current);
      w.setDisabled(control("?PreviousItem"), !preview::canGoBack(current));
      // The same test as nextPage: from page 9 of 10 with 4 to a screen, 9 + 4 is past 10 and Next
      // goes off.
      w.setDisabled(control("?NextItem"), !preview::canGoOn(current, d.perScreen(), d.count()));
    }
    // The index is compared with the mode's enum value, so a single item ends up checked.
    for (size_t k = 0; k < kZoomItems.size(); ++k)
      w.setChecked(control(kZoomItems[k]), static_cast<size_t>(d.zoom) == k);
    // Paging, jumping and clicking a thumbnail change these values without going through the
    // spins, so they are shown again.
    for (const char* e : {"?Page", "?Across", "?Down"}) w.display(control(e));
  }

  void takeEvent(const rt::Event& e) override {
    if (previewEvent(e) || e.kind != rt::EventKind::Accepted) return;
    const int c = e.control;
    if (c == control("?PrintItem") || c == control("?PrintButton")) {
      closeWith(rt::ResponseCompleted);
    } else if (c == control("?ExitItem") || c == control("?ExitButton")) {
      closeWith(rt::ResponseCancelled);
    } else if (c == control("?NextItem")) {
      next();
    } else if (c == control("?PreviousItem")) {
      previous();
    } else if (c == control("?JumpItem")) {
      jump("P22$JUMPWINDOW");
    } else if (c == control("?DisplayItem")) {
      changeDisplay("P23$SELECTWINDOW");
    } else if (c == control("?Page")) {
      redraw();
    } else {
      for (size_t k = 0; k < kZoomItems.size(); ++k)
        if (c == control(kZoomItems[k])) setZoom(static_cast<Zoom>(k));
    }
  }
};

}  // namespace

// Returns once the window has closed. The answer is left in rt::ProcedureResponse: completed after
// a Print choice, otherwise cancelled.
void PreviewReportPlain(const rt::report::PageQueue& queue) {
  PlainPreview preview(queue);
  preview.run();
}

}  // namespace shell
