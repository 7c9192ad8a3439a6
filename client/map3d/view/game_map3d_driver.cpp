// The frame driver: once a frame it polls a background load within 30 ms,
// fades the view in, reads the neighbour map ahead, notices a failed GPU
// set-up, eases the view and, while the map is drawn in 3D, builds the
// camera and hands the 2D code its placement hooks for the frame.
#include <SFML/Graphics/RenderTarget.hpp>

#include <algorithm>

#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/weather/light_focus.h"
#include "client/map3d/map3d.h"
#include "client/map3d/map3d_log.h"
#include "client/map3d/map3d_view.h"
#include "client/map3d/render/world_queue.h"
#include "client/map3d/scene/map_cache.h"
#include "client/map3d/view/camera.h"
#include "client/map3d/view/driver_entries.h"
#include "client/map3d/view/game_target.h"
#include "client/map3d/view/map3d_texts.h"
#include "client/map3d/view/projection_hooks.h"
#include "client/map3d/view/switch_state.h"
#include "client/map3d/world_turn_view.h"
#include "client/ui/hud/guide_map_services.h"
#include "client/world/player/player_record.h"
#include "client/world/teleport/teleport_destinations.h"

namespace {

constexpr float kLoadBudgetMs = 30.0f;
constexpr float kPrefetchBudgetMs = 2.0f;
constexpr float kFadeSeconds = 0.35f;
constexpr float kPrefetchEverySeconds = 0.5f;
constexpr int kExitSearchTiles = 30;

}  // namespace

void CGame::update_map3d() {
  map3d::switch_state_t& s = map3d::switch_state();
  map3d::clear_projection_hooks();
  map3d::poll_gm_tile_commands(*this);
  s.game = this;

  if (s.loading) {
    int result = map3d::kLoadNotAvailable;
    sf::RenderTarget* target = map3d_render_target();
    if (target != nullptr && map_key == s.map_name) result = map3d::load_map(s.map_name, target, kLoadBudgetMs);
    if (result != map3d::kLoadWorking) {
      s.loading = false;
      map3d::log_line(map3d::read_line(s.map_name, (map3d::clock() - s.load_started) * 1000.0f, map3d::last_build_ms(),
                                map3d::last_build_timing(), result == map3d::kLoadReady, map3d::state().read_timing));
      if (result == map3d::kLoadReady && map_data != nullptr && map_key == s.map_name) {
        map3d_on();
      } else {
        map3d_off();
      }
    }
  }

  const float dt = map3d::fade_clock_dt();
  if (!s.loading && s.fade > 0.0f) s.fade = std::max(0.0f, s.fade - dt / kFadeSeconds);

  if (s.on) {
    if (!s.loading && player != nullptr) {
      const float now = map3d::clock();
      if (now >= s.next_prefetch_time) {
        s.next_prefetch_time = now + kPrefetchEverySeconds;
        const std::string exit =
            qm::client::teleport_labels::nearest_destination(s.map_name, player->tile_x, player->tile_y, kExitSearchTiles);
        map3d::prefetch_map(exit);
        if (!exit.empty() && has_minimap_image(*this)) start_minimap3d_loader(exit);
      }
      if (sf::RenderTarget* target = map3d_render_target()) map3d::step_prefetch(target, kPrefetchBudgetMs);
    }
    if (map3d::gl_failed()) {
      if (!s.gpu_failure_logged) {
        map3d::log_line(map3d::gpu_failure_line(s.map_name));
        s.gpu_failure_logged = true;
      }
      restore_tile_overrides();
      s.on = false;
      s.loading = false;
    }
  }

  const float dt2 = map3d::frame_clock_dt();
  map3d::advance_fade_frame(dt2, map3d::clock());
  map3d::advance_view(dt2);

  if (s.on && map_key == s.map_name) {
    map3d::set_view_active(true);
    map3d::poll_editor_link();
    if (map3d::state().hide_revision != s.applied_revision) {
      restore_tile_overrides();
      apply_tile_overrides();
    }
    map3d::update_camera(*this, dt2);
    map3d::install_projection_hooks();
    // The lighting, the weather and the light fixtures follow the turned
    // view only in frames the 3D view draws.
    world_turn_view().on = true;
  } else {
    map3d::set_view_active(false);
    world_turn_view().on = false;
  }
}

void CGame::draw_map3d_objects() {
  if (!map3d::is_active()) return;
  const ConfigManager& config = ConfigManager::get();
  const bool hide_roofs = config.display.detailLevel == 0 || config.interface.transparentTrees;
  const map3d::map_point focus = map3d::view_focus();
  map3d::set_player_focus(hide_roofs, player != nullptr, focus.x, focus.y);
  float lx = 0.0f;
  float ly = 0.0f;
  float radius = 0.0f;
  float fall = 0.0f;
  const bool light = get_light_focus(lx, ly, radius, fall);
  map3d::set_light_focus(light, 32.0f * lx, 32.0f * ly);
  if (sf::RenderTarget* target = map3d::current_target_of(*this)) map3d::draw_scene_base(*target, map3d::clock());
}

void CGame::draw_map3d() {
  sf::RenderTarget* target = map3d::is_active() ? map3d::current_target_of(*this) : nullptr;
  // A frame that draws no 3D view still ends the world queue's frame, so
  // batches and decals handed in meanwhile neither pile up nor show a frame
  // late.
  if (target == nullptr) {
    map3d::clear_world_queue();
    map3d::decal_list().clear();
    return;
  }
  map3d::render_frame(*target, map3d::clock());
}
