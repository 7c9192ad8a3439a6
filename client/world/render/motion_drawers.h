// Drawing one world object in its current action: the player family through
// the layered character drawing, everything else through the monster body
// chain. The world pass loads the object into CGame::current_object first;
// each operation returns the body sprite's drawn rectangle for picking.
#pragma once

#include <cstdint>

#include "client/world/commands/object_picking.h"

class CGame;
class Screen_OnGame;
struct CEntityRenderState;
struct EquipmentIndices;

// Top -1: nothing drawn, nothing to pick.
using ObjectRect = mouse_cursor::PickRect;

// The pass's code for the body layer of a cell.
inline constexpr int kMotionDeadBody = 101;

// Where a lunging object stands relative to its tile point, by animation
// frame and direction 1..8 (player_motion_drawer.cpp).
struct LungeOffset {
  int dx = 0;
  int dy = 0;
};
LungeOffset lunge_offset(int frame, int direction);
// The distance of the lunge pattern alone (no rise): 32, 26, 16, 0 by frame.
LungeOffset lunge_distance_offset(int distance, int direction);
// 1<->5, 2<->6, 3<->7, 4<->8; anything else unchanged.
int opposite_direction(int direction);
// n modulo m keeping the sign of a negative n.
inline int frame_mod(int n, int m) { return m == 0 ? 0 : n % m; }

// Sprite motion of a player's attack (attack_motion.cpp).
int two_hand_attack_motion(const CGame& game, const CEntityRenderState& state);
int player_attack_motion(const CGame& game, const CEntityRenderState& state);

class PlayerMotionDrawer {
 public:
  explicit PlayerMotionDrawer(Screen_OnGame& screen) : screen_(screen) {}

  ObjectRect draw_stop(int tile_x, int tile_y, int x, int y, bool focus_pass, std::uint32_t now_ms);
  ObjectRect draw_move(int tile_x, int tile_y, int x, int y, bool focus_pass, std::uint32_t now_ms);
  ObjectRect draw_run(int tile_x, int tile_y, int x, int y, bool focus_pass, std::uint32_t now_ms);
  ObjectRect draw_attack(int tile_x, int tile_y, int x, int y, bool focus_pass,
                         std::uint32_t now_ms);
  ObjectRect draw_magic(int tile_x, int tile_y, int x, int y, bool focus_pass,
                        std::uint32_t now_ms);
  ObjectRect draw_motion5(int tile_x, int tile_y, int x, int y, bool focus_pass,
                          std::uint32_t now_ms);
  ObjectRect draw_damage(int tile_x, int tile_y, int x, int y, bool focus_pass,
                         std::uint32_t now_ms);
  ObjectRect draw_damage_move(int tile_x, int tile_y, int x, int y, bool focus_pass,
                              std::uint32_t now_ms);
  ObjectRect draw_attack_move(int tile_x, int tile_y, int x, int y, bool focus_pass,
                              std::uint32_t now_ms);
  ObjectRect draw_dying(int tile_x, int tile_y, int x, int y, bool focus_pass,
                        std::uint32_t now_ms);
  // The body layer of a cell: the death pose, then the fade.
  ObjectRect draw_dead(int tile_x, int tile_y, int x, int y, bool focus_pass,
                       std::uint32_t now_ms);
  // Seven fading copies between the local player's tiles before and after
  // a blink, for 700 ms (motion_trails.cpp).
  void draw_blink_trail(CEntityRenderState& state, const EquipmentIndices& indices, int x, int y,
                        bool ghost);

 private:
  CGame* game() const;
  Screen_OnGame& screen_;
};

// Depth-forward distance of the sprite being drawn, saved and put back
// around a monster's drawing (monster_motion_drawer.cpp).
struct DepthForwardSave {
  float value = 0.0f;
  bool marked = false;
};
void apply_depth_forward(DepthForwardSave& save, int owner_type, int direction);
void restore_depth_forward(const DepthForwardSave& save);
// apply_depth_forward for one scope.
class DepthForwardScope {
 public:
  DepthForwardScope(int owner_type, int direction) {
    apply_depth_forward(save_, owner_type, direction);
  }
  ~DepthForwardScope() { restore_depth_forward(save_); }
  DepthForwardScope(const DepthForwardScope&) = delete;
  DepthForwardScope& operator=(const DepthForwardScope&) = delete;

 private:
  DepthForwardSave save_;
};
// Objects named in the world pass itself, not only under the cursor.
bool is_always_named_npc(int owner_type, int npc_table_id);

class MonsterMotionDrawer {
 public:
  explicit MonsterMotionDrawer(Screen_OnGame& screen) : screen_(screen) {}

  ObjectRect draw_stop(int tile_x, int tile_y, int x, int y, bool focus_pass, std::uint32_t now_ms);
  ObjectRect draw_move(int tile_x, int tile_y, int x, int y, bool focus_pass, std::uint32_t now_ms);
  ObjectRect draw_run(int tile_x, int tile_y, int x, int y, bool focus_pass, std::uint32_t now_ms);
  ObjectRect draw_attack(int tile_x, int tile_y, int x, int y, bool focus_pass,
                         std::uint32_t now_ms);
  // motion -1: chosen by owner type; 5: the cast motion.
  ObjectRect draw_attack_pose(int tile_x, int tile_y, int x, int y, bool focus_pass,
                              std::uint32_t now_ms, int motion);
  ObjectRect draw_magic(int tile_x, int tile_y, int x, int y, bool focus_pass,
                        std::uint32_t now_ms);
  ObjectRect draw_motion5(int tile_x, int tile_y, int x, int y, bool focus_pass,
                          std::uint32_t now_ms);
  ObjectRect draw_damage(int tile_x, int tile_y, int x, int y, bool focus_pass,
                         std::uint32_t now_ms);
  ObjectRect draw_damage_move(int tile_x, int tile_y, int x, int y, bool focus_pass,
                              std::uint32_t now_ms);
  ObjectRect draw_attack_move(int tile_x, int tile_y, int x, int y, bool focus_pass,
                              std::uint32_t now_ms);
  ObjectRect draw_dying(int tile_x, int tile_y, int x, int y, bool focus_pass,
                        std::uint32_t now_ms);
  // The body layer of a cell: the death pose, then the fade.
  ObjectRect draw_dead(int tile_x, int tile_y, int x, int y, bool focus_pass,
                       std::uint32_t now_ms);

 private:
  CGame* game() const;
  Screen_OnGame& screen_;
};
