// Images of the button-bar folder, decoded once per name and shared by every
// piece that names them: the drawable texture (made on first real draw) and
// the opacity mask used for hit tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qm::hud {

struct BarPiece;

// A decoded image; the GPU copy is made only when a real back buffer draws it.
struct BarTexture {
  BarTexture();
  ~BarTexture();
  BarTexture(const BarTexture&) = delete;
  BarTexture& operator=(const BarTexture&) = delete;

  std::string path;  // the data-file path it was read from
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4
  struct Gpu;
  std::unique_ptr<Gpu> gpu;
};

// Cell grid of an image at the art scale: one flag per P×P cell.
struct BarMask {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> solid;
  bool at(int i, int j) const {
    if (i < 0 || j < 0 || i >= width || j >= height) return false;
    return solid[static_cast<std::size_t>(j) * static_cast<std::size_t>(width) + static_cast<std::size_t>(i)] != 0;
  }
};

// Null when the image is missing, empty or not decodable; a failure is cached
// so the file is not read again.
const BarTexture* bar_texture(std::string_view image_name);
// The piece's texture, looked up on its first use and remembered by the piece.
const BarTexture* bar_piece_texture(const BarPiece& piece);
// Empty (never solid) for a missing image.
const BarMask& bar_mask(std::string_view image_name);
// A cell is solid when the centre pixel of its P×P block has alpha above 24.
BarMask build_bar_mask(const std::uint8_t* rgba, int width, int height, int scale);

// Whether the art point (ax, ay), relative to the piece's top-left corner,
// lands on an opaque cell of its image.
bool bar_piece_hit(const BarPiece& piece, float ax, float ay);

// How many image files were read; for checking that failures stick.
std::size_t bar_image_reads();
void reset_bar_image_caches();

}  // namespace qm::hud
