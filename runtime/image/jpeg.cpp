// JPEG through libjpeg, the program's declared dependency for it. libjpeg reports a damaged
// file by calling its error exit, which must not return: it jumps back here, where the
// decompressor is destroyed and a null image returned. Nothing that needs a destructor is
// made between the jump's setting and the jump.
#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "runtime/image/decode.h"
#include "runtime/image/readers.h"

namespace rt::image {
namespace {

struct ErrorExit {
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

[[noreturn]] void jumpBack(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorExit*>(info->err)->back, 1); }
void quiet(j_common_ptr, int) {}

// Adobe's CMYK and YCCK pictures come out inverted, as their writers store them.
QRgb fromCmyk(const JSAMPLE* p) {
  const int k = p[3];
  return qRgb(p[0] * k / 255, p[1] * k / 255, p[2] * k / 255);
}

// Decodes into `image`, which the caller made; false on any error. The scale divides
// both sides (1, 2, 4 or 8).
bool decompress(std::string_view bytes, int scale, QImage& image) {
  jpeg_decompress_struct info;
  ErrorExit error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = jumpBack;
  error.manager.emit_message = quiet;
  if (setjmp(error.back)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  info.scale_num = 1;
  info.scale_denom = static_cast<unsigned>(scale);
  jpeg_calc_output_dimensions(&info);
  if (!fitsLimits(static_cast<int64_t>(info.output_width), static_cast<int64_t>(info.output_height))) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height), QImage::Format_RGB32);
  if (image.isNull()) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_start_decompress(&info);
  const int components = info.output_components;
  JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                             info.output_width * static_cast<unsigned>(components), 1);
  while (info.output_scanline < info.output_height) {
    const int y = static_cast<int>(info.output_scanline);
    jpeg_read_scanlines(&info, row, 1);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    const JSAMPLE* in = row[0];
    for (unsigned x = 0; x < info.output_width; ++x, in += components)
      out[x] = cmyk ? fromCmyk(in) : qRgb(in[0], in[1], in[2]);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

bool isJpeg(std::string_view b) {
  return b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8 &&
         static_cast<unsigned char>(b[2]) == 0xFF;
}

QImage readJpegScaled(std::string_view bytes, int longestAtLeast) {
  if (!isJpeg(bytes)) return QImage();
  int scale = 1;
  if (longestAtLeast > 0) {
    // Decoding at an eighth, a quarter or half the size is much quicker, as long as
    // what comes out is still at least as large as wanted.
    std::optional<Size> full = jpegSize(bytes);
    if (!full) return QImage();
    const int longest = std::max(full->width, full->height);
    for (int s : {8, 4, 2})
      if (longest / s >= longestAtLeast) {
        scale = s;
        break;
      }
  }
  QImage image;
  if (!decompress(bytes, scale, image)) return QImage();
  return image;
}

QImage readJpeg(std::string_view bytes) { return readJpegScaled(bytes, 0); }

std::optional<Size> jpegSize(std::string_view bytes) {
  if (!isJpeg(bytes)) return std::nullopt;
  jpeg_decompress_struct info;
  ErrorExit error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = jumpBack;
  error.manager.emit_message = quiet;
  if (setjmp(error.back)) {
    jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  const Size size{static_cast<int>(info.image_width), static_cast<int>(info.image_height)};
  jpeg_destroy_decompress(&info);
  return size;
}

}  // namespace rt::image
