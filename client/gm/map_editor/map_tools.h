// What the canvas' left presses do in each section: painting the blocked
// and safe layers with its undo and its batches (paint_tools.cpp), the
// Tiles and Safe Zone panels (paint_panels.cpp), the spot zone shapes
// (spot_tools.cpp) and the teleports' picking and door moves (door_tools.cpp).
// Lines for the game master go to the menu's event line.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "client/gm/map_editor/map_editor_state.h"
#include "client/gm/map_editor/map_messages.h"

class CMapData;
class DialogBox_TesterMenu;

namespace map_editor {

// The open section's layer: Safe Zone paints the safe layer, every other
// section the blocked layer.
bool safe_section(const MapEditorState& s);
PaintLayer& open_layer(MapEditorState& s);
// The edited map is the one the player stands on (or none is loaded yet):
// only then do the client's tiles belong to it.
bool editing_own_map(const MapEditorState& s, const std::string& player_map_key);

// Painting. `map` is the client's tile grid of the player's map, null when
// there is none; `left_down` the left button in this frame.
void begin_stroke(MapEditorState& s);
void step_stroke(DialogBox_TesterMenu& menu, MapEditorState& s, CMapData* map, bool left_down);
void step_rectangle(DialogBox_TesterMenu& menu, MapEditorState& s, CMapData* map, bool left_down);
void stamp_brush(MapEditorState& s, CMapData* map, int cx, int cy, int n);
void end_stroke(DialogBox_TesterMenu& menu, MapEditorState& s);
void undo_stroke(DialogBox_TesterMenu& menu, MapEditorState& s, CMapData* map);
// The next message of a queue: the longest run of one value from its front,
// at most kBatchTiles, as 53 (blocked) or 57 operation 1 (safe); the run
// leaves the queue. None when the queue is empty.
std::optional<Bytes> take_paint_batch(PaintQueue& pending, bool safe_layer);

// The panels, drawn downward from (left, top).
void draw_tool_panel(DialogBox_TesterMenu& menu, MapEditorState& s, int left, int& y,
                     const char* make, const char* remove, const char* toggle, bool safe_layer);
void draw_tiles_panel(DialogBox_TesterMenu& menu, MapEditorState& s, int left, int top, int width);
void draw_safe_zone_panel(DialogBox_TesterMenu& menu, MapEditorState& s, int left, int top,
                          int width);

// Spot zone shapes.
void toggle_rect_tool(MapEditorState& s);
void toggle_poly_tool(MapEditorState& s);
void toggle_path_tool(MapEditorState& s);
void close_polygon(MapEditorState& s);
// A left press in the Spots section; false when no tool takes it (a pan).
bool spot_press(DialogBox_TesterMenu& menu, MapEditorState& s);
// The left button let go in drag mode 3 with the Spots section open.
void finish_spot_rectangle(DialogBox_TesterMenu& menu, MapEditorState& s);
void update_zone_box(const MapEditorState& s, MapSpot& spot);
void select_spot(MapEditorState& s, std::int32_t id, bool centre);

// Teleports. `ctrl` moves the grabbed tile alone instead of its whole door.
bool teleport_press(DialogBox_TesterMenu& menu, MapEditorState& s, bool ctrl);
// The teleport's id, then every one joined to it by touching tiles
// (corners too) that leads to the same map.
std::vector<std::int32_t> door_group(const MapEditorState& s, const MapTeleport& t);
void step_teleport_drag(DialogBox_TesterMenu& menu, MapEditorState& s, bool left_down);
void move_doors(DialogBox_TesterMenu& menu, MapEditorState& s);
void select_teleport(MapEditorState& s, const MapTeleport& t, bool centre);

}  // namespace map_editor
