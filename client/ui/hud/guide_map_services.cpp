/*
 * Forwards the guide map's requests to the 3D minimap, the walk path and the game object. The only
 * state held here is the marker observer, which sees a marker before the game draws it.
 */
#include "client/ui/hud/guide_map_services.h"

#include "client/core/game.h"
#include "client/effects/world_fx/walk_path.h"
#include "client/render/renderer.h"
#include "client/windows/minimap/minimap3d/minimap_images.h"
#include "client/windows/minimap/minimap3d/minimap_view.h"

namespace {
// A function-local static is built on first use, so setting the observer does not depend on static
// initialisation order.
std::function<void(const InvasionMarkerDraw&)>& marker_observer() {
  static std::function<void(const InvasionMarkerDraw&)> observer;
  return observer;
}
}  // namespace

bool has_minimap_image(const CGame& game) { return qm::client::minimap3d::has_minimap_image(game); }

void start_minimap3d_loader(const std::string& map_name) {
  qm::client::minimap3d::start_minimap3d_loader(map_name);
}

void step_minimap_zoom(CGame&, int step) { qm::client::minimap3d::step_minimap_zoom_by(step); }

void set_invasion_marker_observer(std::function<void(const InvasionMarkerDraw&)> observer) {
  marker_observer() = std::move(observer);
}

void draw_invasion_marker_at(CGame* game, int kind, float x, float y, int direction, bool moving,
                             float scale, std::uint32_t clock, std::uint32_t phase) {
  // Calling an empty std::function throws, hence the test. The observer runs even when game is
  // null, so markers can be checked without a game.
  if (marker_observer()) {
    marker_observer()(InvasionMarkerDraw{kind, x, y, direction, moving, scale, clock, phase});
  }
  if (game != nullptr) game->draw_invasion_marker(kind, x, y, direction, moving, scale, clock, phase);
}

bool CGame::start_walk_path(int tile_x, int tile_y) { return WalkPath::start(*this, tile_x, tile_y); }

