#include "client/world/render/world_layer_hooks.h"

#include "client/effects/sprite_fx/spell_hd_occlusion.h"
#include "client/render/backend.h"
#include "client/render/view_projection.h"
#include "client/windows/boss/boss_bar.h"
#include "client/windows/boss/boss_cinematic.h"
#include "client/windows/tutorial/walk_trail.h"

namespace world_layers {

void reset_boss_bar_candidate() { ::reset_boss_bar_candidate(); }
void place_tutorial_marker(CGame& game, int camera_tile_x, int camera_tile_y, int view_pixel_x,
                           int view_pixel_y) {
  qm::client::navi::draw_walk_path(game, camera_tile_x, camera_tile_y, view_pixel_x, view_pixel_y);
}

// No back-weapon preview is anchored to a tile: its place in the pass stays empty.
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
namespace {

float answer(const spell_hd::highlight& h, std::uint32_t& colour) {
  colour = (std::uint32_t{h.red} << 16) | (std::uint32_t{h.green} << 8) | h.blue;
  return h.strength;
}

// World points are screen points moved by the 3D camera's pixel offset.
float world_x(float x) { return x + qm::shared::render::view_projection_state().world_origin_x; }
float world_y(float y) { return y + qm::shared::render::view_projection_state().world_origin_y; }

}  // namespace

float highlight_strength(int object_id, bool local_player, float anchor_x, float anchor_y,
                         std::uint32_t& colour) {
  return answer(spell_hd::xray_for_character(object_id, local_player, world_x(anchor_x), world_y(anchor_y)),
                colour);
}
float ground_item_highlight(int tile_x, int tile_y, float x, float y, std::uint32_t& colour) {
  return answer(spell_hd::xray_for_ground_item(tile_x, tile_y, world_x(x), world_y(y)), colour);
}
void begin_highlight_capture() {
  if (auto* renderer = qm::shared::render::get_renderer()) renderer->begin_silhouettes();
}
void end_highlight_capture(std::uint32_t colour, float strength) {
  if (auto* renderer = qm::shared::render::get_renderer()) {
    renderer->draw_silhouettes(static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                               static_cast<std::uint8_t>(colour), strength);
  }
}
// Nothing is laid on the ground under a single object: its place in the
// pass stays empty.
void draw_ground_marks(int, const mouse_cursor::PickRect&, float, float) {}

std::uint32_t& night_emitter_ms() {
  static std::uint32_t at = 0;
  return at;
}

}  // namespace world_layers
