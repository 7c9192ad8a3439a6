/*
 * Keeps the placement last reported for the guide map and answers point tests and tile conversions
 * from it. While the map is not shown both answer false; otherwise `turned` chooses between the 3D
 * minimap's own functions and the flat base-plus-scale formula. The placement has to be set before
 * marks are drawn over the map.
 */
#include "client/ui/hud/minimap_projection.h"

#include "client/base/static_reset.h"
#include "client/windows/minimap/minimap3d/minimap_view.h"

namespace {

MinimapProjection& current() {
  static MinimapProjection projection;
  return projection;
}

[[maybe_unused]] const bool kProjectionReset =
    qm::shared::register_static_reset([] { current() = MinimapProjection{}; });

}  // namespace

void set_minimap_projection(const MinimapProjection& projection) { current() = projection; }
const MinimapProjection& minimap_projection() { return current(); }

bool minimap_contains(float x, float y) {
  const MinimapProjection& p = current();
  if (p.shown && p.turned) return qm::client::minimap3d::minimap_square_contains(x, y);
  // The right and bottom edges are outside: x = 100 with w = 50 covers 100 up to just under 150.
  return p.shown && x >= static_cast<float>(p.x) && x < static_cast<float>(p.x + p.w) &&
         y >= static_cast<float>(p.y) && y < static_cast<float>(p.y + p.h);
}

bool minimap_tile_to_screen(float tile_x, float tile_y, float& screen_x, float& screen_y) {
  const MinimapProjection& p = current();
  if (!p.shown) return false;
  if (p.turned) return qm::client::minimap3d::world_to_minimap_point(tile_x, tile_y, screen_x, screen_y);
  // With base 100 and scale 2, tile 20 lands at 140. On the flat map the outputs are filled in
  // even when the point lies outside and the result is false.
  screen_x = p.base_x + tile_x * p.scale_x;
  screen_y = p.base_y + tile_y * p.scale_y;
  return minimap_contains(screen_x, screen_y);
}
