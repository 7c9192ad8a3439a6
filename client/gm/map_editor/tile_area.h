// The tiles a change touched since the canvas last caught up with it, so the
// canvas rewrites and uploads those alone.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace map_editor {

// Tiles [x0, x1) x [y0, y1); `whole` when a change is not known tile by
// tile. Empty, the bounds lie inside out. Painting adds every tile it
// changes, most of them inside the area already: those only read it.
struct TileArea {
  std::int32_t x0 = std::numeric_limits<std::int32_t>::max();
  std::int32_t y0 = std::numeric_limits<std::int32_t>::max();
  std::int32_t x1 = std::numeric_limits<std::int32_t>::min();
  std::int32_t y1 = std::numeric_limits<std::int32_t>::min();
  bool whole = false;

  bool empty() const { return !whole && (x1 <= x0 || y1 <= y0); }
  void add(std::int32_t x, std::int32_t y) {
    if (x >= x0 && x < x1 && y >= y0 && y < y1) return;
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x + 1);
    y1 = std::max(y1, y + 1);
  }
  void add_all() { whole = true; }
  void clear() { *this = {}; }
  // This area cut to a w x h map; the whole map when `whole`.
  TileArea within(std::int32_t w, std::int32_t h) const {
    if (whole) return {0, 0, w, h, false};
    return {std::max(x0, 0), std::max(y0, 0), std::min(x1, w), std::min(y1, h), false};
  }
};

}  // namespace map_editor
