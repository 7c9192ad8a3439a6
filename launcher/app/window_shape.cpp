// Opaque runs and the caption strip.
#include "launcher/app/window_shape.h"

#include <cstddef>

namespace qm::launcher {

// Turns an image's alpha into one-pixel-high rectangles in window coordinates and tests points
// against the drag strip. Invalid input gives an empty list.
std::vector<platform::Rect> window_region_from_pixels(const uint8_t* rgba, int w, int h, int stride) {
  std::vector<platform::Rect> rects;
  if (rgba == nullptr || w <= 0 || h <= 0 || stride < w * 4) return rects;
  const int dx = (kMainWidth - w) / 2;
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = rgba + static_cast<std::size_t>(y) * stride;
    int start = -1;
    // Running to x == w closes a run that touches the right edge: with w = 4 and pixels 2 and 3
    // opaque, it ends at 4.
    for (int x = 0; x <= w; ++x) {
      const bool opaque = x < w && row[x * 4 + 3] >= kOpaqueAlpha;
      if (opaque && start < 0) start = x;
      if (!opaque && start >= 0) {
        rects.push_back({dx + start, y, dx + x, y + 1});
        start = -1;
      }
    }
  }
  return rects;
}

bool is_caption_point(int x, int y, int client_width) {
  return y >= 0 && y <= 35 && x >= 0 && x < client_width - 92;
}

}  // namespace qm::launcher
