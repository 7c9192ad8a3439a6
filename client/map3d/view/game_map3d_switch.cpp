// The game object's 3D switch: on each map enter it decides whether the map
// is drawn in 3D (at once from the cache, after a background read, or not
// at all), writes the on and off lines, and keeps the 2D tile objects that
// the 3D map replaces in step with it.
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/OpenGL.hpp>

#include <fstream>
#include <unordered_set>

#include "client/assets/install_layout.h"
#include "client/core/game.h"
#include "client/map3d/map3d_log.h"
#include "client/map3d/scene/map_cache.h"
#include "client/map3d/view/camera.h"
#include "client/map3d/view/driver_entries.h"
#include "client/map3d/view/game_target.h"
#include "client/map3d/view/map3d_texts.h"
#include "client/map3d/view/switch_state.h"
#include "client/net/map_enter.h"
#include "client/ui/hud/guide_map_services.h"
#include "client/world/map/map_data.h"

namespace {

// Tile coordinates run from 0 to 751 on both axes; scene entries beyond that are skipped.
constexpr int kMapTiles = 752;


}  // namespace

// Null also when the back buffer has no depth buffer, so a non-null result is enough for callers
// to start 3D work.
sf::RenderTarget* CGame::map3d_render_target() {
  return map3d::renderer_has_depth(*this) ? map3d::current_target_of(*this) : nullptr;
}

void CGame::on_map3d_map_enter(const std::string& map_name) {
  map3d::switch_state_t& s = map3d::switch_state();
  // Compared before s.map_name is overwritten below; entering the same map again keeps the
  // player's view.
  if (map_name != s.map_name) map3d::reset_view_for_new_map();
  // The tiles were just read from the map file: nothing to put back.
  s.tile_undo.clear();
  s.map_name = map_name;
  s.preview_name.clear();
  evaluate_map3d();
}

// Ends in one of three states: on at once, when the scene is held and complete; loading under a
// black screen; or off. A held scene that failed its GPU set-up falls through to off.
void CGame::evaluate_map3d() {
  map3d::switch_state_t& s = map3d::switch_state();
  s.on = false;
  s.loading = false;
  if (map_data != nullptr && map3d::renderer_has_depth(*this)) {
    map3d::request_map(s.map_name);
    const bool held = map3d::state().name == s.map_name;
    const bool loading = map3d::is_being_loaded(s.map_name);
    if (held || loading) start_minimap3d_loader(s.map_name);
    if (held && !loading && !map3d::gl_failed()) {
      map3d_on();
      s.fade = 0.0f;
      return;
    }
    if (loading) {
      s.loading = true;
      s.load_started = map3d::clock();
      // Full black until update_map3d sees the read finish. map3d_on leaves the fade alone, so the
      // driver can then ease it out, while map3d_off drops it at once.
      s.fade = 1.0f;
      return;
    }
  }
  map3d_off();
}

void CGame::map3d_on() {
  map3d::switch_state_t& s = map3d::switch_state();
  // apply_tile_overrides appends to this list, so it has to start empty.
  s.tile_undo.clear();
  apply_tile_overrides();
  s.on = true;
  map3d::reset_editor_link_poll();
  const map3d::scene_t& scene = map3d::state();
  map3d::log_line(map3d::on_line(s.map_name, scene.instances.size(), scene.hide2d_tiles.size()));
  // Entering the same map repeatedly does not rewrite the file.
  if (s.map_name != s.last_written_name) {
    s.last_written_name = s.map_name;
    std::ofstream out(qm::shared::data::resolve_data_path(std::string(map3d::kLastMapFile)),
                      std::ios::binary | std::ios::trunc);
    if (out) out << s.map_name;
  }
}

// Turns the switch off and logs why, except for a map that has no .m3d file and no load error:
// that one is simply 2D and gets no line.
void CGame::map3d_off() {
  map3d::switch_state_t& s = map3d::switch_state();
  s.on = false;
  s.loading = false;
  const bool depth_buffer = map3d::renderer_has_depth(*this);
  const std::string& load_error = map3d::last_load_error();
  bool map_data_present = true;
  if (load_error.empty()) {
    // Server names reach the path only as plain map keys.
    std::ifstream probe;
    if (qm::shared::net::is_plain_map_key(s.map_name)) {
      probe.open(qm::shared::data::resolve_data_path("mapdata/" + s.map_name + ".m3d"), std::ios::binary);
    }
    map_data_present = probe.is_open();
  }
  if (map_data_present) {
    int depth_bits = -1;
    sf::RenderTarget* target = map3d::current_target_of(*this);
    // glGetIntegerv needs a current context. Without one the line shows depth_bits=-1, meaning not
    // read.
    if (target != nullptr && target->setActive(true)) {
      GLint bits = 0;
      glGetIntegerv(GL_DEPTH_BITS, &bits);
      depth_bits = bits;
    }
    map3d::log_line(map3d::off_line(s.map_name, depth_buffer, depth_bits, map_data != nullptr, load_error,
                             map3d::gl_failed()));
  }
  s.fade = 0.0f;
}

// Blanks the 2D objects the 3D scene replaces, then writes the scene's own 2D objects. The order
// matters, as a tile may be in both lists and must end up with the object.
void CGame::apply_tile_overrides() {
  if (map_data == nullptr) return;
  map3d::switch_state_t& s = map3d::switch_state();
  const map3d::scene_t& scene = map3d::state();
  std::unordered_set<std::uint32_t> remembered;
  remembered.max_load_factor(1.0f);
  const auto remember = [&](std::uint16_t x, std::uint16_t y) -> MapTile* {
    MapTile* tile = map_data->tile_at(x, y);
    if (tile == nullptr) return nullptr;
    // The first visit alone is recorded; a second record would hold the blanked tile instead of
    // the original.
    if (remembered.insert(static_cast<std::uint32_t>(y) * 65536u + x).second) {
      s.tile_undo.push_back({x, y, static_cast<std::uint16_t>(tile->object_sprite),
                             static_cast<std::uint16_t>(tile->object_frame)});
    }
    return tile;
  };
  for (const std::vector<std::uint32_t>* keys : {&scene.hide2d_tiles, &scene.obj2d_tiles}) {
    for (std::uint32_t key : *keys) {
      // A key packs y in the high and x in the low 16 bits: 1310736 = 20 · 65536 + 16 is tile (16,
      // 20).
      const auto x = static_cast<std::uint16_t>(key & 0xFFFFu);
      const auto y = static_cast<std::uint16_t>(key >> 16);
      if (x >= kMapTiles || y >= kMapTiles) continue;
      if (MapTile* tile = remember(x, y)) {
        tile->object_sprite = 0;
        tile->object_frame = 0;
      }
    }
  }
  for (const map3d::obj2d_t& o : scene.objs2d) {
    if (o.x >= kMapTiles || o.y >= kMapTiles) continue;
    if (MapTile* tile = remember(o.x, o.y)) {
      tile->object_sprite = static_cast<std::int16_t>(o.sprite);
      tile->object_frame = static_cast<std::int16_t>(o.frame);
    }
  }
  // The driver compares this with hide_revision each frame and, when they differ, restores and
  // applies again.
  s.applied_revision = scene.hide_revision;
}

// Puts the remembered objects back and empties the list, so a second call changes nothing. Without
// map data the records are just dropped.
void CGame::restore_tile_overrides() {
  map3d::switch_state_t& s = map3d::switch_state();
  if (map_data != nullptr) {
    for (const map3d::tile_undo_t& undo : s.tile_undo) {
      if (MapTile* tile = map_data->tile_at(undo.x, undo.y)) {
        // The casts to 16 bits and back keep negative values: −1 is stored as 65535 and returns as
        // −1.
        tile->object_sprite = static_cast<std::int16_t>(undo.object_sprite);
        tile->object_frame = static_cast<std::int16_t>(undo.object_frame);
      }
    }
  }
  s.tile_undo.clear();
}
