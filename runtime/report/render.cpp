#include "runtime/report/render.h"

#include <iterator>
#include <list>
#include <mutex>
#include <utility>

#include <QBuffer>
#include <QFile>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRawFont>

#include "runtime/image/decode.h"
#include "runtime/report/metrics.h"
#include "runtime/report/micr.h"
#include "runtime/report/qt_font.h"
#include "runtime/report/shaping.h"
#include "runtime/value/heap.h"

namespace rt::report {
namespace {

QColor colourOf(Rgb rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb) | 0xFF000000u); }

QRectF rectOf(const Box& b) { return QRectF(b.x, b.y, b.w, b.h); }

// A pen width of 0 is the device's thinnest line, which on a 1200 dpi printer would be
// too faint to see; hairlines are drawn 1/100 inch wide instead.
QPen penOf(Rgb rgb, int width) {
  QPen pen(colourOf(rgb));
  pen.setWidthF(width > 0 ? width : 10);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

// The pictures drawn last, decoded: pages repeat one picture on many items (a logo on
// every check of a stock), and a PDF file embeds a picture drawn from the same image
// again only once.
QImage decoded(const std::string& bytes) {
  constexpr size_t kKept = 4;
  static std::mutex mutex;
  static std::list<std::pair<std::string, QImage>> recent;  // the latest first
  {
    std::lock_guard lock(mutex);
    for (auto it = recent.begin(); it != recent.end(); ++it)
      if (it->first == bytes) {
        recent.splice(recent.begin(), recent, it);
        return it->second;
      }
  }
  QImage image = rt::image::decode(bytes);
  std::lock_guard lock(mutex);
  recent.emplace_front(bytes, image);
  if (recent.size() > kKept) recent.pop_back();
  return image;
}

// Qt's PDF engine builds every page in buffers of several megabytes and frees them when
// the page is written: they are kept in the heap to be reused. Set once, when the
// renderer is linked in (a program sets it as well when it starts).
[[maybe_unused]] const bool kPageBuffersKept = [] {
  rt::keepFreedHeap();
  return true;
}();

class Clip {
 public:
  Clip(QPainter& p, const std::optional<Box>& clip) : p_(p), on_(clip.has_value()) {
    if (on_) {
      p_.save();
      p_.setClipRect(rectOf(*clip), Qt::IntersectClip);
    }
  }
  ~Clip() {
    if (on_) p_.restore();
  }

 private:
  QPainter& p_;
  bool on_;
};

struct Draw {
  QPainter& p;

  void operator()(const TextRun& t) const {
    Clip clip(p, t.clip);
    if (isMicrFont(t.font)) {
      const double k = t.font.size / kMicrStandardPoints;
      p.save();
      p.translate(t.x, t.y + kMicrBaseline * k);
      p.scale(k, k);
      p.fillPath(micrLine(t.text), colourOf(t.colour));
      p.restore();
      return;
    }
    const double k = runScale(t.font);
    p.save();
    p.translate(t.x, t.y + lineMetrics(t.font).ascent);
    p.scale(k, k);
    p.setPen(colourOf(t.colour));
    if (t.font.underline) {
      // A glyph run's underline covers only its first glyph: the painter lays it out.
      p.setFont(measuringFont(t.font));
      p.drawText(QPointF(0, 0), runText(t.font, t.text));
    } else {
      for (const QGlyphRun& run : shapedRuns(t.font, t.text)) p.drawGlyphRun(QPointF(0, 0), run);
    }
    p.restore();
  }
  void operator()(const LineItem& l) const {
    Clip clip(p, l.clip);
    p.setPen(penOf(l.colour, l.width));
    p.drawLine(QPointF(l.x1, l.y1), QPointF(l.x2, l.y2));
  }
  void operator()(const BoxItem& b) const {
    Clip clip(p, b.clip);
    QRectF r = rectOf(b.at);
    if (b.outline != kNone) {
      const double half = (b.width > 0 ? b.width : 10) / 2.0;
      r.adjust(half, half, -half, -half);  // the outline stays inside the box
      p.setPen(penOf(b.outline, b.width));
    } else {
      p.setPen(Qt::NoPen);
    }
    p.setBrush(b.fill == kNone ? QBrush(Qt::NoBrush) : QBrush(colourOf(b.fill)));
    if (b.radius > 0)
      p.drawRoundedRect(r, b.radius, b.radius);
    else
      p.drawRect(r);
    p.setBrush(Qt::NoBrush);
  }
  void operator()(const ImageItem& i) const {
    const QImage image = decoded(i.bytes);
    if (image.isNull()) return;
    Clip clip(p, i.clip);
    QRectF target = rectOf(i.at);
    if (!i.stretched) {
      QSizeF fitted = QSizeF(image.size()).scaled(target.size(), Qt::KeepAspectRatio);
      target = QRectF(target.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    }
    p.drawImage(target, image);
  }
};

// Unclipped texts that follow each other in one face, size and colour are drawn as one
// glyph run per font: the PDF engine writes a graphics state, a transform and a text
// object for every run it is given, which on a page of short values costs more than their
// glyphs. Not where the toolkit slants an upright face itself, which it does about the
// run's origin.
class TextBatch {
 public:
  explicit TextBatch(QPainter& p) : p_(p) {}
  TextBatch(const TextBatch&) = delete;
  TextBatch& operator=(const TextBatch&) = delete;

  // False when the text is to be drawn on its own, after what the batch holds.
  bool add(const TextRun& t) {
    if (t.clip || t.font.underline || isMicrFont(t.font)) return false;
    const QList<QGlyphRun> runs = shapedRuns(t.font, t.text);
    for (const QGlyphRun& run : runs)
      if (t.font.italic && run.rawFont().style() == QFont::StyleNormal) return false;
    if (!parts_.empty() && (t.font != font_ || t.colour != colour_)) flush();
    font_ = t.font;
    colour_ = t.colour;
    const double k = runScale(t.font);
    const QPointF origin(t.x / k, (t.y + lineMetrics(t.font).ascent) / k);
    for (const QGlyphRun& run : runs) {
      Part& part = partFor(run.rawFont());
      part.glyphs.append(run.glyphIndexes());
      for (const QPointF& at : run.positions()) part.at.push_back(at + origin);
    }
    return true;
  }

  void flush() {
    if (parts_.empty()) return;
    const double k = runScale(font_);
    p_.save();
    p_.scale(k, k);
    p_.setPen(colourOf(colour_));
    for (const Part& part : parts_) {
      QGlyphRun run;
      run.setRawFont(part.font);
      run.setGlyphIndexes(part.glyphs);
      run.setPositions(part.at);
      p_.drawGlyphRun(QPointF(0, 0), run);
    }
    p_.restore();
    parts_.clear();
  }

 private:
  struct Part {
    QRawFont font;
    QList<quint32> glyphs;
    QList<QPointF> at;
  };

  Part& partFor(const QRawFont& font) {
    for (Part& part : parts_)
      if (part.font == font) return part;
    parts_.push_back(Part{font, {}, {}});
    return parts_.back();
  }

  QPainter& p_;
  RunFont font_;
  Rgb colour_ = kBlack;
  std::vector<Part> parts_;
};

void paintOn(QPainter& painter, const Page& page, double unitsPerThousandth) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.scale(unitsPerThousandth, unitsPerThousandth);
  painter.setClipRect(QRectF(0, 0, page.width, page.height));
  drawPage(painter, page);
}

}  // namespace

void drawPage(QPainter& painter, const Page& page) {
  Draw draw{painter};
  TextBatch texts(painter);
  for (const auto& item : page.items) {
    const auto* t = std::get_if<TextRun>(&item);
    if (t && texts.add(*t)) continue;
    texts.flush();
    std::visit(draw, item);
  }
  texts.flush();
}

QImage renderPage(const Page& page, double dotsPerInch) {
  const double k = dotsPerInch / 1000.0;
  QImage image(std::max(1, qRound(page.width * k)), std::max(1, qRound(page.height * k)), QImage::Format_RGB32);
  const int dotsPerMetre = qRound(dotsPerInch / 0.0254);
  image.setDotsPerMeterX(dotsPerMetre);
  image.setDotsPerMeterY(dotsPerMetre);
  image.fill(Qt::white);
  QPainter painter(&image);
  paintOn(painter, page, k);
  return image;
}

QImage renderPageToFit(const Page& page, QSize box) {
  if (box.isEmpty() || page.width <= 0 || page.height <= 0) return QImage();
  const double dpi = std::min(box.width() * 1000.0 / page.width, box.height() * 1000.0 / page.height);
  return renderPage(page, dpi);
}

bool writePng(const Page& page, const std::string& path, double dotsPerInch) {
  return renderPage(page, dotsPerInch).save(QString::fromStdString(path), "PNG");
}

bool writePdf(const std::vector<Page>& pages, const std::string& path, const std::string& title) {
  if (pages.empty()) return false;
  QPdfWriter pdf(QString::fromStdString(path));
  constexpr int kResolution = 1200;
  pdf.setResolution(kResolution);
  pdf.setTitle(QString::fromStdString(title));
  pdf.setCreator(QStringLiteral("Zandrel"));
  auto sizeOf = [](const Page& p) {
    return QPageSize(QSizeF(p.width / 1000.0, p.height / 1000.0), QPageSize::Inch, QString(), QPageSize::ExactMatch);
  };
  pdf.setPageSize(sizeOf(pages.front()));
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter;
  if (!painter.begin(&pdf)) return false;
  for (size_t i = 0; i < pages.size(); ++i) {
    if (i > 0) {
      pdf.setPageSize(sizeOf(pages[i]));
      if (!pdf.newPage()) return false;
    }
    painter.save();
    paintOn(painter, pages[i], kResolution / 1000.0);
    painter.restore();
  }
  return painter.end() && QFile(QString::fromStdString(path)).size() > 0;
}

bool writePdf(const std::vector<std::string>& pageFiles, const std::string& path, const std::string& title) {
  std::vector<Page> pages;
  try {
    for (const auto& f : pageFiles) pages.push_back(readPageFile(f));
  } catch (const PageFileError&) {
    return false;
  }
  return writePdf(pages, path, title);
}

}  // namespace rt::report
