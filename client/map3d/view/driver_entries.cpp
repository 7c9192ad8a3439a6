/*
 * Holds the shadow and grass settings and the player and light focus points in two function-local
 * records, which the setters overwrite and the passes read through const references. The player
 * setter also switches the scene's roof mode.
 */
#include "client/map3d/view/driver_entries.h"

#include <algorithm>

#include "client/base/static_reset.h"
#include "client/map3d/scene/scene.h"

namespace map3d {

namespace {

render_options_t& options() {
  static render_options_t o;
  return o;
}

focus_t& focus_state() {
  static focus_t f;
  return f;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  options() = render_options_t{};
  focus_state() = focus_t{};
});

}  // namespace

const render_options_t& render_options() { return options(); }

void set_render_options(int shadow_level, bool grass) {
  // Levels outside 0..2 are pulled to the nearer end: 5 becomes 2, −1 becomes 0.
  options().shadow_level = std::clamp(shadow_level, 0, 2);
  options().grass = grass;
}

const focus_t& focus() { return focus_state(); }

void set_player_focus(bool hide_roofs, bool has_player, float x, float y) {
  focus_t& f = focus_state();
  f.has_player = has_player;
  f.player_x = x;
  f.player_y = y;
  scene_t& scene = state();
  const bool hidden = hide_roofs && !scene.roof_variants.empty();
  if (hidden != scene.roofs_hidden) {
    scene.roofs_hidden = hidden;
    // Before the GPU set-up is done the flag is left false.
    scene.shadow_stale = scene.gpu_setup_done;
  }
}

void set_light_focus(bool on, float x, float y) {
  focus_t& f = focus_state();
  f.light_on = on;
  f.light_x = x;
  f.light_y = y;
}

}  // namespace map3d
