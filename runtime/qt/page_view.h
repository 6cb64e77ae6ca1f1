// An image control that shows a report's page file: fitted to the control (the preview's
// thumbnails) or drawn at a size of its own with scroll bars (the zoomed page). The page is
// drawn by the report renderer, so the screen shows what the printer gets.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QString>
#include <functional>

namespace rt::qt {

class PageView : public QAbstractScrollArea {
 public:
  explicit PageView(QWidget* parent);

  // `drawn` empty: fit the page to the control. Offsets in pixels.
  void showPage(const QString& path, QSize drawn, QPoint offset);
  QPoint offset() const;
  // The user scrolled (pixels); not called for offsets the program set.
  std::function<void(QPoint)> onScrolled;
  // What is drawn now, for tests: the page's image at its drawn size.
  const QImage& image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  QSize targetSize() const;
  void render();
  void updateBars();

  QString path_;
  QSize drawn_;
  QImage image_;
  QString imagePath_;
  QSize imageFor_;
  int setting_ = 0;  // > 0 while the program's offsets are applied
};

}  // namespace rt::qt
