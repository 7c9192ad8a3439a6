/*
 * Fills and empties the 2D renderer's placement record with callbacks into the ground queries.
 * Clear before installing, since installing leaves some fields as they are.
 */
#include "client/map3d/view/projection_hooks.h"

#include "client/map3d/map3d_view.h"
#include "client/map3d/query/ground_queries.h"
#include "client/map3d/view/driver_entries.h"
#include "client/map3d/world_turn_view.h"
#include "client/render/view_projection.h"

namespace map3d {

namespace {

constexpr float kLiftMetres = 0.45f;

}  // namespace

void clear_projection_hooks() {
  qm::shared::render::ViewProjectionState& v = qm::shared::render::view_projection_state();
  v.drawing_in_view = false;
  v.suspension_count = 0;
  v.terrain_height = nullptr;
  v.raised_surface_test = nullptr;
  v.ground_displacement = nullptr;
  v.raised_surface_height = 0.0f;
  v.options = qm::shared::render::ViewOptions{};
}

void install_projection_hooks() {
  qm::shared::render::ViewProjectionState& v = qm::shared::render::view_projection_state();
  v.terrain_height = [](float x, float y) { return ground_height(x, y); };
  v.raised_surface_test = [](float x, float y) { return on_floor(x, y); };
  // Metres divided by the map's scale give the lift in map units: a scale of 0.05 gives 9.
  v.raised_surface_height = kLiftMetres / scale();
  // Left unset on a map without an abyss, so a callback from an earlier map goes away only through
  // clear_projection_hooks.
  if (has_abyss()) v.ground_displacement = [](float x, float y) { return para_height(x, y); };
  v.drawing_in_view = true;
}

void set_view_active(bool active) { qm::shared::render::view_projection_state().view_active = active; }

}  // namespace map3d
