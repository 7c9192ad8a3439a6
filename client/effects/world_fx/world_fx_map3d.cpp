/*
 * Fills a table of functions through which the effects reach map3d, and keeps the one shared copy
 * of it. The functions capture nothing, so each call asks map3d for its present answer instead of
 * one stored when the table was made.
 */
#include "client/effects/world_fx/world_fx_map3d.h"

#include "client/base/static_reset.h"
#include "client/map3d/map3d.h"
#include "client/map3d/view/camera.h"
#include "client/map3d/view/switch_state.h"
#include "client/render/view_projection.h"

namespace qm::shared::effects {

WorldFx3d map3d_world_fx() {
  WorldFx3d s;
  s.has_map = [] { return map3d::has_map(); };
  s.disabled = [] { return map3d::gl_failed(); };
  s.map_name = [] { return map3d::switch_state().map_name; };
  s.ground_height = [](float x, float y) { return map3d::ground_height(x, y); };
  s.ground_value = [](float x, float y) { return map3d::para_height(x, y); };
  s.has_abyss = [] { return map3d::has_abyss(); };
  s.ground_is_mesh = [] { return map3d::splat_ground_only(); };
  s.camera = [] {
    const map3d::camera_t& c = map3d::camera();
    WorldFxCamera out;
    // The same switch that world_to_screen tests, so effects and projection agree on the mode.
    out.active = qm::shared::render::hd_sprites_enabled();
    out.x = c.eye[0];
    out.y = c.eye[1];
    out.z = c.eye[2];
    out.right_x = c.right[0];
    out.right_y = c.right[1];
    // The camera keeps its focus relative to the view.
    out.focus_x = c.view_x + c.focus_x;
    // A view at 1000 with a focus of 400 gives map pixel 1400.
    out.focus_y = c.view_y + c.focus_y;
    return out;
  };
  s.submit_batch = [](const WorldBatch& batch) { map3d::submit_batch(batch); };
  s.window_point_sets = [] {
    std::vector<WindowPointSet> out;
    for (map3d::window_point_set& from : map3d::window_point_sets()) {
      WindowPointSet set;
      set.model_name = std::move(from.model_name);
      set.size = from.size;
      set.transform = from.transform;
      set.points.reserve(from.points.size());
      // Any nonzero side counts as interior.
      for (const map3d::emitter_point& p : from.points) set.points.push_back({p.x, p.y, p.z, p.side != 0});
      out.push_back(std::move(set));
    }
    return out;
  };
  return s;
}

WorldFx3d& world_fx_3d() {
  static WorldFx3d services = map3d_world_fx();
  return services;
}

namespace {
// Assigns into the existing object, so references to the table stay valid while replaced
// functions, a test's fakes included, give way to the map3d ones.
[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { world_fx_3d() = map3d_world_fx(); });
}  // namespace

}  // namespace qm::shared::effects
