// The relief samples in the height read's layout: a record per grid tile,
// bands of rows that each fit a cache line, four bytes a sample.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "client/map3d/build/builders.h"
#include "client/map3d/scene/relief_cells.h"
#include "client/map3d/scene/scene.h"

namespace map3d {

namespace {

// As the tile slots: kept only while the grid is not much larger than its
// relief, and never past a budget of its own.
constexpr std::uint64_t kTilesPerListed = 16;
constexpr std::uint64_t kFreeTiles = 4096;
constexpr std::uint64_t kMaxCellBytes = std::uint64_t{1} << 28;
constexpr std::uint32_t kLine = 64;

// Rows of samples per band and a band's bytes: as many rows as one line
// holds beside the flag byte, the band rounded up to a power of two so no
// band crosses a line. Past six cells a side two rows no longer fit, and the
// tile is one band.
void band_shape(std::uint32_t side, std::uint32_t& rows, std::uint32_t& band_bytes) {
  const std::uint32_t row_bytes = 4 * side;
  if (2 * row_bytes + 1 <= kLine) {
    rows = std::min(side, (kLine - 1) / row_bytes);
    band_bytes = 1;
    while (band_bytes < rows * row_bytes + 1) band_bytes *= 2;
    return;
  }
  rows = side;
  band_bytes = (side * row_bytes + 1 + kLine - 1) / kLine * kLine;
}

// Large pages where the system gives them on request, for cells of at
// least one; smaller cells on cache lines.
constexpr std::size_t kPage = std::size_t{2} << 20;

std::size_t alignment_of(std::size_t size) { return size >= kPage ? kPage : kLine; }

}  // namespace

relief_bytes::relief_bytes(std::size_t size) : size_(size) {
  if (size == 0) return;
  const std::size_t align = alignment_of(size);
  const std::size_t rounded = (size + align - 1) / align * align;
  data_ = static_cast<std::uint8_t*>(::operator new(rounded, std::align_val_t{align}));
#if defined(__linux__)
  // Asked before the first touch, so the pages are large from the start;
  // where the system declines, they stay small.
  if (align == kPage) madvise(data_, rounded, MADV_HUGEPAGE);
#endif
  std::memset(data_, 0, size);
}

void relief_bytes::release() {
  if (data_ != nullptr) ::operator delete(data_, std::align_val_t{alignment_of(size_)});
  data_ = nullptr;
  size_ = 0;
}

void build_relief_cells(scene_t& scene) {
  ground_t& g = scene.ground;
  relief_cells_t& cells = g.relief_cells;
  cells = relief_cells_t{};
  const std::int32_t a = g.relief_subdiv;
  if (a <= 0 || a > 255 || scene.grid_width <= 0 || scene.grid_height <= 0) return;
  const auto W = static_cast<std::uint64_t>(scene.grid_width);
  const auto H = static_cast<std::uint64_t>(scene.grid_height);
  const std::size_t tiles = g.relief_tiles.size() / 2;
  if (tiles == 0 || W * H > kTilesPerListed * tiles + kFreeTiles) return;
  for (std::size_t j = 0; j < tiles; ++j) {
    if (g.relief_tiles[2 * j] >= W || g.relief_tiles[2 * j + 1] >= H) return;
  }
  const auto side = static_cast<std::uint32_t>(a) + 1;
  std::uint32_t rows = 0;
  std::uint32_t band_bytes = 0;
  band_shape(side, rows, band_bytes);
  const std::uint32_t cells_per_band = rows - 1;
  const std::uint32_t bands = (static_cast<std::uint32_t>(a) + cells_per_band - 1) / cells_per_band;
  const std::uint64_t tile_bytes = std::uint64_t{bands} * band_bytes;
  const std::uint64_t total = W * H * tile_bytes;
  if (total > kMaxCellBytes) return;

  cells.row_bytes = 4 * side;
  cells.tile_bytes = static_cast<std::size_t>(tile_bytes);
  cells.rows.resize(2 * static_cast<std::size_t>(a));
  for (std::uint32_t v = 0; v < static_cast<std::uint32_t>(a); ++v) {
    const std::uint32_t band = v / cells_per_band;
    cells.rows[2 * v] = band * band_bytes + band_bytes - 1;
    cells.rows[2 * v + 1] = band * band_bytes + (v - band * cells_per_band) * cells.row_bytes;
  }
  // Zeroed: every tile not listed is a hole.
  cells.bytes = relief_bytes(static_cast<std::size_t>(total));
  std::uint8_t* bytes = cells.bytes.data();

  const std::size_t per_tile = static_cast<std::size_t>(side) * side;
  const std::vector<std::uint8_t>& w = g.relief_weights;
  const std::vector<std::uint8_t>& m = g.mountain_heights;
  // Listed later wins, as in the tile index.
  for (std::size_t j = 0; j < tiles; ++j) {
    const std::uint64_t tx = g.relief_tiles[2 * j];
    const std::uint64_t ty = g.relief_tiles[2 * j + 1];
    std::uint8_t* tile = bytes + (ty * W + tx) * tile_bytes;
    // The read adds the mountain byte at a cell when the array reaches past
    // the cell's last sample, and reads relief when the weights reach past
    // it: all of a tile's cells or none, else the tile is read the old way.
    const std::size_t first = j * per_tile;
    const bool weights_whole = 3 * (first + per_tile) <= w.size();
    const bool mountain_all = !m.empty() && first + per_tile <= m.size();
    const bool mountain_none = m.empty() || first + side + 1 >= m.size();
    std::uint8_t flag = kReliefIrregular;
    if (weights_whole && mountain_all) flag = kReliefMountain;
    if (weights_whole && mountain_none) flag = kReliefPlain;
    for (std::uint32_t b = 0; b < bands; ++b) tile[b * band_bytes + band_bytes - 1] = flag;
    if (flag == kReliefIrregular) continue;
    for (std::uint32_t b = 0; b < bands; ++b) {
      std::uint8_t* out = tile + b * band_bytes;
      const std::uint32_t top = b * cells_per_band;
      const std::uint32_t last = std::min(top + rows - 1, static_cast<std::uint32_t>(a));
      for (std::uint32_t r = top; r <= last; ++r) {
        for (std::uint32_t i = 0; i < side; ++i) {
          const std::size_t s = first + static_cast<std::size_t>(r) * side + i;
          out[0] = w[3 * s];
          out[1] = w[3 * s + 1];
          out[2] = w[3 * s + 2];
          out[3] = flag == kReliefMountain ? m[s] : std::uint8_t{0};
          out += 4;
        }
      }
    }
  }
  cells.width = scene.grid_width;
  cells.height = scene.grid_height;
  cells.subdiv = a;
  cells.weights_bytes = w.size();
  cells.mountain_bytes = m.size();
}

}  // namespace map3d
