// The character's tile marked on the last-seen map picture.
#include "client/ui/frontend/position_marker.h"

#include <algorithm>

#include "client/render/renderer.h"

namespace qm::client::frontend {

// Maps the tile as a fraction of the map side: x 100, w 200, map width 400 and tile 50 give 125. A
// tile outside the map is not clamped, so its point falls outside the picture.
MarkerPoint position_marker_point(int x, int y, int w, int h, int map_width, int map_height,
                                  int tile_x, int tile_y) {
  MarkerPoint point;
  if (map_width < 1 || map_height < 1) return point;
  point.visible = true;
  point.x = x + static_cast<int>(static_cast<double>(w) * tile_x / map_width);
  point.y = y + static_cast<int>(static_cast<double>(h) * tile_y / map_height);
  return point;
}

void draw_position_marker(qm::shared::render::IRenderer& renderer, int x, int y, int w, int h,
                          int map_width, int map_height, int tile_x, int tile_y, float alpha) {
  const MarkerPoint p = position_marker_point(x, y, w, h, map_width, map_height, tile_x, tile_y);
  if (!p.visible) return;
  // Keeps the products below within 0 to 255, the range the cast to uint8_t can hold.
  const float a = std::clamp(alpha, 0.0f, 1.0f);
  const qm::shared::render::RgbaColor ring{255, 223, 90, static_cast<std::uint8_t>(160.0f * a)};
  const qm::shared::render::RgbaColor dot{255, 223, 90, static_cast<std::uint8_t>(255.0f * a)};
  // Eleven pixels from p - 5 reach p + 5, so the ring is centred on the point.
  renderer.draw_rect(p.x - 5, p.y - 5, 11, 11, &ring, 1);
  renderer.fill_rect(p.x - 2, p.y - 2, 4, 4, &dot);
}

}  // namespace qm::client::frontend
