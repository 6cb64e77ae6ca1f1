// JPEG through libjpeg, the program's declared dependency for it. libjpeg reports a damaged
// file by calling its error exit, which must not return: it jumps back here, where the
// decompressor is destroyed and a null image returned. Nothing that needs a destructor is
// made between the jump's setting and the jump.
//
// The bytes come from an Input a block at a time, never read whole. When they end before
// the picture does, libjpeg is given an end marker and a warning, and the picture is
// refused as one that ends early, as when its data ends before a marker: libjpeg itself
// would show the rest of it grey.
#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include "runtime/image/readers.h"

namespace rt::image {
namespace {

struct ErrorExit {
  jpeg_error_mgr manager;
  std::jmp_buf back;
  bool endedEarly = false;
};

[[noreturn]] void jumpBack(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorExit*>(info->err)->back, 1); }

// Warnings are not shown; those that say the bytes ended before the picture are kept: the
// file's, or its picture data's before a marker (where libjpeg shows the rest grey).
void noteWarning(j_common_ptr info, int level) {
  auto* error = reinterpret_cast<ErrorExit*>(info->err);
  const int code = error->manager.msg_code;
  if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) error->endedEarly = true;
}

struct Source {
  jpeg_source_mgr manager;
  Stream* stream;
  std::array<JOCTET, 16 * 1024> buffer;
};

boolean fillBuffer(j_decompress_ptr info) {
  auto* source = reinterpret_cast<Source*>(info->src);
  size_t n = source->stream->take(reinterpret_cast<char*>(source->buffer.data()), source->buffer.size());
  if (n == 0) {
    info->err->msg_code = JWRN_JPEG_EOF;
    info->err->emit_message(reinterpret_cast<j_common_ptr>(info), -1);
    source->buffer[0] = 0xFF;
    source->buffer[1] = JPEG_EOI;
    n = 2;
  }
  source->manager.next_input_byte = source->buffer.data();
  source->manager.bytes_in_buffer = n;
  return TRUE;
}

void skipData(j_decompress_ptr info, long count) {
  jpeg_source_mgr& m = *info->src;
  if (count <= 0) return;
  while (static_cast<size_t>(count) > m.bytes_in_buffer) {
    count -= static_cast<long>(m.bytes_in_buffer);
    fillBuffer(info);
  }
  m.next_input_byte += count;
  m.bytes_in_buffer -= static_cast<size_t>(count);
}

void nothing(j_decompress_ptr) {}

// The decompressor, its error exit and its source, made ready to read the header.
struct Decompressor {
  jpeg_decompress_struct info;
  ErrorExit error;
  Source source;

  explicit Decompressor(Stream& stream) {
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jumpBack;
    error.manager.emit_message = noteWarning;
    source.stream = &stream;
  }
  // After the jump's setting.
  void create() {
    jpeg_create_decompress(&info);
    // Beyond this libjpeg would need a file of its own for a progressive picture's
    // coefficients, which it has not: it refuses the picture instead.
    info.mem->max_memory_to_use = static_cast<long>(kMostReadingBytes);
    source.manager.init_source = nothing;
    source.manager.fill_input_buffer = fillBuffer;
    source.manager.skip_input_data = skipData;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = nothing;
    source.manager.bytes_in_buffer = 0;
    source.manager.next_input_byte = nullptr;
    info.src = &source.manager;
  }
  Refusal failure() const {
    const int code = error.manager.msg_code;
    if (code == JERR_NO_BACKING_STORE || code == JERR_IMAGE_TOO_BIG) return Refusal::TooLarge;
    return error.endedEarly ? Refusal::EndsEarly : Refusal::NotPicture;
  }
};

// Adobe's CMYK and YCCK pictures come out inverted, as their writers store them.
QRgb fromCmyk(const JSAMPLE* p) {
  const int k = p[3];
  return qRgb(p[0] * k / 255, p[1] * k / 255, p[2] * k / 255);
}

// Decodes into `image`, which the caller made; why not, or Refusal::None. The scale
// divides both sides (1, 2, 4 or 8).
Refusal decompress(const Input& input, int scale, QImage& image) {
  Stream stream(input, 0, input.size());
  Decompressor d(stream);
  jpeg_decompress_struct& info = d.info;
  if (setjmp(d.error.back)) {
    jpeg_destroy_decompress(&info);
    image = QImage();
    return d.failure();
  }
  d.create();
  jpeg_read_header(&info, TRUE);
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  info.scale_num = 1;
  info.scale_denom = static_cast<unsigned>(scale);
  jpeg_calc_output_dimensions(&info);
  if (!fitsLimits(static_cast<int64_t>(info.image_width), static_cast<int64_t>(info.image_height), kMostPixels)) {
    jpeg_destroy_decompress(&info);
    return Refusal::TooLarge;
  }
  image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height), QImage::Format_RGB32);
  if (image.isNull()) {
    jpeg_destroy_decompress(&info);
    return Refusal::TooLarge;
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
  // Reads on to the end marker: a file cut after the last row still ends early.
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  if (d.error.endedEarly) {
    image = QImage();
    return Refusal::EndsEarly;
  }
  return Refusal::None;
}

}  // namespace

bool isJpeg(std::string_view b) {
  return b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8 &&
         static_cast<unsigned char>(b[2]) == 0xFF;
}

QImage readJpeg(const Input& input, int longestAtLeast, Refusal& why) {
  int scale = 1;
  // Decoding at an eighth, a quarter or half the size is much quicker, as long as what
  // comes out is still at least as large as wanted. A header that cannot be read is
  // refused by the decoding, which says why.
  if (longestAtLeast > 0)
    if (const std::optional<Size> full = jpegSize(input)) {
      const int longest = std::max(full->width, full->height);
      for (int s : {8, 4, 2})
        if (longest / s >= longestAtLeast) {
          scale = s;
          break;
        }
    }
  QImage image;
  why = decompress(input, scale, image);
  return image;
}

std::optional<Size> jpegSize(const Input& input) {
  if (!isJpeg(input.head(3))) return std::nullopt;
  Stream stream(input, 0, input.size());
  Decompressor d(stream);
  jpeg_decompress_struct& info = d.info;
  if (setjmp(d.error.back)) {
    jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  d.create();
  jpeg_read_header(&info, TRUE);
  const Size size{static_cast<int>(info.image_width), static_cast<int>(info.image_height)};
  jpeg_destroy_decompress(&info);
  return size;
}

}  // namespace rt::image
