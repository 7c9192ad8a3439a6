/*
 * Computes where the overlay sits in the window and records, at two granularities, which areas
 * hold text. The cell grid works in logical pixels and answers whether a rectangle meets text
 * marked earlier; the row masks work in overlay pixels and become quads covering the marked
 * blocks. Both ignore marks until reset gives them a size. The batch list keeps all vertices in
 * one array with batches as ranges into it, so the order of queue calls is the drawing order.
 */
#include "client/render/hd_cell_grid.h"

#include <algorithm>
#include <cmath>

namespace qm::shared::render {
namespace {

// Far beyond any window, small enough that the int arithmetic below cannot wrap.
constexpr float kCoordLimit = 1.0e8f;

// Clamping first matters because casting a float outside the int range is undefined. NaN passes
// through the clamp, so callers must filter it out beforehand.
int floor_to_int(float v) {
  return static_cast<int>(std::floor(std::clamp(v, -kCoordLimit, kCoordLimit)));
}

int ceil_to_int(float v) {
  return static_cast<int>(std::ceil(std::clamp(v, -kCoordLimit, kCoordLimit)));
}

}  // namespace

HdPlacement place_hd_overlay(int client_width, int client_height, int logical_width,
                             int logical_height, bool stretch) {
  HdPlacement p;
  if (client_width <= 0 || client_height <= 0 || logical_width <= 0 || logical_height <= 0) {
    return p;
  }
  const double w = logical_width, h = logical_height;
  const double cw = client_width, ch = client_height;
  double content_w = cw, content_h = ch, off_x = 0.0, off_y = 0.0;
  if (!stretch) {
    // The smaller ratio keeps the aspect and centres the rest: an 800x600 screen in a 1920x1080
    // window gives k = 1.8, a 1440x1080 overlay and 240 pixels on the left.
    const double k = std::min(ch / h, cw / w);
    content_w = w * k;
    content_h = h * k;
    off_x = (cw - content_w) * 0.5;
    off_y = (ch - content_h) * 0.5;
  }
  const int iw = static_cast<int>(std::lround(content_w));
  const int ih = static_cast<int>(std::lround(content_h));
  if (!(iw > logical_width + 8 || ih > logical_height + 8)) return p;
  p.on = true;
  p.width = iw;
  p.height = ih;
  // Taken from the rounded size rather than k, so the logical right and bottom edges land exactly
  // on the overlay's edges.
  p.scale_x = static_cast<float>(iw) / static_cast<float>(logical_width);
  p.scale_y = static_cast<float>(ih) / static_cast<float>(logical_height);
  p.offset_x = static_cast<float>(std::round(off_x));
  p.offset_y = static_cast<float>(std::round(off_y));
  return p;
}

// Cell grid.

void HdCellGrid::reset(int logical_width, int logical_height) {
  // Rounds up so a partial last cell still counts: a height of 600 gives 38 rows.
  columns_ = std::max(0, (logical_width + kCell - 1) / kCell);
  rows_ = std::max(0, (logical_height + kCell - 1) / kCell);
  cells_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
}

void HdCellGrid::clear() {
  columns_ = 0;
  rows_ = 0;
  cells_.clear();
}

// Keeps the dimensions, so marking can go on at once; clear() drops them and turns mark and
// touched into no-ops.
void HdCellGrid::zero() { std::fill(cells_.begin(), cells_.end(), std::uint8_t{0}); }

bool HdCellGrid::range_of(const FloatRect& r, Range& out) const {
  if (cells_.empty()) return false;
  if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) ||
      !std::isfinite(r.height)) {
    return false;
  }
  const float cell = static_cast<float>(kCell);
  // Both ends are inclusive, so a rectangle ending on a cell border also takes the next cell: x =
  // 0 with width 16 covers columns 0 and 1.
  int c0 = floor_to_int(r.x / cell), c1 = floor_to_int((r.x + r.width) / cell);
  int r0 = floor_to_int(r.y / cell), r1 = floor_to_int((r.y + r.height) / cell);
  // A rectangle wholly beside the screen touches no cell (clamping it onto the
  // edge cells would only cause needless erases).
  if (c1 < 0 || r1 < 0 || c0 >= columns_ || r0 >= rows_ || c1 < c0 || r1 < r0) return false;
  c0 = std::max(c0, 0);
  r0 = std::max(r0, 0);
  c1 = std::min(c1, columns_ - 1);
  r1 = std::min(r1, rows_ - 1);
  out = {c0, c1, r0, r1};
  return true;
}

void HdCellGrid::mark(const FloatRect& rect) {
  Range r{};
  if (!range_of(rect, r)) return;
  for (int row = r.r0; row <= r.r1; ++row) {
    std::uint8_t* line = cells_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_);
    std::fill(line + r.c0, line + r.c1 + 1, std::uint8_t{1});
  }
}

bool HdCellGrid::touched(const FloatRect& rect) const {
  Range r{};
  if (!range_of(rect, r)) return false;
  for (int row = r.r0; row <= r.r1; ++row) {
    const std::uint8_t* line =
        cells_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_);
    for (int c = r.c0; c <= r.c1; ++c) {
      if (line[c] != 0) return true;
    }
  }
  return false;
}

bool HdCellGrid::cell(int column, int row) const {
  if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return false;
  return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                static_cast<std::size_t>(column)] != 0;
}

// Row masks.

void HdRowMasks::reset(int overlay_width, int overlay_height) {
  width_ = std::max(0, overlay_width);
  height_ = std::max(0, overlay_height);
  // Rounded up so 64 blocks always span the width: 1440 gives 23, and 64 x 23 = 1472. The minimum
  // of 1 keeps the divisions in mark valid.
  block_ = std::max(1, (width_ + 63) / 64);
  masks_.assign(static_cast<std::size_t>((height_ + kBand - 1) / kBand), 0);
}

void HdRowMasks::zero() { std::fill(masks_.begin(), masks_.end(), std::uint64_t{0}); }

bool HdRowMasks::any() const {
  return std::any_of(masks_.begin(), masks_.end(), [](std::uint64_t m) { return m != 0; });
}

void HdRowMasks::mark(const sf::Vertex* vertices, std::size_t count) {
  if (vertices == nullptr || count == 0 || masks_.empty()) return;
  float min_x = 0.f, min_y = 0.f, max_x = 0.f, max_y = 0.f;
  bool seen = false;
  for (std::size_t i = 0; i < count; ++i) {
    const sf::Vector2f p = vertices[i].position;
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    if (!seen) {
      min_x = max_x = p.x;
      min_y = max_y = p.y;
      seen = true;
      continue;
    }
    min_x = std::min(min_x, p.x);
    max_x = std::max(max_x, p.x);
    min_y = std::min(min_y, p.y);
    max_y = std::max(max_y, p.y);
  }
  if (!seen) return;
  const int last_band = static_cast<int>(masks_.size()) - 1;
  // Unlike in the cell grid, a box beside the overlay is pulled onto the edge block, which at
  // worst draws a block without text.
  const int c0 = std::clamp(floor_to_int(min_x) / block_, 0, 63);
  const int c1 = std::clamp(ceil_to_int(max_x) / block_, 0, 63);
  const int b0 = std::clamp(floor_to_int(min_y) / kBand, 0, last_band);
  const int b1 = std::clamp(ceil_to_int(max_y) / kBand, 0, last_band);
  if (c1 < c0) return;
  // Shifting a 64-bit value by 64 is undefined, hence the separate case for 63. With c0 = 2 and c1
  // = 4, high is 31 and bits is 28, which is blocks 2 to 4.
  const std::uint64_t high = c1 == 63 ? ~std::uint64_t{0} : ((std::uint64_t{1} << (c1 + 1)) - 1);
  const std::uint64_t bits = high & ~((std::uint64_t{1} << c0) - 1);
  for (int b = b0; b <= b1; ++b) masks_[static_cast<std::size_t>(b)] |= bits;
}

void HdRowMasks::build_quads(float offset_x, float offset_y, std::vector<sf::Vertex>& out) const {
  const sf::Color white = sf::Color::White;
  for (std::size_t band = 0; band < masks_.size(); ++band) {
    std::uint64_t m = masks_[band];
    if (m == 0) continue;
    const int y0 = static_cast<int>(band) * kBand;
    // The last band is cut at the overlay's height: at 1080 it runs from 1056 to 1080.
    const int y1 = std::min(height_, y0 + kBand);
    int j = 0;
    while (j < 64) {
      if (((m >> j) & 1u) == 0) {
        ++j;
        continue;
      }
      // Neighbouring set blocks grow into one quad: bits 1, 2 and 4 give two quads, for 1 to 2 and
      // for 4.
      int k = j;
      while (k + 1 < 64 && ((m >> (k + 1)) & 1u) != 0) ++k;
      const int x0 = j * block_;
      const int x1 = std::min(width_, (k + 1) * block_);
      j = k + 1;
      // Because the block width is rounded up, the last blocks can start past the right edge: at
      // width 1440, block 63 starts at 1449 and is dropped.
      if (x0 >= x1 || y0 >= y1) continue;
      const float l = static_cast<float>(x0), r = static_cast<float>(x1);
      const float t = static_cast<float>(y0), b = static_cast<float>(y1);
      auto at = [&](float x, float y) {
        return sf::Vertex({x + offset_x, y + offset_y}, white, {x, y});
      };
      out.push_back(at(l, t));
      out.push_back(at(r, t));
      out.push_back(at(l, b));
      out.push_back(at(l, b));
      out.push_back(at(r, t));
      out.push_back(at(r, b));
    }
  }
}

// Batches.

void HdBatchList::clear() {
  vertices_.clear();
  batches_.clear();
}

void HdBatchList::queue(const sf::Texture* texture, HdMode mode, std::int32_t scissor,
                        const sf::Vertex* vertices, std::size_t count) {
  count -= count % 3;
  if (vertices == nullptr || count == 0) return;
  // Only the last batch is a candidate, since joining an earlier one would change the drawing
  // order. Its range ends where the vertex array ends, so raising the count is enough to take in
  // the appended vertices.
  if (!batches_.empty() && batches_.back().texture == texture && batches_.back().mode == mode &&
      batches_.back().scissor == scissor) {
    batches_.back().count += count;
  } else {
    // The start index is the array size before the insert below, so this must run first.
    batches_.push_back({texture, mode, scissor, vertices_.size(), count});
  }
  vertices_.insert(vertices_.end(), vertices, vertices + count);
}

std::array<sf::Vertex, 6> hd_erase_quad(float x, float y, float width, float height,
                                        float scale_x, float scale_y, std::uint8_t alpha) {
  const sf::Color c(0, 0, 0, alpha);
  const float l = x * scale_x, t = y * scale_y;
  const float r = (x + width) * scale_x, b = (y + height) * scale_y;
  return {sf::Vertex({l, t}, c), sf::Vertex({r, t}, c), sf::Vertex({l, b}, c),
          sf::Vertex({l, b}, c), sf::Vertex({r, t}, c), sf::Vertex({r, b}, c)};
}

}  // namespace qm::shared::render
