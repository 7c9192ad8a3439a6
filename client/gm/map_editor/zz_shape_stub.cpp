// Placeholder bodies until the shape and door tools land.
#include "client/gm/map_editor/map_tools.h"

namespace map_editor {

// Leaves tool, polygon and selection state unchanged, and both press handlers report the press as
// not taken. Only drag state moves: finishing a rectangle ends the drag at once, a door drag when
// the button is up.
void toggle_rect_tool(MapEditorState&) {}
void toggle_poly_tool(MapEditorState&) {}
void toggle_path_tool(MapEditorState&) {}
void close_polygon(MapEditorState&) {}
bool spot_press(DialogBox_TesterMenu&, MapEditorState&) { return false; }
void finish_spot_rectangle(DialogBox_TesterMenu&, MapEditorState& s) { s.drag_mode = kNoDrag; }
void update_zone_box(const MapEditorState&, MapSpot&) {}
void select_spot(MapEditorState&, std::int32_t, bool) {}
bool teleport_press(DialogBox_TesterMenu&, MapEditorState&, bool) { return false; }
// The group is the door itself: a door with id 7 gives {7}.
std::vector<std::int32_t> door_group(const MapEditorState&, const MapTeleport& t) { return {t.id}; }
void step_teleport_drag(DialogBox_TesterMenu&, MapEditorState& s, bool left_down) {
  if (!left_down) s.drag_mode = kNoDrag;
}
void move_doors(DialogBox_TesterMenu&, MapEditorState&) {}
void select_teleport(MapEditorState&, const MapTeleport&, bool) {}
// The returned request holds zero bytes.
Bytes door_move_request(const MapTeleport&, std::int32_t, std::int32_t) { return {}; }

}  // namespace map_editor
