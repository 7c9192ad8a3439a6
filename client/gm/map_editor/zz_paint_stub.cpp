// Placeholder bodies until painting lands.
#include "client/gm/map_editor/map_tools.h"

namespace map_editor {

// Routes painting to one of two layers by the open section, and ends drags: the step functions
// clear the drag mode once the left button is up, and ending a stroke clears it at once. No tile
// changes here.
bool safe_section(const MapEditorState& s) { return s.section == kSafeZoneSection; }
// Returns a reference into the state, so writing through it changes the layer the state holds.
PaintLayer& open_layer(MapEditorState& s) { return safe_section(s) ? s.safe_layer : s.blocked_layer; }
void begin_stroke(MapEditorState&) {}
void step_stroke(DialogBox_TesterMenu&, MapEditorState& s, CMapData*, bool left_down) {
  if (!left_down) s.drag_mode = kNoDrag;
}
void step_rectangle(DialogBox_TesterMenu&, MapEditorState& s, CMapData*, bool left_down) {
  if (!left_down) s.drag_mode = kNoDrag;
}
void stamp_brush(MapEditorState&, CMapData*, int, int, int) {}
void end_stroke(DialogBox_TesterMenu&, MapEditorState& s) { s.drag_mode = kNoDrag; }
void undo_stroke(DialogBox_TesterMenu&, MapEditorState&, CMapData*) {}
void draw_tool_panel(DialogBox_TesterMenu&, MapEditorState&, int, int&, const char*, const char*,
                     const char*, bool) {}
void draw_tiles_panel(DialogBox_TesterMenu&, MapEditorState&, int, int, int) {}
void draw_safe_zone_panel(DialogBox_TesterMenu&, MapEditorState&, int, int, int) {}

}  // namespace map_editor
