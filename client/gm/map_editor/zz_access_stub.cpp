// Placeholder bodies until the Access section lands.
#include "client/gm/map_editor/map_sections.h"

namespace map_editor {

void draw_access_panel(DialogBox_TesterMenu&, MapEditorState&, int, int, int) {}
void save_access(DialogBox_TesterMenu&, MapEditorState&, int) {}
void add_invited_name(MapEditorState&) {}
void remove_invited_name(MapEditorState&, std::size_t) {}

}  // namespace map_editor
