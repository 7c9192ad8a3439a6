// Stand-in until the canvas' editor layers land.
#include "client/gm/map_editor/canvas_layers.h"

namespace map_editor {
void draw_spot_layers(DialogBox_TesterMenu&, const MapEditorState&, const CanvasView&,
                      std::uint32_t) {}
void draw_teleport_layer(DialogBox_TesterMenu&, const MapEditorState&, const CanvasView&) {}
bool point_in_polygon(const std::vector<SpotCorner>&, float, float) { return false; }
}  // namespace map_editor
