// Cells of the picture marked where a hole lies near, then merged into runs
// along each row and runs of equal extent down the rows.
#include "client/map3d/render/ground_holes.h"

#include <algorithm>

namespace map3d {

namespace {

constexpr std::uint8_t kOpaque = 255;

}  // namespace

std::vector<pixel_box> ground_hole_boxes(const std::uint8_t* rgba, int width, int height, int cell, int margin,
                                         std::size_t max_boxes) {
  std::vector<pixel_box> boxes;
  if (rgba == nullptr || width <= 0 || height <= 0 || cell <= 0) return boxes;
  margin = std::max(margin, 0);
  const int columns = (width + cell - 1) / cell;
  const int rows = (height + cell - 1) / cell;
  std::vector<std::uint8_t> marked(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = rgba + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4u;
    int x = 0;
    while (x < width) {
      if (row[static_cast<std::size_t>(x) * 4u + 3u] == kOpaque) {
        ++x;
        continue;
      }
      // A run of holes along the row marks the cells its margin reaches.
      int end = x;
      while (end < width && row[static_cast<std::size_t>(end) * 4u + 3u] != kOpaque) ++end;
      const int c0 = std::max(x - margin, 0) / cell;
      const int c1 = std::min(end - 1 + margin, width - 1) / cell;
      const int r0 = std::max(y - margin, 0) / cell;
      const int r1 = std::min(y + margin, height - 1) / cell;
      for (int r = r0; r <= r1; ++r) {
        std::fill(marked.begin() + r * columns + c0, marked.begin() + r * columns + c1 + 1, std::uint8_t{1});
      }
      x = end;
    }
  }

  // Runs of each cell row; a run equal to one of the row below extends it.
  std::vector<std::size_t> open;
  std::vector<std::size_t> next_open;
  for (int r = 0; r < rows; ++r) {
    next_open.clear();
    int c = 0;
    while (c < columns) {
      if (marked[static_cast<std::size_t>(r * columns + c)] == 0) {
        ++c;
        continue;
      }
      int end = c;
      while (end < columns && marked[static_cast<std::size_t>(r * columns + end)] != 0) ++end;
      const int x0 = c * cell;
      const int x1 = std::min(end * cell, width);
      const int y1 = std::min((r + 1) * cell, height);
      bool extended = false;
      for (std::size_t i : open) {
        pixel_box& b = boxes[i];
        if (b.x == x0 && b.w == x1 - x0) {
          b.h = y1 - b.y;
          next_open.push_back(i);
          extended = true;
          break;
        }
      }
      if (!extended) {
        boxes.push_back({x0, r * cell, x1 - x0, y1 - r * cell});
        next_open.push_back(boxes.size() - 1);
      }
      c = end;
    }
    open.swap(next_open);
  }

  if (boxes.size() > max_boxes && !boxes.empty()) {
    pixel_box all = boxes.front();
    int x1 = all.x + all.w;
    int y1 = all.y + all.h;
    for (const pixel_box& b : boxes) {
      all.x = std::min(all.x, b.x);
      all.y = std::min(all.y, b.y);
      x1 = std::max(x1, b.x + b.w);
      y1 = std::max(y1, b.y + b.h);
    }
    all.w = x1 - all.x;
    all.h = y1 - all.y;
    boxes.assign(1, all);
  }
  return boxes;
}

}  // namespace map3d
