// Decoding a picture's bytes for drawing: the presenters and the report renderer draw
// every picture through this one decoder, so a picture looks the same on screen and on
// paper. GIF, BMP and PNG go through Qt's readers, JPEG through libjpeg, PCX through the
// reader of our own (Qt has none).
#pragma once

#include <QImage>
#include <string_view>

namespace rt::image {

// The decoded picture; a null image when the bytes are no picture this program reads.
QImage decode(std::string_view bytes);

}  // namespace rt::image
