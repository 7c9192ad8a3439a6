#include "client/world/render/world_layer_hooks.h"

#include "client/windows/hud/boss_bar.h"
#include "client/windows/hud/boss_cinematic.h"
#include "client/windows/tutorial/walk_trail.h"

namespace world_layers {

void reset_boss_bar_candidate() { ::reset_boss_bar_candidate(); }
// Ice overlay of the "icebound" map: not drawn yet.
void ice_overlay_under(CGame&, int, int, std::uint32_t) {}
void place_tutorial_marker(CGame& game, int camera_tile_x, int camera_tile_y, int view_pixel_x,
                           int view_pixel_y) {
  qm::client::navi::draw_walk_path(game, camera_tile_x, camera_tile_y, view_pixel_x, view_pixel_y);
}

// Back-weapon preview on a tile: none yet.
void draw_back_weapon_preview(int, int, int, int) {}

// Ids and types arrive as the server's 16-bit values.
void offer_boss_bar(int screen_x, int screen_y, int object_id, int owner_type, int npc_table_id,
                    int tile_distance) {
  offer_boss_bar_candidate(static_cast<std::uint16_t>(object_id),
                           static_cast<std::uint16_t>(owner_type),
                           static_cast<std::uint16_t>(npc_table_id), tile_distance, screen_x,
                           screen_y);
}
void trigger_boss_cinematic(int object_id, int tile_x, int tile_y) {
  note_boss_position(static_cast<std::uint16_t>(object_id), tile_x, tile_y);
}
// 3D highlight: answers only with the 3D view, which is off.
float highlight_strength(int, bool, float, float, std::uint32_t& colour) {
  colour = 0;
  return 0.0f;
}
// Outline capture of the renderer: never begun while the strength is 0.
void begin_highlight_capture() {}
void end_highlight_capture(std::uint32_t, float) {}
// Ground marks under objects: none yet.
void draw_ground_marks(int, const mouse_cursor::PickRect&, float, float) {}

std::uint32_t& night_emitter_ms() {
  static std::uint32_t at = 0;
  return at;
}
// Ice overlay of the "icebound" map: not drawn yet.
void ice_overlay_over(CGame&, int, int, std::uint32_t) {}

}  // namespace world_layers
