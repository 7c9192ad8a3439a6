// Temporary bodies: each block goes when its real definition lands.
#include "client/core/game.h"
#include "client/world/render/motion_drawers.h"
#include "client/world/render/render_state_blocks.h"
#include "client/world/screen_on_game.h"

// ---- stubs: labels
void Screen_OnGame::draw_monster_label(int, int, int, const CEntityRenderState&, int, int, bool,
                                       bool) {}
void Screen_OnGame::draw_player_label(int, int, const char*, const CEntityRenderState&, int) {}
void CGame::draw_npc_plate(const std::string&, int, int, int, int) {}
std::string CGame::display_name_for(const std::string& name) const { return name; }
// ---- end stubs: labels

// ---- stubs: blocks
void load_render_state_blocks(CEntityRenderState&, const AppearanceBlock&, const StatusBlock&) {}
void store_render_state_blocks(const CEntityRenderState&, AppearanceBlock&, StatusBlock&) {}
// ---- end stubs: blocks
