// Temporary bodies: each block goes when its real definition lands.
#include "client/core/game.h"
#include "client/world/render/motion_drawers.h"
#include "client/world/render/render_state_blocks.h"
#include "client/world/screen_on_game.h"

// ---- stubs: pass
void Screen_OnGame::draw_world_objects(int, int, int, int, int, int, int, int) {}
// Draws nothing, so a call leaves the screen and the state it is given unchanged.
void Screen_OnGame::draw_object_label(const CEntityRenderState&, int, int) {}
// All four outputs are written, so a caller never reads an unset offset. With zeros,
// WorldPass::draw_living anchors an object exactly at the x and y it has worked out.
void CGame::get_motion_offset(int, int, int& x, int& y, float& fx, float& fy) const {
  x = y = 0;
  fx = fy = 0.0f;
}
// ---- end stubs: pass

// ---- stubs: player
LungeOffset lunge_offset(int, int) { return {}; }
// The empty braces value-initialise the result, so the caller gets whatever defaults LungeOffset
// itself declares.
LungeOffset lunge_distance_offset(int, int) { return {}; }
// Hands the direction back unchanged and without a range check: 3 gives 3.
int opposite_direction(int direction) { return direction; }
// The state is not read: motion 6 comes back whatever the weapon or the object. The one-hand
// version below does the same.
int two_hand_attack_motion(const CGame&, const CEntityRenderState&) { return 6; }
int player_attack_motion(const CGame&, const CEntityRenderState&) { return 6; }
// The owner is looked up through the screen on each call and is not cached. Screen_OnGame::owner
// can be null, so users of this pointer have to allow for that.
CGame* PlayerMotionDrawer::game() const { return screen_.owner(); }
// This and the other player actions share one parameter list and hand back a default ObjectRect
// without drawing. What that rectangle means to a caller depends on ObjectRect's own member
// defaults.
ObjectRect PlayerMotionDrawer::draw_stop(int, int, int, int, bool, std::uint32_t) { return {}; }
ObjectRect PlayerMotionDrawer::draw_move(int, int, int, int, bool, std::uint32_t) { return {}; }
ObjectRect PlayerMotionDrawer::draw_run(int, int, int, int, bool, std::uint32_t) { return {}; }
ObjectRect PlayerMotionDrawer::draw_attack(int, int, int, int, bool, std::uint32_t) { return {}; }
ObjectRect PlayerMotionDrawer::draw_magic(int, int, int, int, bool, std::uint32_t) { return {}; }
ObjectRect PlayerMotionDrawer::draw_motion5(int, int, int, int, bool, std::uint32_t) { return {}; }
ObjectRect PlayerMotionDrawer::draw_damage(int, int, int, int, bool, std::uint32_t) { return {}; }
ObjectRect PlayerMotionDrawer::draw_damage_move(int, int, int, int, bool, std::uint32_t) {
  return {};
}
ObjectRect PlayerMotionDrawer::draw_attack_move(int, int, int, int, bool, std::uint32_t) {
  return {};
}
ObjectRect PlayerMotionDrawer::draw_dying(int, int, int, int, bool, std::uint32_t) { return {}; }
ObjectRect PlayerMotionDrawer::draw_dead(int, int, int, int, bool, std::uint32_t) { return {}; }
// The screen's own per-action methods repeat the parameter list of the motion drawers, but nothing
// here forwards to those drawers.
ObjectRect Screen_OnGame::draw_object_stop(int, int, int, int, bool, std::uint32_t) { return {}; }
ObjectRect Screen_OnGame::draw_object_move(int, int, int, int, bool, std::uint32_t) { return {}; }
ObjectRect Screen_OnGame::draw_object_run(int, int, int, int, bool, std::uint32_t) { return {}; }
ObjectRect Screen_OnGame::draw_object_attack(int, int, int, int, bool, std::uint32_t) {
  return {};
}
ObjectRect Screen_OnGame::draw_object_magic(int, int, int, int, bool, std::uint32_t) {
  return {};
}
ObjectRect Screen_OnGame::draw_object_motion5(int, int, int, int, bool, std::uint32_t) {
  return {};
}
ObjectRect Screen_OnGame::draw_object_damage(int, int, int, int, bool, std::uint32_t) {
  return {};
}
ObjectRect Screen_OnGame::draw_object_damage_move(int, int, int, int, bool, std::uint32_t) {
  return {};
}
ObjectRect Screen_OnGame::draw_object_attack_move(int, int, int, int, bool, std::uint32_t) {
  return {};
}
ObjectRect Screen_OnGame::draw_object_dying(int, int, int, int, bool, std::uint32_t) {
  return {};
}
ObjectRect Screen_OnGame::draw_object_dead(int, int, int, int, bool, std::uint32_t) { return {}; }
// The world pass enters here for bodies, living objects and the hover target, with the motion code
// as the first argument. This body ignores the code, calls none of the per-action methods and does
// not touch CGame::last_drawn_rect.
ObjectRect Screen_OnGame::draw_object_for_motion(int, int, int, int, int, bool, std::uint32_t) {
  return {};
}
void Screen_OnGame::draw_side_marker(int, int, int) {}
// False on each call, whatever the state.
bool CGame::draw_magic_circle(const CEntityRenderState&, int, int) { return false; }
// ---- end stubs: player

// ---- stubs: monster
void apply_depth_forward(DepthForwardSave&, int, int) {}
// Partner of apply_depth_forward. Neither body touches the save or any other state, so a pair of
// calls leaves everything as it was.
void restore_depth_forward(const DepthForwardSave&) {}
bool is_always_named_npc(int, int) { return false; }
// No type is reported as having a cast motion.
bool CGame::has_cast_motion(int) const { return false; }
CGame* MonsterMotionDrawer::game() const { return screen_.owner(); }
ObjectRect MonsterMotionDrawer::draw_stop(int, int, int, int, bool, std::uint32_t) { return {}; }
ObjectRect MonsterMotionDrawer::draw_move(int, int, int, int, bool, std::uint32_t) { return {}; }
ObjectRect MonsterMotionDrawer::draw_run(int, int, int, int, bool, std::uint32_t) { return {}; }
ObjectRect MonsterMotionDrawer::draw_attack(int, int, int, int, bool, std::uint32_t) {
  return {};
}
// Unlike the other actions, this one takes an extra trailing int; it is ignored here.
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
// The name arrives as a raw pointer that is not read, so even null does no harm in this body.
void Screen_OnGame::draw_player_label(int, int, const char*, const CEntityRenderState&, int) {}
void CGame::draw_npc_plate(const std::string&, int, int, int, int) {}
// Returns a copy of the name with no change; an empty name stays empty.
std::string CGame::display_name_for(const std::string& name) const { return name; }
// ---- end stubs: labels

