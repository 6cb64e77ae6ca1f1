#include "runtime/report/layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/report/metrics.h"
#include "runtime/report/micr.h"
#include "runtime/value/codepage.h"
#include "runtime/value/fonts.h"
#include "runtime/value/picture.h"

namespace rt::report {
namespace {

int ceilInt(double v) { return static_cast<int>(std::ceil(v - 1e-9)); }
int roundInt(double v) { return static_cast<int>(std::lround(v)); }

std::string_view trimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}
std::string_view trimLeft(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

std::string valueOf(const ControlDef& c, const BandContext& ctx) {
  if (ctx.remembered) {
    auto it = ctx.remembered->find(c.use);
    if (it != ctx.remembered->end()) return it->second;
  }
  return ctx.values && *ctx.values ? (*ctx.values)(c.use) : std::string();
}

// Stored-code-page text to what the page holds (UTF-8); the symbol face has its own set.
std::string display(const std::string& bytes, const RunFont& font) {
  return rt::isSymbolFace(font.face) ? rt::symbolTextToUtf8(bytes) : rt::toUtf8(bytes);
}

// The text a text-like control shows, formatted but not yet aligned.
std::string controlText(const ControlDef& c, const BandContext& ctx, const RunFont& font) {
  switch (c.kind) {
    case ControlKind::String:
      return c.text;
    case ControlKind::Check:
      return c.text;
    case ControlKind::Field:
    case ControlKind::Text: {
      const std::string raw = c.use.empty() ? c.text : valueOf(c, ctx);
      if (c.picture.empty()) return c.use.empty() ? raw : display(raw, font);
      return display(rt::formatValue(rt::Picture::parse(c.picture), raw), font);
    }
    case ControlKind::PageNumber: {
      const Decimal n(ctx.pageNumber);
      return c.picture.empty() ? n.plain() : rt::formatValue(rt::Picture::parse(c.picture), n);
    }
    case ControlKind::Sum: {
      Decimal total;
      if (ctx.sums) {
        auto it = ctx.sums->find(c.use);
        if (it != ctx.sums->end()) total = it->second;
      }
      return c.picture.empty() ? total.plain() : rt::formatValue(rt::Picture::parse(c.picture), total);
    }
    default:
      return {};
  }
}

// Adds a text run unless it lies wholly outside `clip`; clips it only when it crosses.
void addRun(Page& page, TextRun run, const Box& clip, const LineMetrics& m) {
  const Box extent{run.x, run.y, ceilInt(textWidth(run.font, run.text)), ceilInt(m.height)};
  if (clip.w <= 0 || clip.h <= 0 || !clip.intersects(extent)) return;
  if (!clip.contains(extent)) run.clip = clip;
  page.items.emplace_back(std::move(run));
}

// Where an aligned line of text starts in its box.
int alignedX(const ControlDef& c, const Box& box, const RunFont& font, std::string_view text, const LineMetrics& m) {
  switch (c.align) {
    case Align::Left:
      return box.x;
    case Align::Right:
      return box.right() - roundInt(textWidth(font, text));
    case Align::Centre:
      return box.x + roundInt((box.w - textWidth(font, text)) / 2);
    case Align::Decimal: {
      // The point stands where the picture's places leave room for it at the right edge,
      // so that a column of such fields lines up on its points.
      const int places = c.picture.empty() ? 0 : rt::Picture::parse(c.picture).places();
      const double room = places > 0 ? textWidth(font, ".") + places * m.digit : 0;
      const auto dot = text.find('.');
      const double before = textWidth(font, dot == std::string_view::npos ? text : text.substr(0, dot));
      return roundInt(box.right() - room - before);
    }
  }
  return box.x;
}

std::string_view alignedText(const ControlDef& c, std::string_view text) {
  return c.align == Align::Left ? trimRight(text) : trimLeft(trimRight(text));
}

// Splits a UTF-8 text into the lines that fit `width`: at line breaks, then between
// words, and inside a word that is wider than a line.
std::vector<std::string> wrap(const std::string& text, const RunFont& font, double width) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos) nl = text.size();
    std::string para = text.substr(start, nl - start);
    if (!para.empty() && para.back() == '\r') para.pop_back();
    std::string line;
    size_t i = 0;
    while (i < para.size()) {
      size_t end = para.find(' ', i);
      if (end == std::string::npos) end = para.size();
      std::string word = para.substr(i, end - i);
      std::string candidate = line.empty() ? word : line + " " + word;
      if (textWidth(font, candidate) <= width || (line.empty() && word.empty())) {
        line = std::move(candidate);
      } else if (!line.empty()) {
        lines.push_back(line);
        line.clear();
        continue;  // the word starts the next line
      } else {
        // A word wider than the line: cut it at the last character that fits.
        size_t cut = 0, k = 0;
        while (k < word.size()) {
          size_t next = k + 1;
          while (next < word.size() && (static_cast<unsigned char>(word[next]) & 0xC0) == 0x80) ++next;
          if (textWidth(font, word.substr(0, next)) > width && cut > 0) break;
          cut = next;
          k = next;
        }
        lines.push_back(word.substr(0, cut));
        i += cut;
        continue;
      }
      i = end + 1;
    }
    lines.push_back(line);
    start = nl + 1;
  }
  while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  return lines;
}

struct Placed {
  Box box;
  bool sized;  // the definition or the procedure gave the box a size
};

Placed placeBox(const ControlDef& c, int x, int y, const BandContext& ctx, std::pair<int, int> byDefault) {
  int left = c.at.x, top = c.at.y, w = c.at.w, h = c.at.h;
  if (ctx.overrides) {
    auto it = ctx.overrides->find(c.equate);
    if (!c.equate.empty() && it != ctx.overrides->end()) {
      const ControlOverride& o = it->second;
      if (o.x) left = *o.x;
      if (o.y) top = *o.y;
      if (o.width) w = *o.width;
      if (o.height) h = *o.height;
    }
  }
  const bool sized = w > 0 && h > 0;
  if (w <= 0) w = byDefault.first;
  if (h <= 0) h = byDefault.second;
  return {Box{x + left, y + top, std::max(0, w), std::max(0, h)}, sized};
}

bool hiddenNow(const ControlDef& c, const BandContext& ctx) {
  if (ctx.overrides && !c.equate.empty()) {
    auto it = ctx.overrides->find(c.equate);
    if (it != ctx.overrides->end() && it->second.hidden) return *it->second.hidden;
  }
  return c.hidden;
}

void fillBackground(const ControlDef& c, const Box& box, const Box& visible, Page& page) {
  if (c.transparent || box.w <= 0 || box.h <= 0 || !visible.intersects(box)) return;
  BoxItem b;
  b.at = box.intersected(visible);
  b.outline = kNone;
  b.fill = c.colour == kDefaultColour ? kWhite : c.colour;
  page.items.emplace_back(b);
}

// A MICR line at the standard's places: its cells counted from the paper's right edge.
void layoutMicr(const ControlDef& c, int y, const Box& visible, const BandContext& ctx, Page& page) {
  const RunFont font = runFont(c.font, *ctx.reportFont);
  TextRun run;
  run.font = font;
  run.colour = runColour(c.font);
  run.text = display(valueOf(c, ctx), font);
  run.x = micrLineLeft(ctx.paperWidth, font, run.text);
  run.y = y + c.at.y;
  if (trimRight(run.text).empty()) return;
  addRun(page, std::move(run), visible, lineMetrics(font));
}

void layoutText(const ControlDef& c, int x, int y, const Box& visible, const BandContext& ctx, Page& page) {
  if (c.micr) return layoutMicr(c, y, visible, ctx, page);
  const RunFont font = runFont(c.font, *ctx.reportFont);
  const LineMetrics m = lineMetrics(font);
  const std::string text = controlText(c, ctx, font);
  const Placed p = placeBox(c, x, y, ctx, defaultTextSize(c, font, text));
  fillBackground(c, p.box, visible, page);
  const Box clip = p.box.intersected(visible);
  TextRun run;
  run.font = font;
  run.colour = runColour(c.font);
  if (c.kind == ControlKind::Text) {
    const auto lines = wrap(text, font, p.box.w);
    for (size_t i = 0; i < lines.size(); ++i) {
      run.y = p.box.y + roundInt(static_cast<double>(i) * m.height);
      if (run.y >= clip.bottom()) break;
      const std::string_view line = alignedText(c, lines[i]);
      run.x = alignedX(c, p.box, font, line, m);
      run.text = std::string(line);
      addRun(page, run, clip, m);
    }
    return;
  }
  const std::string_view shown = alignedText(c, text);
  if (shown.empty()) return;
  run.x = alignedX(c, p.box, font, shown, m);
  run.y = p.box.y;
  run.text = std::string(shown);
  // A box of the picture's default width only places the text: letters wider than the
  // digits it is measured in ("MO", "WM") are not cut.
  addRun(page, std::move(run), p.sized ? clip : visible, m);
}

void layoutCheck(const ControlDef& c, int x, int y, const Box& visible, const BandContext& ctx, Page& page) {
  const RunFont font = runFont(c.font, *ctx.reportFont);
  const LineMetrics m = lineMetrics(font);
  const int side = std::max(60, roundInt(m.ascent * 0.8));
  const int gap = roundInt(m.digit / 2);
  const std::string caption = controlText(c, ctx, font);
  const int w = side + gap + ceilInt(textWidth(font, caption));
  const Placed p = placeBox(c, x, y, ctx, {w, ceilInt(m.height)});
  fillBackground(c, p.box, visible, page);
  const Box clip = p.box.intersected(visible);
  if (clip.w <= 0 || clip.h <= 0) return;
  const Rgb ink = runColour(c.font);
  const Box square{p.box.x, p.box.y + roundInt((m.height - side) / 2), side, side};
  BoxItem b{square, ink, kNone, 0, 10, std::nullopt};
  if (!clip.contains(square)) b.clip = clip;
  page.items.emplace_back(b);
  std::string value = valueOf(c, ctx);
  value = std::string(trimLeft(trimRight(value)));
  if (c.anyText ? !value.empty() : value == c.trueValue) {
    const int in = side / 5;
    for (int k = 0; k < 2; ++k) {
      LineItem l{square.x + in, square.y + in, square.right() - in, square.bottom() - in, 12, ink, b.clip};
      if (k == 1) std::swap(l.y1, l.y2);
      page.items.emplace_back(l);
    }
  }
  if (!caption.empty()) {
    TextRun run{p.box.x + side + gap, p.box.y, font, ink, caption, std::nullopt};
    addRun(page, std::move(run), clip, m);
  }
}

void layoutShape(const ControlDef& c, int x, int y, const Box& visible, const BandContext& ctx, Page& page) {
  const Placed p = placeBox(c, x, y, ctx, {0, 0});
  const Box& at = p.box;
  const Rgb ink = c.outline != kDefaultColour ? c.outline
                  : c.font.colour != kDefaultColour ? c.font.colour : kBlack;
  if (c.kind == ControlKind::Line) {
    const Box extent{std::min(at.x, at.right()), at.y, std::abs(at.w) + 1, at.h + 1};
    if (!visible.intersects(extent)) return;
    LineItem l{at.x, at.y, at.right(), at.bottom(), c.lineWidth, ink, std::nullopt};
    if (!visible.contains(extent)) l.clip = visible;
    page.items.emplace_back(l);
    return;
  }
  if (at.w <= 0 || at.h <= 0 || !visible.intersects(at)) return;
  if (c.kind == ControlKind::Box) {
    BoxItem b{at, ink, c.colour == kDefaultColour ? kNone : c.colour, c.rounded ? kRoundedRadius : 0, c.lineWidth,
              std::nullopt};
    if (!visible.contains(at)) b.clip = visible;
    page.items.emplace_back(b);
    return;
  }
  std::string bytes = valueOf(c, ctx);
  if (bytes.empty()) return;
  ImageItem img{at, std::move(bytes), c.stretched, std::nullopt};
  if (!visible.contains(at)) img.clip = visible;
  page.items.emplace_back(std::move(img));
}

}  // namespace

RunFont runFont(const FontDef& own, const FontDef& report) {
  RunFont f;
  f.face = own.name.empty() ? report.name : own.name;
  f.size = own.size > 0 ? own.size : report.size;
  if (f.size <= 0) f.size = 10;
  f.bold = own.bold || (own.name.empty() && own.size == 0 && report.bold);
  f.italic = own.italic || (own.name.empty() && own.size == 0 && report.italic);
  f.underline = own.underline;
  return f;
}

Rgb runColour(const FontDef& own) { return own.colour == kDefaultColour ? kBlack : own.colour; }

std::pair<int, int> defaultTextSize(const ControlDef& c, const RunFont& font, const std::string& utf8) {
  const LineMetrics m = lineMetrics(font);
  const int height = ceilInt(m.height);
  if (!c.picture.empty()) {
    const int positions = rt::Picture::parse(c.picture).width();
    if (positions > 0) return {ceilInt(positions * m.digit), height};
  }
  return {ceilInt(textWidth(font, trimRight(utf8))), height};
}

void layoutBand(const BandDef& band, int x, int y, const Box& visible, const BandContext& ctx, Page& page) {
  for (const ControlDef& c : band.controls) {
    if (hiddenNow(c, ctx)) continue;
    switch (c.kind) {
      case ControlKind::Box:
      case ControlKind::Line:
      case ControlKind::Image:
        layoutShape(c, x, y, visible, ctx, page);
        break;
      case ControlKind::Check:
        layoutCheck(c, x, y, visible, ctx, page);
        break;
      default:
        layoutText(c, x, y, visible, ctx, page);
    }
  }
}

}  // namespace rt::report
