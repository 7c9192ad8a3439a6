// The world-turn view the 3D camera copies itself into each frame; it stays
// off unless the driver or a test turns it on.
#include "client/map3d/world_turn_view.h"

#include <utility>

#include "client/base/static_reset.h"
#include "client/map3d/view/switch_state.h"
#include "client/render/view_projection.h"

WorldTurnView& world_turn_view() {
  static WorldTurnView view;
  return view;
}

// Stands in for is_active() in world_turn_view_in_use, but the view's own `on` flag is still
// needed.
bool& world_turn_view_forced() {
  static bool forced = false;
  return forced;
}

bool world_turn_view_in_use() {
  return world_turn_view().on && (map3d::is_active() || world_turn_view_forced());
}

namespace {


// Both records go back to their defaults together, so a forced or fixed view does not carry over a
// reset.
[[maybe_unused]] const bool kViewReset = qm::shared::register_static_reset([] {
  world_turn_view() = WorldTurnView{};
  world_turn_view_forced() = false;
});

}  // namespace

// Copies the view into the renderer's camera record and lets its projection do the work, so both
// share one formula. A field added to that camera must be filled in here too.
bool project_to_screen(const WorldTurnView& view, float x, float y, float height,
                       float& screen_x, float& screen_y, float& depth) {
  qm::shared::render::ProjectionCamera camera;
  camera.eye_x = view.eye_x;
  camera.eye_y = view.eye_y;
  camera.eye_z = view.eye_height;
  camera.right = {view.right[0], view.right[1], view.right[2]};
  camera.up = {view.up[0], view.up[1], view.up[2]};
  camera.forward = {view.forward[0], view.forward[1], view.forward[2]};
  camera.focal_length = view.f;
  camera.screen_centre_x = view.cx;
  camera.screen_centre_y = view.cy;
  camera.squash_factor = view.stretch;
  camera.squash_pivot_y = view.pivot_row;
  qm::shared::render::ScreenPoint p;
  const bool seen = qm::shared::render::project_to_screen(camera, x, y, height, p);
  // The outputs are written whether or not the point is seen, so callers must test the result
  // before using them.
  screen_x = p.x;
  screen_y = p.y;
  depth = p.depth;
  return seen;
}
