#include "runtime/qt/page_view.h"

#include <QPainter>
#include <QScrollBar>

#include "runtime/report/page.h"
#include "runtime/report/render.h"

namespace rt::qt {

PageView::PageView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFrameStyle(QFrame::NoFrame);
  // A page is looked at, not typed into: a click on it (which may replace it by another)
  // leaves the focus on the control that has it, where the window's keys are seen.
  setFocusPolicy(Qt::NoFocus);
  viewport()->setAutoFillBackground(true);
  QPalette pal = viewport()->palette();
  pal.setColor(QPalette::Window, Qt::white);
  viewport()->setPalette(pal);
  auto scrolled = [this] {
    if (!setting_ && onScrolled) onScrolled(offset());
  };
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
}

QPoint PageView::offset() const { return {horizontalScrollBar()->value(), verticalScrollBar()->value()}; }

void PageView::showPage(const QString& path, QSize drawn, QPoint offset) {
  path_ = path;
  drawn_ = drawn;
  render();
  ++setting_;
  updateBars();
  horizontalScrollBar()->setValue(offset.x());
  verticalScrollBar()->setValue(offset.y());
  --setting_;
  viewport()->update();
}

QSize PageView::targetSize() const { return drawn_.isEmpty() ? viewport()->size() : drawn_; }

// A fitted page keeps its proportions inside the control; a zoomed one is drawn as wide as
// asked, its height following, since dialog units across and down differ from font to
// font. A page that cannot be read (its report closed meanwhile) shows as a blank sheet.
void PageView::render() {
  const QSize size = targetSize();
  if (path_ == imagePath_ && size == imageFor_) return;
  imagePath_ = path_;
  imageFor_ = size;
  image_ = QImage();
  if (path_.isEmpty() || size.isEmpty()) return;
  try {
    const report::Page page = report::readPageFile(path_.toStdString());
    image_ = drawn_.isEmpty() ? report::renderPageToFit(page, size)
                              : report::renderPage(page, size.width() * 1000.0 / page.width);
  } catch (const report::PageFileError&) {
    image_ = QImage(size, QImage::Format_RGB32);
    image_.fill(Qt::white);
  }
}

void PageView::updateBars() {
  const QSize view = viewport()->size();
  const QSize size = image_.isNull() ? targetSize() : image_.size();
  horizontalScrollBar()->setRange(0, std::max(0, size.width() - view.width()));
  verticalScrollBar()->setRange(0, std::max(0, size.height() - view.height()));
  horizontalScrollBar()->setPageStep(view.width());
  verticalScrollBar()->setPageStep(view.height());
}

void PageView::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  if (image_.isNull()) return;
  // A fitted page stands in the middle of its cell; a larger one scrolls.
  QPoint at(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
  const QSize view = viewport()->size();
  if (image_.width() < view.width()) at.setX((view.width() - image_.width()) / 2);
  if (image_.height() < view.height()) at.setY((view.height() - image_.height()) / 2);
  p.drawImage(at, image_);
}

void PageView::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  render();
  ++setting_;
  updateBars();
  --setting_;
}

void PageView::scrollContentsBy(int, int) { viewport()->update(); }

}  // namespace rt::qt
