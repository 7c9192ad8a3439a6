/*
 * Turns RGBA pixels into JPEG bytes and back, keeping no state between calls. Encoding checks the
 * size, lets libjpeg write into a buffer it allocates, then copies that into a vector. Decoding
 * goes through the shared picture decoder and fills the result only on success.
 */
#include "client/media/jpeg_image.h"

#include <cstdio>
#include <cstdlib>

#include "client/assets/bounded_image.h"
#include "client/assets/jpeg_error.h"

namespace qm::client::media {
namespace {

// Kept apart from the caller so no C++ object lives across the jump.
bool run_encoder(const std::uint8_t* rgba, int width, int height, int quality, unsigned char** data,
                 unsigned long* size) {
  jpeg_compress_struct info;
  qm::shared::image::JpegError error;
  info.err = qm::shared::image::install_jpeg_error(error);
  // libjpeg reports errors by jumping back here, so this must be armed before the first library
  // call.
  if (setjmp(error.back) != 0) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, data, size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 4;
  info.in_color_space = JCS_EXT_RGBA;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  // Widened before multiplying, as the offset of a late row in a large picture can exceed 32 bits.
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rgba + stride * info.next_scanline);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> encode_jpeg(const std::uint8_t* rgba, int width, int height, int quality) {
  std::vector<std::uint8_t> out;
  // 65500 is libjpeg's own limit for a side.
  if (rgba == nullptr || width <= 0 || height <= 0 || width > 65500 || height > 65500) return out;
  unsigned char* data = nullptr;
  unsigned long size = 0;
  const bool ok = run_encoder(rgba, width, height, quality, &data, &size);
  if (ok && data != nullptr && size > 0) out.assign(data, data + size);
  // Given a null buffer, jpeg_mem_dest allocates with malloc, so free releases it.
  std::free(data);
  return out;
}

bool decode_jpeg(const std::uint8_t* bytes, std::size_t size, RgbaPicture& out) {
  qm::shared::image::RgbaImage image;
  if (!qm::shared::image::decode_rgba(bytes, size, image)) return false;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels = std::move(image.pixels);
  return true;
}

}  // namespace qm::client::media
