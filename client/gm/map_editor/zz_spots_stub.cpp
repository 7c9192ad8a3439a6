// Placeholder bodies until the Spots section lands.
#include "client/gm/map_editor/map_sections.h"

namespace map_editor {

// Draws nothing and edits no spot, while the lookups give fixed answers: appearance and colour 0,
// the shape name "Rectangle", and false for a service monster.
void draw_spots_panel(DialogBox_TesterMenu&, MapEditorState&, int, int, int) {}
void new_spot(DialogBox_TesterMenu&, MapEditorState&) {}
void duplicate_spot(DialogBox_TesterMenu&, MapEditorState&) {}
void save_spot(DialogBox_TesterMenu&, MapEditorState&) {}
void delete_spot(DialogBox_TesterMenu&, MapEditorState&) {}
void cancel_spot(MapEditorState&) {}
// The name is built from the id alone, without reading the state: id 12 gives "NPC 12".
std::string monster_name(const MapEditorState&, std::int32_t id) { return "NPC " + std::to_string(id); }
std::int32_t monster_appearance(const MapEditorState&, std::int32_t) { return 0; }
std::uint32_t spot_colour(std::int32_t) { return 0; }
const char* shape_name(std::int32_t) { return "Rectangle"; }
bool is_service_monster(std::string_view) { return false; }
void teleport_to_tile(DialogBox_TesterMenu&, const MapEditorState&, std::int32_t, std::int32_t) {}

}  // namespace map_editor
