// "Report Preview" with marking, deleting and the choice of pages to print.
#include "shell/preview.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "runtime/report/page.h"
#include "runtime/window/program.h"
#include "shell/preview_dialogs.h"
#include "shell/preview_window.h"

namespace shell {
namespace {

using preview::PageDisplay;
using preview::PrintRange;

// Status texts show a single percent sign, as every other window of the program does.
constexpr preview::DisplayStyle kPreviewStyle{
    true, 5, 2, {"No Zoom", "Page Width", "Zoom (50%)", "Zoom (75%)", "Zoom (100%)", "Zoom (200%)", "Zoom (300%)"}};

constexpr const char* kMarkTip = "Mark / Unmark Page For Printing";

class FullPreview : public preview::PreviewWindow {
 public:
  FullPreview(rt::report::PageQueue& queue, uint8_t flag, std::string caption)
      : PreviewWindow("vorna$VORNA_VW", "P1$PREVIEW:WINDOW", queue, kPreviewStyle),
        pages_(queue),
        flag_(flag),
        caption_(std::move(caption)) {}

 protected:
  void beforeWindow() override {
    busy_.emplace();
    marks_.assign(pages_.size(), 0);
  }

  void windowOpened() override {
    const std::string title = caption_.substr(0, caption_.find_last_not_of(' ') + 1);
    if (flag_ == 0 && !title.empty()) window().setText(0, title);
    PreviewWindow::windowOpened();
    for (int key : {rt::key::Up, rt::key::Down, rt::key::Left, rt::key::Right}) window().alert(key);
    patchPageNumbers();
    busy_.reset();
  }

  void afterDraw() override {
    rt::Window& w = window();
    const PageDisplay& d = display();
    const int n = d.count();
    const int current = static_cast<int>(d.current);
    // With every page deleted nothing can be shown, marked, deleted or printed.
    for (const char* e : {"?PrintButton", "?FirstButton", "?LastButton", "?JumpButton", "?DeleteButton", "?MarkButton"})
      w.setDisabled(control(e), n == 0);
    w.setDisabled(control("?PreviousButton"), n == 0 || (n > 1 && !preview::canGoBack(current)));
    w.setDisabled(control("?NextButton"), n == 0 || (n > 1 && !preview::canGoOn(current, d.perScreen(), n)));
    const int mark = control("?MarkButton");
    if (d.onePage() && n > 0) {
      const bool marked = marks_[static_cast<size_t>(current - 1)] != 0;
      w.setIcon(mark, marked ? "PageMarked" : "PageUnmarked");
      w.setTip(mark, marked ? "Unmark Page" : "Mark Page");
      w.setStatus(4, marked ? "Marked" : "");
    } else {
      w.setIcon(mark, "PageUnmarked");
      w.setTip(mark, kMarkTip);
      w.setStatus(4, "");
    }
  }

  void takeEvent(const rt::Event& e) override {
    if (previewEvent(e)) return;
    if (e.kind == rt::EventKind::AlertKey) return scrollByKey(e);
    if (e.kind != rt::EventKind::Accepted) return;
    const int c = e.control;
    PageDisplay& d = display();
    if (c == control("?PrintButton")) {
      print();
    } else if (c == control("?ExitButton")) {
      closeWith(rt::ResponseCancelled);
    } else if (c == control("?FirstButton")) {
      d.current = 1;
      previous();
    } else if (c == control("?PreviousButton")) {
      previous();
    } else if (c == control("?NextButton")) {
      next();
    } else if (c == control("?LastButton")) {
      d.current = std::max(1, d.count());
      next();
    } else if (c == control("?JumpButton")) {
      if (d.count() > 0) jump("P20$JUMPWINDOW");
    } else if (c == control("?DisplayButton")) {
      changeDisplay("P21$SELECTWINDOW");
    } else if (c == control("?DeleteButton")) {
      deletePage();
    } else if (c == control("?MarkButton")) {
      toggleMark();
    }
  }

 private:
  // Numbers the pages that carry the placeholder; a page that cannot be patched keeps it.
  void patchPageNumbers() {
    const int n = static_cast<int>(pages_.size());
    for (int i = 1; i <= n; ++i) rt::report::patchPageNumber(pages_.at(static_cast<size_t>(i)), i, n);
  }

  // The arrow keys scroll the zoomed page wherever the focus is (the spins keep it, as a
  // page takes none); over thumbnails, Up and Down in the Across and Down spins step them.
  void scrollByKey(const rt::Event& e) {
    const bool across = e.control == control("?Across");
    if (!display().zoomed() && (across || e.control == control("?Down")) &&
        (e.key == rt::key::Up || e.key == rt::key::Down)) {
      long& count = across ? display().across : display().down;
      count = std::clamp(count + (e.key == rt::key::Up ? 1 : -1), 1L, 10L);
      window().display(e.control);
      setZoom(preview::Zoom::None);
      return;
    }
    if (!display().zoomed()) return;
    if (e.key == rt::key::Down) display().scroll(0, 51);
    else if (e.key == rt::key::Up) display().scroll(0, -51);
    else if (e.key == rt::key::Right) display().scroll(52, 0);
    else if (e.key == rt::key::Left) display().scroll(-52, 0);
  }

  void deletePage() {
    PageDisplay& d = display();
    if (!d.onePage() || d.count() == 0) return;
    const size_t page = static_cast<size_t>(d.current);
    pages_.remove(page);
    marks_.erase(marks_.begin() + static_cast<std::ptrdiff_t>(page - 1));
    if (d.current > 1) --d.current;
    redraw();
  }

  void toggleMark() {
    const PageDisplay& d = display();
    if (!d.onePage() || d.count() == 0) return;
    uint8_t& mark = marks_[static_cast<size_t>(d.current - 1)];
    mark = mark ? 0 : 1;
    afterDraw();
  }

  void print() {
    if (pages_.empty()) return;
    const long marked = std::count(marks_.begin(), marks_.end(), 1);
    if (!preview::printRangeWindow(range_, static_cast<long>(pages_.size()), marked)) return;
    keepChosenPages();
    closeWith(rt::ResponseCompleted);
  }

  // Drops, from the last page to the first, every page the choice leaves out: its file
  // goes from the disk and its entry from the queue.
  void keepChosenPages() {
    for (size_t i = pages_.size(); i >= 1; --i) {
      const bool marked = marks_[i - 1] != 0;
      const long n = static_cast<long>(i);
      bool drop = false;
      switch (range_.choice) {
        case PrintRange::Marked: drop = !marked; break;
        case PrintRange::Unmarked: drop = marked; break;
        case PrintRange::Range: drop = n < range_.from || n > range_.to; break;
        default: break;
      }
      if (drop) pages_.drop(i);
    }
  }

  rt::report::PageQueue& pages_;
  uint8_t flag_;
  std::string caption_;
  std::vector<uint8_t> marks_;  // one per page of the queue: 1 marked for printing
  PrintRange range_;
  std::optional<rt::BusyCursor> busy_;
};

}  // namespace

int32_t PreviewReport(rt::report::PageQueue& queue, uint8_t flag, const std::string& caption) {
  FullPreview preview(queue, flag, caption);
  preview.run();
  return rt::ProcedureResponse;
}

}  // namespace shell
