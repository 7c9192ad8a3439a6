/*
 * Decodes a PNG held in memory into RGBA bytes by driving libpng through its callbacks. One
 * PngRead serves as libpng's error, memory and input pointer, so the read position, the allocation
 * total and the error text are shared by the whole run. The header is read and checked first, then
 * the pixel buffer is reserved, and then libpng writes the rows straight into it. An error jumps
 * back into whichever of the two reading steps is active, and the public function destroys
 * libpng's structs however decoding ended.
 */
#include "client/assets/png_decode.h"

#include <png.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace qm::shared::image {
namespace {

// Deflate cannot expand a byte into more than 1032: a header claiming more
// rows than the file could hold is refused before its pixels are reserved.
constexpr std::uint64_t kDeflateMaxRatio = 1032;
// Room in front of each block for its length; a full alignment unit keeps the pointer given to
// libpng as well aligned as malloc's own.
constexpr std::size_t kBlockHeader = alignof(std::max_align_t);

struct PngRead {
  png_structp png = nullptr;
  png_infop info = nullptr;
  const std::uint8_t* bytes = nullptr;
  std::size_t size = 0;
  std::size_t at = 0;
  std::size_t library_bytes = 0;
  // The preset text is what the caller sees when libpng cannot even create its read struct and
  // on_error was not called.
  char message[160] = "out of memory";
};

[[noreturn]] void on_error(png_structp png, png_const_charp message) {
  auto* read = static_cast<PngRead*>(png_get_error_ptr(png));
  std::snprintf(read->message, sizeof read->message, "%s", message);
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

// The default reader would wait on a file; memory simply ends.
void on_read(png_structp png, png_bytep out, std::size_t length) {
  auto* read = static_cast<PngRead*>(png_get_io_ptr(png));
  // Written as a subtraction, which cannot wrap because at never passes size; adding length to at
  // could.
  if (length > read->size - read->at) png_error(png, "picture cut short");
  std::memcpy(out, read->bytes + read->at, length);
  read->at += length;
}

png_voidp on_alloc(png_structp png, png_alloc_size_t length) {
  auto* read = static_cast<PngRead*>(png_get_mem_ptr(png));
  // Freed blocks give their length back in on_free, so the cap bounds what libpng holds at one
  // time, not the sum of all its requests.
  if (length > kLibraryMemoryCap - read->library_bytes) return nullptr;
  void* block = std::malloc(length + kBlockHeader);
  if (block == nullptr) return nullptr;
  *static_cast<std::size_t*>(block) = length;
  read->library_bytes += length;
  return static_cast<std::uint8_t*>(block) + kBlockHeader;
}

void on_free(png_structp png, png_voidp pointer) {
  if (pointer == nullptr) return;
  auto* read = static_cast<PngRead*>(png_get_mem_ptr(png));
  void* block = static_cast<std::uint8_t*>(pointer) - kBlockHeader;
  read->library_bytes -= *static_cast<std::size_t*>(block);
  std::free(block);
}

// What the window library's loader gives for every kind of PNG: 16 bits cut
// to their high byte, grey spread to three channels, the transparency chunk
// as alpha, opaque alpha where there is none.
void ask_for_rgba8(png_structp png, png_infop info) {
  const png_byte type = png_get_color_type(png, info);
  const bool keyed = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  // Low depths are stretched over the full range: 2-bit grey 0, 1, 2, 3 becomes 0, 85, 170, 255.
  if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (keyed) png_set_tRNS_to_alpha(png);
  if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  // Added only when neither the colour type nor a transparency chunk supplies alpha, so no row
  // ends up with a fifth channel.
  if ((type & PNG_COLOR_MASK_ALPHA) == 0 && !keyed) png_set_add_alpha(png, 0xFFFF, PNG_FILLER_AFTER);
  // Lets png_read_image run all passes of an interlaced picture by itself.
  png_set_interlace_handling(png);
}

// No C++ object lives in these two frames: libpng's error jumps back here.
bool read_header(PngRead& r, const ImageCaps& caps) {
  r.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &r, on_error, on_warning, &r, on_alloc, on_free);
  if (r.png == nullptr) return false;
  if (setjmp(png_jmpbuf(r.png)) != 0) return false;
  r.info = png_create_info_struct(r.png);
  if (r.info == nullptr) png_error(r.png, "out of memory");
  png_set_user_limits(r.png, caps.max_width, caps.max_height);
  png_set_chunk_malloc_max(r.png, kPngChunkCap);
  png_set_read_fn(r.png, &r, on_read);
  png_read_info(r.png, r.info);
  // Taken before the conversions are requested, while the row size still describes the stored
  // form; the extra byte is each row's filter type. An 8-bit RGB picture of 1000x1000 stores 3001
  // * 1000 = 3001000 bytes, so a file below 2908 bytes is refused.
  const std::uint64_t stored =
      (std::uint64_t{png_get_rowbytes(r.png, r.info)} + 1) * png_get_image_height(r.png, r.info);
  if (stored > kDeflateMaxRatio * r.size) png_error(r.png, "more pixels claimed than the bytes can hold");
  ask_for_rgba8(r.png, r.info);
  png_read_update_info(r.png, r.info);
  // The row pointers built in decode assume four bytes per pixel, so any other row size would make
  // libpng write outside its row.
  if (png_get_rowbytes(r.png, r.info) != std::size_t{png_get_image_width(r.png, r.info)} * 4) {
    png_error(r.png, "no RGBA form");
  }
  return true;
}

bool read_pixels(PngRead& r, png_bytepp rows) {
  // The jump target must be set anew, because the one from read_header belongs to a frame that has
  // returned.
  if (setjmp(png_jmpbuf(r.png)) != 0) return false;
  png_read_image(r.png, rows);
  // Reads on to the end marker, so a stream cut after the last row fails as well.
  png_read_end(r.png, nullptr);
  return true;
}

bool decode(PngRead& r, const ImageCaps& caps, RgbaImage& out, std::string& error) {
  error.clear();
  if (!read_header(r, caps)) {
    error = r.message;
    return false;
  }
  RgbaImage decoded;
  decoded.width = png_get_image_width(r.png, r.info);
  decoded.height = png_get_image_height(r.png, r.info);
  const std::size_t count = capped_rgba_bytes(decoded.width, decoded.height, caps);
  std::vector<png_bytep> rows;
  try {
    decoded.pixels.resize(count);
    rows.resize(decoded.height);
  } catch (const std::bad_alloc&) {
    error = "out of memory";
    return false;
  }
  for (std::uint32_t y = 0; y < decoded.height; ++y) {
    rows[y] = decoded.pixels.data() + std::size_t{y} * decoded.width * 4;
  }
  if (!read_pixels(r, rows.data())) {
    error = r.message;
    return false;
  }
  // Assigned only on success; a failed decode leaves the caller's picture as it was.
  out = std::move(decoded);
  return true;
}

}  // namespace

bool decode_png_bounded(const std::uint8_t* bytes, std::size_t size, const ImageCaps& caps, RgbaImage& out,
                        std::string& error) {
  PngRead read;
  read.bytes = bytes;
  read.size = size;
  const bool ok = decode(read, caps, out, error);
  if (read.png != nullptr) png_destroy_read_struct(&read.png, read.info != nullptr ? &read.info : nullptr, nullptr);
  return ok;
}

}  // namespace qm::shared::image
