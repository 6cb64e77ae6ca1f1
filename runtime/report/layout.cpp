#include "runtime/report/layout.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "runtime/report/metrics.h"
#include "runtime/report/micr.h"
#include "runtime/report/painted_cells.h"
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

// A control's picture, parsed once: a report lays the same controls out for every record.
const rt::Picture& pictureOf(const std::string& picture) {
  thread_local std::unordered_map<std::string, rt::Picture> parsed;
  auto it = parsed.find(picture);
  if (it == parsed.end()) it = parsed.emplace(picture, rt::Picture::parse(picture)).first;
  return it->second;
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
      return display(rt::formatValue(pictureOf(c.picture), raw), font);
    }
    case ControlKind::PageNumber: {
      const Decimal n(ctx.pageNumber);
      return c.picture.empty() ? n.plain() : rt::formatValue(pictureOf(c.picture), n);
    }
    case ControlKind::Sum: {
      Decimal total;
      if (ctx.sums) {
        auto it = ctx.sums->find(c.use);
        if (it != ctx.sums->end()) total = it->second;
      }
      return c.picture.empty() ? total.plain() : rt::formatValue(pictureOf(c.picture), total);
    }
    default:
      return {};
  }
}

Box grown(const Box& b, int by) { return Box{b.x - by, b.y - by, b.w + 2 * by, b.h + 2 * by}; }

// The page being laid out and where it has been painted so far.
struct Canvas {
  Page& page;
  PaintedCells& painted;
  // Adds `item`, whose ink lies within `ink` and its clip.
  template <typename T>
  void paint(T item, const Box& ink) {
    painted.mark(item.clip ? ink.intersected(*item.clip) : ink);
    page.items.emplace_back(std::move(item));
  }
};

// Adds a text run unless it lies wholly outside `clip`; clips it only when it crosses.
void addRun(Canvas& canvas, TextRun run, const Box& clip, const LineMetrics& m) {
  const Box extent{run.x, run.y, ceilInt(textWidth(run.font, run.text)), ceilInt(m.height)};
  if (clip.w <= 0 || clip.h <= 0 || !clip.intersects(extent)) return;
  if (!clip.contains(extent)) run.clip = clip;
  // Letters may reach a little beyond their advances (an italic's slant, a j's tail).
  canvas.paint(std::move(run), grown(extent, ceilInt(m.height / 8)));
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
      const int places = c.picture.empty() ? 0 : pictureOf(c.picture).places();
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

// A text control as the band places it: its box, where its text is cut, and its look.
struct Prepared {
  Placed at;
  Box clip;
  RunFont font;
  std::string text;
};

bool isTextLike(const ControlDef& c) {
  switch (c.kind) {
    case ControlKind::Box:
    case ControlKind::Line:
    case ControlKind::Image:
      return false;
    default:
      return !c.micr;
  }
}

// The texts beside one on its line: where the nearest one to its right starts, and
// whether one starts to its left.
struct Neighbours {
  std::optional<int> next;
  bool follows = false;
};

// Where a text is cut: a sized box (and a multi-line text's box, which its lines wrap
// in) at its edges; every text at the band's cell and where the next text on its line
// starts, and one that follows another on its line at its own start (a right-aligned
// value too long for its box would run back over its caption). A box of the picture's
// default width only places the text: letters wider than the digits it is measured in
// ("MO", "WM") run on until one of those edges.
Box cutOf(const ControlDef& c, const Placed& p, const Box& visible, const BandContext& ctx, const Neighbours& beside) {
  Box clip = p.sized || c.kind == ControlKind::Text ? p.box.intersected(visible) : visible;
  if (ctx.cell) clip = clip.intersected(*ctx.cell);
  if (beside.next) clip.w = std::max(0, std::min(clip.right(), *beside.next) - clip.x);
  if (beside.follows && clip.x < p.box.x) clip = clip.intersected(Box{p.box.x, clip.y, clip.right() - p.box.x, clip.h});
  return clip;
}

// Paints a text's opaque background inside where its text is cut, so that it never
// covers a neighbour's cell or a neighbour's text.
// White over bare paper paints nothing, and is left out: a report of many fields would
// otherwise carry a box for every one of them to its page files and its printer.
void fillBackground(const ControlDef& c, const Prepared& t, Canvas& canvas) {
  if (c.transparent) return;
  const Box at = t.at.box.intersected(t.clip);
  if (at.w <= 0 || at.h <= 0) return;
  BoxItem b;
  b.at = at;
  b.outline = kNone;
  b.fill = c.colour == kDefaultColour ? kWhite : c.colour;
  if (b.fill == kWhite && !canvas.painted.any(at)) return;
  canvas.paint(b, at);
}

// A MICR line at the standard's places: its cells counted from the paper's right edge.
void layoutMicr(const ControlDef& c, int y, const Box& visible, const BandContext& ctx, Canvas& canvas) {
  const RunFont font = runFont(c.font, *ctx.reportFont);
  TextRun run;
  run.font = font;
  run.colour = runColour(c.font);
  run.text = display(valueOf(c, ctx), font);
  run.x = micrLineLeft(ctx.paperWidth, font, run.text);
  run.y = y + c.at.y;
  if (trimRight(run.text).empty()) return;
  addRun(canvas, std::move(run), visible, lineMetrics(font));
}

// The check box's default size: the square, a gap and its caption.
std::pair<int, int> checkSize(const RunFont& font, const std::string& caption) {
  const LineMetrics m = lineMetrics(font);
  const int side = std::max(60, roundInt(m.ascent * 0.8));
  return {side + roundInt(m.digit / 2) + ceilInt(textWidth(font, caption)), ceilInt(m.height)};
}

// The text's look and place; where it is cut comes once its neighbours are known.
Prepared prepare(const ControlDef& c, int x, int y, const BandContext& ctx) {
  Prepared t;
  t.font = runFont(c.font, *ctx.reportFont);
  t.text = controlText(c, ctx, t.font);
  const auto byDefault = c.kind == ControlKind::Check ? checkSize(t.font, t.text) : defaultTextSize(c, t.font, t.text);
  t.at = placeBox(c, x, y, ctx, byDefault);
  return t;
}

void layoutText(const ControlDef& c, const Prepared& t, Canvas& canvas) {
  const LineMetrics m = lineMetrics(t.font);
  const Box& box = t.at.box;
  TextRun run;
  run.font = t.font;
  run.colour = runColour(c.font);
  if (c.kind == ControlKind::Text) {
    const auto lines = wrap(t.text, t.font, box.w);
    for (size_t i = 0; i < lines.size(); ++i) {
      run.y = box.y + roundInt(static_cast<double>(i) * m.height);
      if (run.y >= t.clip.bottom()) break;
      const std::string_view line = alignedText(c, lines[i]);
      run.x = alignedX(c, box, t.font, line, m);
      run.text = std::string(line);
      addRun(canvas, run, t.clip, m);
    }
    return;
  }
  const std::string_view shown = alignedText(c, t.text);
  if (shown.empty()) return;
  run.x = alignedX(c, box, t.font, shown, m);
  run.y = box.y;
  run.text = std::string(shown);
  addRun(canvas, std::move(run), t.clip, m);
}

void layoutCheck(const ControlDef& c, const Prepared& t, const BandContext& ctx, Canvas& canvas) {
  const LineMetrics m = lineMetrics(t.font);
  const int side = std::max(60, roundInt(m.ascent * 0.8));
  const int gap = roundInt(m.digit / 2);
  const Box& box = t.at.box;
  const Box& clip = t.clip;
  if (clip.w <= 0 || clip.h <= 0) return;
  const Rgb ink = runColour(c.font);
  const Box square{box.x, box.y + roundInt((m.height - side) / 2), side, side};
  BoxItem b{square, ink, kNone, 0, 10, std::nullopt};
  if (!clip.contains(square)) b.clip = clip;
  canvas.paint(b, grown(square, b.width));
  std::string value = valueOf(c, ctx);
  value = std::string(trimLeft(trimRight(value)));
  if (c.anyText ? !value.empty() : value == c.trueValue) {
    const int in = side / 5;
    for (int k = 0; k < 2; ++k) {
      LineItem l{square.x + in, square.y + in, square.right() - in, square.bottom() - in, 12, ink, b.clip};
      if (k == 1) std::swap(l.y1, l.y2);
      canvas.paint(l, square);
    }
  }
  if (!t.text.empty()) {
    TextRun run{box.x + side + gap, box.y, t.font, ink, t.text, std::nullopt};
    addRun(canvas, std::move(run), clip, m);
  }
}

// The height a text's letters take on its line: from its top to its baseline (lines set
// closer than their fonts' descent still stand one above the other); a multi-line text
// its box.
std::pair<int, int> lineOf(const ControlDef& c, const Prepared& t) {
  const int h = c.kind == ControlKind::Text ? t.at.box.h : ceilInt(lineMetrics(t.font).ascent);
  return {t.at.box.y, t.at.box.y + h};
}

// The neighbours of each text of the band on its line: those that print something and
// share some of its line's height.
std::vector<Neighbours> onLine(const BandDef& band, const std::vector<std::optional<Prepared>>& texts) {
  const size_t n = band.controls.size();
  auto shows = [&](size_t i) {
    return texts[i] && (band.controls[i].kind == ControlKind::Check || !trimRight(texts[i]->text).empty());
  };
  // Which texts print something is found once: a band of many fields (an invoice's 74)
  // would otherwise trim every text again for every other one.
  std::vector<std::pair<int, int>> lines(n);
  std::vector<size_t> showing;
  showing.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    if (texts[i]) lines[i] = lineOf(band.controls[i], *texts[i]);
    if (shows(i)) showing.push_back(i);
  }
  std::vector<Neighbours> beside(n);
  for (size_t i = 0; i < n; ++i) {
    if (!texts[i]) continue;
    const auto [top, bottom] = lines[i];
    const int left = texts[i]->at.box.x;
    for (const size_t j : showing) {
      if (j == i) continue;
      const auto [otherTop, otherBottom] = lines[j];
      if (otherTop >= bottom || top >= otherBottom) continue;
      const int start = texts[j]->at.box.x;
      std::optional<int>& next = beside[i].next;
      if (start > left && (!next || start < *next)) next = start;
      if (start < left) beside[i].follows = true;
    }
  }
  return beside;
}

void layoutShape(const ControlDef& c, int x, int y, const Box& visible, const BandContext& ctx, Canvas& canvas) {
  const Placed p = placeBox(c, x, y, ctx, {0, 0});
  const Box& at = p.box;
  const Rgb ink = c.outline != kDefaultColour ? c.outline
                  : c.font.colour != kDefaultColour ? c.font.colour : kBlack;
  if (c.kind == ControlKind::Line) {
    const Box extent{std::min(at.x, at.right()), at.y, std::abs(at.w) + 1, at.h + 1};
    if (!visible.intersects(extent)) return;
    LineItem l{at.x, at.y, at.right(), at.bottom(), c.lineWidth, ink, std::nullopt};
    if (!visible.contains(extent)) l.clip = visible;
    canvas.paint(l, grown(extent, std::max(c.lineWidth, 10)));
    return;
  }
  if (at.w <= 0 || at.h <= 0 || !visible.intersects(at)) return;
  if (c.kind == ControlKind::Box) {
    BoxItem b{at, ink, c.colour == kDefaultColour ? kNone : c.colour, c.rounded ? kRoundedRadius : 0, c.lineWidth,
              std::nullopt};
    if (!visible.contains(at)) b.clip = visible;
    canvas.paint(b, grown(at, std::max(c.lineWidth, 10)));
    return;
  }
  std::string bytes = valueOf(c, ctx);
  if (bytes.empty()) return;
  ImageItem img{at, std::move(bytes), c.stretched, std::nullopt};
  if (!visible.contains(at)) img.clip = visible;
  canvas.paint(std::move(img), at);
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
    const int positions = pictureOf(c.picture).width();
    if (positions > 0) return {ceilInt(positions * m.digit), height};
  }
  return {ceilInt(textWidth(font, trimRight(utf8))), height};
}

void layoutBand(const BandDef& band, int x, int y, const Box& visible, const BandContext& ctx, Page& page,
                PaintedCells& painted) {
  Canvas canvas{page, painted};
  const size_t n = band.controls.size();
  std::vector<std::optional<Prepared>> texts(n);
  for (size_t i = 0; i < n; ++i) {
    const ControlDef& c = band.controls[i];
    if (isTextLike(c) && !hiddenNow(c, ctx)) texts[i] = prepare(c, x, y, ctx);
  }
  const auto beside = onLine(band, texts);
  // Shapes and the texts' backgrounds first, in the definition's order; then the texts,
  // which nothing of the band covers.
  for (size_t i = 0; i < n; ++i) {
    const ControlDef& c = band.controls[i];
    if (texts[i]) {
      texts[i]->clip = cutOf(c, texts[i]->at, visible, ctx, beside[i]);
      fillBackground(c, *texts[i], canvas);
    } else if (!c.micr && !hiddenNow(c, ctx)) {
      layoutShape(c, x, y, visible, ctx, canvas);
    }
  }
  for (size_t i = 0; i < n; ++i) {
    const ControlDef& c = band.controls[i];
    if (c.micr && !hiddenNow(c, ctx))
      layoutMicr(c, y, visible, ctx, canvas);
    else if (texts[i] && c.kind == ControlKind::Check)
      layoutCheck(c, *texts[i], ctx, canvas);
    else if (texts[i])
      layoutText(c, *texts[i], canvas);
  }
}

}  // namespace rt::report
