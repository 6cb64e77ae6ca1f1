// What both report previews do alike on top of their page display: paging, zooming,
// clicking a page, the thumbnails across and down, keys and resizing. Each preview adds
// its own buttons, menus and what it shows after every drawing.
#pragma once

#include <optional>
#include <string>

#include "shell/preview_display.h"
#include "shell/procedure.h"

namespace shell::preview {

class PreviewWindow : public Procedure {
 protected:
  PreviewWindow(std::string module, std::string label, const rt::report::PageQueue& queue, DisplayStyle style);

  PageDisplay& display() { return *display_; }
  int control(const char* equate) { return window().byEquate(equate); }

  // Makes the display, measures page 1 and binds the across and down spins.
  void windowOpened() override;
  void firstDisplay() override;
  // Draws the display, then what the preview shows around it.
  void redraw();
  virtual void afterDraw() {}

  void previous();
  void next();
  void chooseZoom();  // the pop-up zoom menu
  void setZoom(Zoom zoom);
  void jump(const char* label);
  void changeDisplay(const char* label);
  // The events both previews handle alike; true when `e` was one of them.
  bool previewEvent(const rt::Event& e);

  std::string module_;
  const rt::report::PageQueue& queue_;

 private:
  DisplayStyle style_;
  std::optional<PageDisplay> display_;
};

}  // namespace shell::preview
