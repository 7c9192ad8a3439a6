// Placeholder bodies until the Teleports section lands.
#include "client/gm/map_editor/map_sections.h"

namespace map_editor {

void draw_teleports_panel(DialogBox_TesterMenu&, MapEditorState&, int, int, int) {}
void new_door(DialogBox_TesterMenu&, MapEditorState&) {}
void save_teleport(DialogBox_TesterMenu&, MapEditorState&) {}
void delete_teleport(DialogBox_TesterMenu&, MapEditorState&) {}
void cancel_teleport(MapEditorState&) {}

}  // namespace map_editor
