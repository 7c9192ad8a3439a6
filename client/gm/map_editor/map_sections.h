// The Map tab's section panels right of the canvas: the spots with their
// form (spots_panel.cpp), the teleports with theirs (teleports_panel.cpp)
// and the map's access (access_panel.cpp), and the number fields 200 to 208
// the forms share (number_fields.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "client/gm/map_editor/map_editor_state.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/tester_kit.h"

namespace map_editor {

inline constexpr int kFirstNumberField = 200;
inline constexpr int kReasonField = 210;
inline constexpr int kInviteField = 209;

// A digits-only field of at most 4 characters bound to `value`: while not
// typed into it shows the value; while typed into, a non-empty text sets the
// value clamped to lo..hi. True when that changed the value.
bool number_field(DialogBox_TesterMenu& menu, MapEditorState& s, const tester_menu::rect& r,
                  int field_id, std::int32_t& value, std::int32_t lo, std::int32_t hi);

// Spots.
void draw_spots_panel(DialogBox_TesterMenu& menu, MapEditorState& s, int left, int top, int width);
void new_spot(DialogBox_TesterMenu& menu, MapEditorState& s);
void duplicate_spot(DialogBox_TesterMenu& menu, MapEditorState& s);
void save_spot(DialogBox_TesterMenu& menu, MapEditorState& s);
void delete_spot(DialogBox_TesterMenu& menu, MapEditorState& s);
void cancel_spot(MapEditorState& s);
std::string monster_name(const MapEditorState& s, std::int32_t id);
std::int32_t monster_appearance(const MapEditorState& s, std::int32_t id);
std::uint32_t spot_colour(std::int32_t id);
const char* shape_name(std::int32_t shape);
bool is_service_monster(std::string_view name);
// Tester command 11 to (x, y) of the edited map.
void teleport_to_tile(DialogBox_TesterMenu& menu, const MapEditorState& s, std::int32_t x,
                      std::int32_t y);

// Teleports.
// A door's colour, on the canvas and in the list alike.
inline constexpr std::uint32_t kDoorColour = tester_menu::rgba(241, 195, 90, 255);
void draw_teleports_panel(DialogBox_TesterMenu& menu, MapEditorState& s, int left, int top,
                          int width);
void new_door(DialogBox_TesterMenu& menu, MapEditorState& s);
void save_teleport(DialogBox_TesterMenu& menu, MapEditorState& s);
void delete_teleport(DialogBox_TesterMenu& menu, MapEditorState& s);
void cancel_teleport(MapEditorState& s);

// Access.
void draw_access_panel(DialogBox_TesterMenu& menu, MapEditorState& s, int left, int top,
                       int width);
// 55 with op 1 close, 2 open, 3 save a closed map's settings.
void save_access(DialogBox_TesterMenu& menu, MapEditorState& s, int op);
void add_invited_name(MapEditorState& s);
void remove_invited_name(MapEditorState& s, std::size_t k);

}  // namespace map_editor
