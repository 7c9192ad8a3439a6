// The bookkeeping of the HD text overlay as plain arithmetic: where the
// overlay sits in the window, which 16-pixel cells of the logical screen hold
// text, which 32-row bands and 64-column blocks of the overlay hold text, and
// the merged list of glyph and erase batches.
#pragma once

#include <SFML/Graphics/Vertex.hpp>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "client/render/render_types.h"

namespace sf {
class Texture;
}

namespace qm::shared::render {

// Where the overlay lies in the window for one frame; off when the window is
// not noticeably larger than the logical screen.
struct HdPlacement {
  bool on = false;
  int width = 0;  // overlay (content) size in window pixels
  int height = 0;
  float scale_x = 0.f;  // overlay size / logical size
  float scale_y = 0.f;
  float offset_x = 0.f;  // whole pixels
  float offset_y = 0.f;
};

// Windows at most 8 pixels larger than the logical screen on both axes keep
// the overlay off.
HdPlacement place_hd_overlay(int client_width, int client_height, int logical_width,
                             int logical_height, bool stretch);

// One byte per 16x16 logical-pixel cell: 1 where text was submitted.
class HdCellGrid {
 public:
  static constexpr int kCell = 16;

  void reset(int logical_width, int logical_height);
  void clear();
  void zero();
  bool empty() const { return cells_.empty(); }
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  void mark(const FloatRect& rect);
  bool touched(const FloatRect& rect) const;
  bool cell(int column, int row) const;

 private:
  struct Range {
    int c0, c1, r0, r1;
  };
  // False when the rectangle lies wholly outside the grid or is not finite.
  bool range_of(const FloatRect& rect, Range& out) const;

  int columns_ = 0;
  int rows_ = 0;
  std::vector<std::uint8_t> cells_;
};

// One 64-bit mask per 32-row band of the overlay; bit j covers the overlay
// columns j * B .. (j + 1) * B - 1 with B = (width + 63) / 64.
class HdRowMasks {
 public:
  static constexpr int kBand = 32;

  void reset(int overlay_width, int overlay_height);
  void zero();
  int block_width() const { return block_; }
  std::size_t bands() const { return masks_.size(); }
  std::uint64_t mask(std::size_t band) const { return band < masks_.size() ? masks_[band] : 0; }
  bool any() const;
  // Sets the blocks under the bounding box of the vertices.
  void mark(const sf::Vertex* vertices, std::size_t count);
  // Two triangles (six vertices) per run of set blocks in each band: position
  // = overlay position + offset, texture coordinates = overlay position.
  void build_quads(float offset_x, float offset_y, std::vector<sf::Vertex>& out) const;

 private:
  int width_ = 0;
  int height_ = 0;
  int block_ = 1;
  std::vector<std::uint64_t> masks_;
};

enum class HdMode : std::uint8_t { draw = 0, erase = 1 };

struct HdBatch {
  const sf::Texture* texture = nullptr;  // null for plain erase quads
  HdMode mode = HdMode::draw;
  std::int32_t scissor = -1;
  std::uint64_t first = 0;
  std::uint64_t count = 0;
};

// The frame's vertices and the batches over them, in drawing order.
class HdBatchList {
 public:
  void clear();
  bool empty() const { return batches_.empty(); }
  // Extends the last batch when texture, mode and scissor agree. Only whole
  // triangles are taken, so merged batches stay aligned.
  void queue(const sf::Texture* texture, HdMode mode, std::int32_t scissor,
             const sf::Vertex* vertices, std::size_t count);
  const std::vector<HdBatch>& batches() const { return batches_; }
  const std::vector<sf::Vertex>& vertices() const { return vertices_; }

 private:
  std::vector<sf::Vertex> vertices_;
  std::vector<HdBatch> batches_;
};

// Six vertices of colour (0, 0, 0, alpha) covering the logical rectangle
// scaled into overlay pixels: top-left, top-right, bottom-left, bottom-left,
// top-right, bottom-right.
std::array<sf::Vertex, 6> hd_erase_quad(float x, float y, float width, float height,
                                        float scale_x, float scale_y, std::uint8_t alpha);

}  // namespace qm::shared::render
