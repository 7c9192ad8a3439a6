#include "client/assets/jpeg_decode.h"

#include <cstdio>
#include <new>

#include "client/assets/jpeg_error.h"

extern "C" {
#include <jerror.h>
}

namespace qm::shared::image {
namespace {

// Real pictures have a few dozen scans; thousands of tiny ones would make a
// small file cost minutes.
constexpr int kMaxScans = 1000;

struct JpegRead {
  jpeg_decompress_struct info{};
  JpegError error{};
  jpeg_progress_mgr progress{};
  bool finishing = false;
};

[[noreturn]] void fail_with(j_common_ptr info, const char* reason) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  std::snprintf(error->message, sizeof error->message, "%s", reason);
  std::longjmp(error->back, 1);
}

void on_progress(j_common_ptr info) {
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans) fail_with(info, "too many scans");
}

// libjpeg reads a stream that ends early as grey to the last row, with only
// a warning; a cut picture is refused instead. A missing end marker after the
// last row is still accepted, as the window library's loader accepts it.
void on_message(j_common_ptr info, int level) {
  const auto* read = static_cast<const JpegRead*>(info->client_data);
  if (level == -1 && info->err->msg_code == JWRN_JPEG_EOF && !read->finishing) info->err->error_exit(info);
}

bool read_header(JpegRead& r, const std::uint8_t* bytes, std::size_t size) {
  r.info.err = install_jpeg_error(r.error);
  r.error.manager.emit_message = on_message;
  r.info.client_data = &r;
  if (setjmp(r.error.back) != 0) return false;
  jpeg_create_decompress(&r.info);
  r.info.mem->max_memory_to_use = static_cast<long>(kLibraryMemoryCap);
  r.progress.progress_monitor = on_progress;
  r.info.progress = &r.progress;
  jpeg_mem_src(&r.info, bytes, static_cast<unsigned long>(size));
  jpeg_read_header(&r.info, TRUE);
  const bool four_channels = r.info.jpeg_color_space == JCS_CMYK || r.info.jpeg_color_space == JCS_YCCK;
  r.info.out_color_space = four_channels ? JCS_CMYK : JCS_EXT_RGBA;
  return true;
}

bool read_pixels(JpegRead& r, std::uint8_t* pixels) {
  if (setjmp(r.error.back) != 0) return false;
  jpeg_start_decompress(&r.info);
  if (r.info.output_components != 4) fail_with(reinterpret_cast<j_common_ptr>(&r.info), "unexpected channels");
  const std::size_t stride = static_cast<std::size_t>(r.info.output_width) * 4;
  while (r.info.output_scanline < r.info.output_height) {
    JSAMPROW row = pixels + stride * r.info.output_scanline;
    jpeg_read_scanlines(&r.info, &row, 1);
  }
  r.finishing = true;
  jpeg_finish_decompress(&r.info);
  return true;
}

// Adobe's inverted CMYK (YCCK arrives as the same after libjpeg's
// conversion) to RGB the way the window library's loader does it.
std::uint8_t scaled(std::uint8_t value, std::uint8_t key) {
  const unsigned t = unsigned{value} * key + 128;
  return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

void cmyk_to_rgba(std::vector<std::uint8_t>& pixels) {
  for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
    const std::uint8_t key = pixels[i + 3];
    for (std::size_t c = 0; c < 3; ++c) pixels[i + c] = scaled(pixels[i + c], key);
    pixels[i + 3] = 255;
  }
}

bool decode(JpegRead& r, const std::uint8_t* bytes, std::size_t size, const ImageCaps& caps, RgbaImage& out,
            std::string& error) {
  if (!read_header(r, bytes, size)) {
    error = r.error.message;
    return false;
  }
  const std::size_t count = capped_rgba_bytes(r.info.image_width, r.info.image_height, caps);
  if (count == 0) {
    error = "size " + std::to_string(r.info.image_width) + "x" + std::to_string(r.info.image_height) +
            " past the limit";
    return false;
  }
  RgbaImage decoded;
  try {
    decoded.pixels.resize(count);
  } catch (const std::bad_alloc&) {
    error = "out of memory";
    return false;
  }
  if (!read_pixels(r, decoded.pixels.data())) {
    error = r.error.message;
    return false;
  }
  if (r.info.out_color_space == JCS_CMYK) cmyk_to_rgba(decoded.pixels);
  decoded.width = r.info.output_width;
  decoded.height = r.info.output_height;
  out = std::move(decoded);
  return true;
}

}  // namespace

bool decode_jpeg_bounded(const std::uint8_t* bytes, std::size_t size, const ImageCaps& caps, RgbaImage& out,
                         std::string& error) {
  JpegRead read;
  const bool ok = decode(read, bytes, size, caps, out, error);
  jpeg_destroy_decompress(&read.info);
  return ok;
}

}  // namespace qm::shared::image
