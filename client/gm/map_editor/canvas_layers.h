// The canvas' editor layers: spot zones with their monsters and ids, the
// waypoints of the path tool, the polygon being drawn, and the teleports.
#pragma once

#include <cstdint>
#include <vector>

#include "client/gm/map_editor/map_editor_state.h"

class DialogBox_TesterMenu;

namespace map_editor {

struct CanvasView;
struct CanvasMarks;

// Steps 7 to 10 of a frame: spots, waypoints, the polygon in progress, then
// the monsters and ids over them; labels through the menu's text kit.
// `now_ms` animates the figures. With `marks` the layers are sent from the
// draws kept there, made first when there are none.
void draw_spot_layers(DialogBox_TesterMenu& menu, const MapEditorState& s, const CanvasView& v,
                      std::uint32_t now_ms, CanvasMarks* marks = nullptr);
// Step 11: the teleport markers, a dragged door's ghosts, the selected one's label.
void draw_teleport_layer(DialogBox_TesterMenu& menu, const MapEditorState& s,
                         const CanvasView& v, CanvasMarks* marks = nullptr);

// Even-odd rule on tile coordinates; fewer than three corners hold nothing.
bool point_in_polygon(const std::vector<SpotCorner>& corners, float x, float y);

}  // namespace map_editor
