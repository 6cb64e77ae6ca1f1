// A report's pages made straight, for the bare side of a report benchmark: each record's
// band placed beside the last while it fits the area's width, else below it, on a new page
// when it does not fit the height left; every page begins with the items of its form, and
// each finished page is written as a page file, as a report files its pages, the files
// removed at the end as a report's close removes them. The same texts (the same fields
// formatted through the same pictures), lines and pictures the report shows, with no band
// definitions, flow rules or text measuring between: what the program takes beyond this
// is the engine's.
//
//   program_bench::BarePages pages(folder, {1000, 1240, 6000, 7760}, form);
//   pages.band(6000, 250, {pages.field(104, 21, "@s15", record, rec::MAI_FIRSTNAME), ...});
//   pages.finish();
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/report/definition.h"
#include "runtime/report/page.h"
#include "runtime/value/picture.h"
#include "runtime/value/record.h"

namespace program_bench {

class BarePages {
 public:
  using Item = rt::report::Item;

  BarePages(std::filesystem::path folder, rt::report::Box area, std::vector<Item> form = {})
      : folder_(std::move(folder)), area_(area), form_(std::move(form)) {
    std::filesystem::create_directories(folder_);
  }
  ~BarePages() { std::filesystem::remove_all(folder_); }
  BarePages(const BarePages&) = delete;
  BarePages& operator=(const BarePages&) = delete;

  static Item text(int x, int y, std::string text, int size = 10, bool bold = false) {
    rt::report::TextRun t;
    t.x = x;
    t.y = y;
    t.font = {"Arial", size, bold, false, false};
    t.text = std::move(text);
    return t;
  }
  static Item field(int x, int y, std::string_view picture, const rt::Record& r, const rt::Field& f, int size = 10) {
    return text(x, y, rt::format(picture, r, f), size);
  }
  static Item line(int x, int y, int width) { return rt::report::LineItem{x, y, x + width, y, 0, rt::report::kBlack, {}}; }
  static Item box(int x, int y, int w, int h) {
    return rt::report::BoxItem{{x, y, w, h}, rt::report::kBlack, rt::report::kNone, 0, 0, {}};
  }
  static Item image(int x, int y, int w, int h, std::string bytes) {
    rt::report::ImageItem i;
    i.at = {x, y, w, h};
    i.bytes = std::move(bytes);
    return i;
  }

  // A band of many controls without writing each out: its strings, fields (through their
  // pictures; names that are not fields of the layout show blank), lines and boxes, each
  // control's field found once.
  class Band {
   public:
    Band(const rt::report::BandDef& band, const rt::Layout& layout) {
      for (const auto& c : band.controls) controls_.emplace_back(&c, rt::findField(layout, c.use));
    }
    // The items for record `r`, moved by (dx, dy).
    std::vector<Item> items(const rt::Record& r, int dx = 0, int dy = 0) const {
      using K = rt::report::ControlKind;
      std::vector<Item> out;
      out.reserve(controls_.size());
      for (const auto& [c, f] : controls_) {
        const int x = c->at.x + dx, y = c->at.y + dy, size = c->font.size > 0 ? c->font.size : 10;
        switch (c->kind) {
          case K::String: out.push_back(text(x, y, c->text, size, c->font.bold)); break;
          case K::Field:
          case K::Text:
            out.push_back(text(x, y, !f ? std::string() : c->picture.empty() ? r.getText(*f) : rt::format(c->picture, r, *f),
                               size, c->font.bold));
            break;
          case K::Line:
            out.push_back(rt::report::LineItem{x, y, x + c->at.w, y + c->at.h, c->lineWidth, rt::report::kBlack, {}});
            break;
          case K::Box: out.push_back(box(x, y, c->at.w, c->at.h)); break;
          default: break;
        }
      }
      return out;
    }

   private:
    std::vector<std::pair<const rt::report::ControlDef*, const rt::Field*>> controls_;
  };

  // Each page shows its number at (x, y), right-aligned in `width` digits.
  void numberPages(int x, int y, size_t width) { number_ = {x, y, width}; }

  // A band of `width` by `height` whose items stand from its top left corner.
  void band(int width, int height, std::vector<Item> items) {
    if (open_ && x_ + width > area_.right()) {
      x_ = area_.x;
      y_ += rowHeight_;
      rowHeight_ = 0;
    }
    if (open_ && y_ + height > area_.bottom()) write();
    if (!open_) {
      page_.items = form_;
      if (number_.width > 0) {
        const std::string n = std::to_string(pages_ + 1);
        page_.items.push_back(text(number_.x, number_.y, std::string(std::max<size_t>(n.size(), number_.width) - n.size(), ' ') + n));
      }
      open_ = true;
      x_ = area_.x;
      y_ = area_.y;
      rowHeight_ = 0;
    }
    for (Item& item : items) {
      std::visit([&](auto& i) { moveBy(i, x_, y_); }, item);
      page_.items.push_back(std::move(item));
    }
    x_ += width;
    rowHeight_ = std::max(rowHeight_, height);
  }
  void finish() {
    if (open_) write();
  }
  int64_t pages() const { return pages_; }

 private:
  static void moveBy(rt::report::TextRun& t, int x, int y) { t.x += x, t.y += y; }
  static void moveBy(rt::report::LineItem& l, int x, int y) { l.x1 += x, l.x2 += x, l.y1 += y, l.y2 += y; }
  static void moveBy(rt::report::BoxItem& b, int x, int y) { b.at.x += x, b.at.y += y; }
  static void moveBy(rt::report::ImageItem& i, int x, int y) { i.at.x += x, i.at.y += y; }
  void write() {
    rt::report::writePageFile(page_, (folder_ / ("page" + std::to_string(++pages_))).string());
    page_.items.clear();
    open_ = false;
  }

  std::filesystem::path folder_;
  rt::report::Box area_;
  std::vector<Item> form_;
  rt::report::Page page_;
  bool open_ = false;
  int x_ = 0, y_ = 0, rowHeight_ = 0;
  int64_t pages_ = 0;
  struct {
    int x = 0, y = 0;
    size_t width = 0;
  } number_;
};

}  // namespace program_bench
