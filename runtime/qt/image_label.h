// An image control that is no page view: a picture file or icon the control's text names
// (a pixmap set from outside), or a picture of its own given as bytes, which it draws
// fitted into the control (or into the drawn size the program set), keeping its
// proportions, centred, and again whenever the control is resized.
#pragma once

#include <QLabel>
#include <QImage>
#include <memory>
#include <string>

namespace rt::qt {

class ImageLabel : public QLabel {
 public:
  explicit ImageLabel(QWidget* parent);

  // `bytes` null or empty: no picture of its own. A picture is decoded once, when the
  // bytes change.
  void setPicture(const std::shared_ptr<const std::string>& bytes, QSize drawn);
  bool hasPicture() const { return !image_.isNull(); }
  // What the picture is drawn from, for tests.
  const QImage& pictureImage() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  std::shared_ptr<const std::string> bytes_;
  QImage image_;
  QSize drawn_;
};

}  // namespace rt::qt
