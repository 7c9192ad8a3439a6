// Temporary bodies: each block goes when its real definition lands.
#include "client/core/game.h"
#include "client/world/render/motion_drawers.h"
#include "client/world/render/render_state_blocks.h"
#include "client/world/screen_on_game.h"

// ---- stubs: monster
void apply_depth_forward(DepthForwardSave&, int, int) {}
void restore_depth_forward(const DepthForwardSave&) {}
bool is_always_named_npc(int, int) { return false; }
bool CGame::has_cast_motion(int) const { return false; }
CGame* MonsterMotionDrawer::game() const { return screen_.owner(); }
ObjectRect MonsterMotionDrawer::draw_stop(int, int, int, int, bool, std::uint32_t) { return {}; }
ObjectRect MonsterMotionDrawer::draw_move(int, int, int, int, bool, std::uint32_t) { return {}; }
ObjectRect MonsterMotionDrawer::draw_run(int, int, int, int, bool, std::uint32_t) { return {}; }
ObjectRect MonsterMotionDrawer::draw_attack(int, int, int, int, bool, std::uint32_t) {
  return {};
}
ObjectRect MonsterMotionDrawer::draw_attack_pose(int, int, int, int, bool, std::uint32_t, int) {
  return {};
}
ObjectRect MonsterMotionDrawer::draw_magic(int, int, int, int, bool, std::uint32_t) { return {}; }
ObjectRect MonsterMotionDrawer::draw_motion5(int, int, int, int, bool, std::uint32_t) {
  return {};
}
ObjectRect MonsterMotionDrawer::draw_damage(int, int, int, int, bool, std::uint32_t) {
  return {};
}
ObjectRect MonsterMotionDrawer::draw_damage_move(int, int, int, int, bool, std::uint32_t) {
  return {};
}
ObjectRect MonsterMotionDrawer::draw_attack_move(int, int, int, int, bool, std::uint32_t) {
  return {};
}
ObjectRect MonsterMotionDrawer::draw_dying(int, int, int, int, bool, std::uint32_t) { return {}; }
ObjectRect MonsterMotionDrawer::draw_dead(int, int, int, int, bool, std::uint32_t) { return {}; }
// ---- end stubs: monster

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
