/*
 * Keeps one decoded image that each paint rescales; while it is null, painting is left to QLabel's
 * own text or pixmap.
 */
#include "runtime/qt/image_label.h"

#include <QPainter>

#include "runtime/image/decode.h"

namespace rt::qt {

ImageLabel::ImageLabel(QWidget* parent) : QLabel(parent) { setAlignment(Qt::AlignCenter); }

void ImageLabel::setPicture(const std::shared_ptr<const std::string>& bytes, QSize drawn) {
  if (!bytes || bytes->empty()) {
    bytes_.reset();
    image_ = QImage();
  } else if (bytes != bytes_) {
    // Pointers are compared, not contents, so equal bytes in another string are decoded again.
    bytes_ = bytes;
    image_ = rt::image::decode(*bytes);
  }
  drawn_ = drawn;
  update();
}

void ImageLabel::paintEvent(QPaintEvent* e) {
  if (image_.isNull()) return QLabel::paintEvent(e);
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  const QSize room = drawn_.isEmpty() ? size() : drawn_;
  // With no drawn size, a 200x100 image in a 100x100 control becomes 100x50, placed at y = 25.
  const QSize fitted = image_.size().scaled(room, Qt::KeepAspectRatio);
  const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
  p.drawImage(target, image_);
}

}  // namespace rt::qt
