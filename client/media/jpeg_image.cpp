#include "client/media/jpeg_image.h"

#include <SFML/Graphics/Image.hpp>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <jpeglib.h>
}

namespace qm::client::media {
namespace {

// The library's default error handler ends the process; ours jumps back.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

[[noreturn]] void on_jpeg_error(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->back, 1);
}

void no_message(j_common_ptr) {}

// Kept apart from the caller so no C++ object lives across the jump.
bool run_encoder(const std::uint8_t* rgba, int width, int height, int quality, unsigned char** data,
                 unsigned long* size) {
  jpeg_compress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = on_jpeg_error;
  error.manager.output_message = no_message;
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
  if (rgba == nullptr || width <= 0 || height <= 0 || width > 65500 || height > 65500) return out;
  unsigned char* data = nullptr;
  unsigned long size = 0;
  const bool ok = run_encoder(rgba, width, height, quality, &data, &size);
  if (ok && data != nullptr && size > 0) out.assign(data, data + size);
  std::free(data);
  return out;
}

bool decode_jpeg(const std::uint8_t* bytes, std::size_t size, RgbaPicture& out) {
  if (bytes == nullptr || size == 0) return false;
  sf::Image image;
  if (!image.loadFromMemory(bytes, size)) return false;
  const sf::Vector2u extent = image.getSize();
  if (extent.x == 0 || extent.y == 0) return false;
  out.width = static_cast<int>(extent.x);
  out.height = static_cast<int>(extent.y);
  const std::size_t count = static_cast<std::size_t>(extent.x) * extent.y * 4;
  out.pixels.assign(image.getPixelsPtr(), image.getPixelsPtr() + count);
  return true;
}

}  // namespace qm::client::media
