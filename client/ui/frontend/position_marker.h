// The marker of a character's tile over a map picture.
#pragma once

#include <cstdint>

namespace qm::shared::render {
class IRenderer;
}

namespace qm::client::frontend {

struct MarkerPoint {
  bool visible = false;
  int x = 0;
  int y = 0;
};

// The marker centre for a picture at (x, y, w, h) of a map_width x
// map_height map; not visible when a map side is below 1.
MarkerPoint position_marker_point(int x, int y, int w, int h, int map_width, int map_height,
                                  int tile_x, int tile_y);

// An 11 x 11 outline and a 4 x 4 dot in (255, 223, 90) at the tile's point.
void draw_position_marker(qm::shared::render::IRenderer& renderer, int x, int y, int w, int h,
                          int map_width, int map_height, int tile_x, int tile_y, float alpha);

}  // namespace qm::client::frontend
