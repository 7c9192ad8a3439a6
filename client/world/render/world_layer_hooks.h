// The layers and services of other modules that the world object pass calls
// on each tile and at the end of a frame, in the pass's call order. Two
// places draw nothing: the back-weapon preview on a tile and the ground under
// a single object.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

class CGame;
class Screen_OnGame;
struct CEntityRenderState;
struct MapCell;

namespace mouse_cursor {
struct PickRect;
}

namespace world_layers {

// Roof sprite numbers (even pieces) the local player stands behind.
using RoofSet = std::unordered_set<std::int32_t>;

// What a ground item under the cursor asks to show at the end of the pass.
struct HoverItem {
  std::int16_t item_id = 0;  // 0 none
  std::uint8_t record[56] = {};
};

// ---- frame set-up
void reset_boss_bar_candidate();
// The tutorial's walk-to trail, on the ground under every object.
void place_tutorial_marker(CGame& game, int camera_tile_x, int camera_tile_y, int view_pixel_x,
                           int view_pixel_y);

// ---- per tile
void draw_ground_item(Screen_OnGame& screen, MapCell& cell, int tile_x, int tile_y, int x, int y,
                      std::uint32_t now_ms, HoverItem& hovered, std::string& hover_text,
                      int hud_line);
void draw_back_weapon_preview(int tile_x, int tile_y, int x, int y);
// player_drawn: the local player was drawn earlier in this pass.
void draw_map_object(Screen_OnGame& screen, int tile_x, int tile_y, int x, int y,
                     std::uint32_t now_ms, bool translucent_roofs, bool player_drawn,
                     RoofSet& roofs_now, const RoofSet& roofs_before);
void draw_dynamic_object(Screen_OnGame& screen, MapCell& cell, int kind, int tile_x, int tile_y,
                         int x, int y, std::uint32_t now_ms, int hud_line);

// ---- per living object
void offer_boss_bar(int screen_x, int screen_y, int object_id, int owner_type, int npc_table_id,
                    int tile_distance);
void trigger_boss_cinematic(int object_id, int tile_x, int tile_y);
// The see-through highlight of a character or ground item that 3D objects
// hide, at its screen point: 0 for none (always outside the 3D view); the
// colour is 0xRRGGBB.
float highlight_strength(int object_id, bool local_player, float anchor_x, float anchor_y,
                         std::uint32_t& colour);
float ground_item_highlight(int tile_x, int tile_y, float x, float y, std::uint32_t& colour);
// The sprites drawn between the two are drawn once more, in the colour and
// strength, where something nearer hides them.
void begin_highlight_capture();
void end_highlight_capture(std::uint32_t colour, float strength);
void draw_ground_marks(int object_id, const mouse_cursor::PickRect& drawn, float anchor_x,
                       float anchor_y);
// (label_x, label_y): the label offset the action drawing left.
void draw_overhead_markers(Screen_OnGame& screen, const CEntityRenderState& state, int x, int y,
                           int label_x, int label_y, int tile_x, int tile_y,
                           std::uint32_t now_ms);

// ---- end of the pass
// The night emitters of the map object layer fire only while this is older
// than 400 ms.
std::uint32_t& night_emitter_ms();
void draw_hover_tooltips(Screen_OnGame& screen, const std::string& hover_text,
                         const HoverItem& hovered);

}  // namespace world_layers
